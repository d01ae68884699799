#pragma once

#include "platform/windowinfo.h"

#include <QByteArray>
#include <QHash>
#include <cstdint>

struct xcb_connection_t;

namespace quorvo {

// The clipboard's owner and the active window, asked of the X server: the owner window of
// CLIPBOARD -> its client's process id through the X-Resource extension (_NET_WM_PID when
// the server cannot tell) -> the name of /proc/<pid>/exe (of the forked successor when that
// process has exited, see liveProcess); the active window from
// _NET_ACTIVE_WINDOW -> _NET_WM_NAME (WM_NAME; the input focus when no window manager runs).
class X11WindowInfo final : public WindowInfo
{
public:
    // Uses the connection of the running Qt application.
    X11WindowInfo();
    explicit X11WindowInfo(xcb_connection_t *connection);

    QString clipboardOwnerProgram() override;
    QString foregroundWindowTitle() override;

    // The process id of the client that created the window, or 0.
    std::uint32_t windowProcessId(std::uint32_t window);
    // pid when it runs; when it has exited, its forked successor: the first process within a
    // few ids after it whose parent is init or a user's service manager and that holds a
    // connection to the X server; else 0.
    static std::uint32_t liveProcess(std::uint32_t pid);
    static QString executableName(std::uint32_t pid);

private:
    std::uint32_t atom(const char *name);
    QString windowTitle(std::uint32_t window);
    xcb_connection_t *m_connection = nullptr;
    std::uint32_t m_root = 0;
    QHash<QByteArray, std::uint32_t> m_atoms; // interned once per name
};

} // namespace quorvo
