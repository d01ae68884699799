#pragma once

#include <QList>
#include <QRect>

class QWindow;

namespace quorvo {

// What the window manager is asked about the main window. Under X11 through the window
// manager's hints; a Wayland compositor decides these itself and takes no such hints, so
// there nothing happens and nothing is known (docs/platform.md).

// Shows or hides the window's taskbar entry through _NET_WM_STATE_SKIP_TASKBAR: asked of the
// window manager while the window is mapped, written into the window's own state before.
void SetTaskbarEntryShown(QWindow *window, bool shown);

// Whether the window's state, as the X server holds it, hides its taskbar entry.
bool TaskbarEntryHidden(QWindow *window);

// Whether the rectangles cover every point of area.
bool RectCovered(const QRect &area, const QList<QRect> &above);

// Whether no part of the window can be seen because the windows above it in the window
// manager's stacking order (_NET_CLIENT_LIST_STACKING) cover it. False where it cannot be told.
bool IsWindowCovered(QWindow *window);

// The glass effect: asks the window manager to blur what lies behind the window
// (_KDE_NET_WM_BLUR_BEHIND_REGION, the whole window) where it says it offers that in
// _NET_SUPPORTED; nothing happens elsewhere. False when it is not offered.
bool SetBlurBehind(QWindow *window, bool enable);

} // namespace quorvo
