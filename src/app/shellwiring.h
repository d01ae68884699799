#pragma once

#include "shell/tshchangenotify.h"

namespace quorvo {

struct AppState;
struct CaptureContext;

// The main window's change notifier `cn`: files saved in the watched folders are kept
// through the capture context. Runs while ShellAsSource is set.
class ShellWiring final
{
public:
    ShellWiring(AppState &state, CaptureContext &ctx);

    // Stops watching and, when ShellAsSource is set, starts again over the ticked folders
    // (the home folder's tree when none is ticked). At start-up and after the settings.
    void ApplyShellAsSource();
    void Stop() { cn.Stop(); }
    // The desktop session ends: watching stops for good.
    void EndSession() { cn.EndSessionQuery(); }

    TSHChangeNotify cn;

private:
    AppState &m_state;
};

} // namespace quorvo
