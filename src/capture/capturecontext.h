#pragma once

#include <functional>

namespace quorvo {

struct AppState;
class ActiveWindow;
class CaptureView;
class OwnerProgram;
class SoundPlayer;

// Everything the capture logic works with: the application state and the seams to the
// desktop and the main window.
struct CaptureContext
{
    AppState &state;
    OwnerProgram &ownerProgram;
    ActiveWindow &activeWindow;
    SoundPlayer &sound;
    CaptureView &view;
    // How the clipboard handling waits between its attempts; empty: the thread sleeps.
    std::function<void(int milliseconds)> retryWait;
};

} // namespace quorvo
