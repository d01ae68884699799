#pragma once

#include "ui/mainwindow/fMain.h"

#include <QObject>

namespace quorvo {

struct AppState;
class TrayCommands;

// What the window manager's close command does. MinimizeX asks for a minimise; otherwise
// the window goes to the tray icon when one is shown, and ends the program when nothing
// would lead back to a hidden window.
TfrmMainEvents::CloseButton CloseButtonFor(bool minimizeX, bool trayShown);

// Whether the window carries a taskbar entry (no _NET_WM_STATE_SKIP_TASKBAR). Without a tray
// icon the entry is the only way back to the window, so it always stays; with one, a
// minimised window lives in the tray and a shown one has the entry unless the user switched
// it off ("Show Taskbar entry").
bool TaskbarEntryShown(bool trayShown, bool minimised, bool wanted);

// The main window's way to and from the notification area: the close button, the one-time
// word about it, and a tray host that starts or ends while the program runs.
class TrayBehaviour final : public QObject
{
    Q_OBJECT

public:
    TrayBehaviour(AppState &state, TfrmMain &frmMain, TrayCommands &tray);

    TfrmMainEvents::CloseButton closeButton() const;
    // The close button hid the window: the first time ever, the user is told where the
    // program went and how it ends.
    void hiddenToTray();

    // The text of that word (untranslated).
    static QString HiddenToTrayText();

private:
    void trayShownChanged(bool shown);

    AppState &m_state;
    TfrmMain &m_frmMain;
    TrayCommands &m_tray;
};

} // namespace quorvo
