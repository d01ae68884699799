#pragma once

#include "app/commandline.h"
#include "app/instancelock.h"
#include "app/programdata.h"
#include "repository/appstate.h"
#include "ui/mainwindow/fMain.h"
#include "ui/quickaccess/quickaccess.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class QSessionManager;

namespace quorvo {

class CaptureWiring;
class GlobalHotKey;
class KeyInjector;
class InstanceCommands;
class ReminderWiring;
class ShellWiring;
class TfrmSettings;
class TrayBehaviour;
class TrayCommands;
class UpdateCommands;
class WidgetPrompter;

// The program around the main window: owns the application state and the window, runs the
// start-up sequence, restores the window at every activation, runs the close sequence and
// follows the end of the desktop session.
class MainController final : public QObject, public TfrmMainEvents
{
    Q_OBJECT

public:
    // appFolder: the executable's folder. prompter: who answers questions; by default the
    // message boxes of the main window.
    explicit MainController(const QString &appFolder, Prompter *prompter = nullptr);
    ~MainController() override;

    // The start-up sequence. False when the program must end (no data folder); the user has
    // been told why.
    bool FormCreate();
    // Shows the main window, minimised when StartMinimize is set.
    void ShowMainWindow();

    // Loads the settings, follows a changed working folder that no other program holds and
    // reloads the item table when asked or when the folder changed. Also run by the
    // settings dialog after it closes.
    ProgramDataResult LoadProgramData(bool reloadTable);
    // The sidebar made anew when ShowSidebar is set, removed when it is not.
    void ApplySideBarSetting();

    AppState &state() { return m_state; }
    TfrmMain &frmMain() { return *m_frmMain; }
    // The hot key and its menu; made by FormCreate.
    QuickAccess *quickAccess() const { return m_quickAccess; }
    // Made by FormCreate.
    TrayCommands *trayCommands() const { return m_tray; }
    // The version check and the update; made by FormCreate.
    UpdateCommands *updates() const { return m_updates; }
    // The reminders and the logbook; made by FormCreate.
    ReminderWiring *reminders() const { return m_reminders; }

    // The "Settings" entry: opens the settings dialog (modal, deleted when it closes) and
    // re-applies the settings after it (SettingsDialogClosed).
    TfrmSettings *Settings1Click();
    // Readies a settings dialog opened from anywhere: the data maintenance, the version
    // check, the glass effect, and SettingsDialogClosed when it closes.
    void PrepareSettingsDialog(TfrmSettings &dialog);
    // What the main window re-applies after the dialog: with OK the texts, formats,
    // taskbar entry, layout, the data folder and the hot key; in any case the sidebar and
    // the preview's font size.
    void SettingsDialogClosed(bool ok, bool changedWorkingFolder, bool changeHotKey);

    // A command line of a later start, carried out by this program.
    CliReply runCommand(const CliRequest &request);

    bool FormCloseQuery() override;
    void FormClose() override;
    CloseButton CloseButtonAction() override;
    void FormHiddenToTray() override;
    void FormActivate() override;
    void FormMinimized() override;
    void FormRestored() override;

Q_SIGNALS:
    // The hot key setting may have changed: register HotKey again (ApplyHotKey).
    void hotKeyApplyRequested();
    // ShowSidebar may have changed: destroy the sidebar and, when ShowSidebar is set, create
    // and show a new one and refresh the quick lists.
    void sidebarRecreateRequested();
    // The close sequence has run: the program ends.
    void mainWindowClosed();

private:
    void onCommitDataRequest(QSessionManager &manager);
    void onAboutToQuit();
    // Carries out a close that came while a clipboard change was being handled.
    void closeIfAsked();
    // Tells the user that another running program (holder) holds dataFolder.
    void tellFolderHeld(const QString &dataFolder, const QString &holder);

    AppState m_state;
    std::unique_ptr<WidgetPrompter> m_ownPrompter;
    SystemClock m_clock;
    std::unique_ptr<TfrmMain> m_frmMain;
    std::unique_ptr<CaptureWiring> m_capture; // the clipboard watcher and file drops
    std::unique_ptr<ShellWiring> m_shell;     // files saved in watched folders
    TrayCommands *m_tray = nullptr;           // a child of the main window
    TrayBehaviour *m_trayBehaviour = nullptr; // a child of the main window
    UpdateCommands *m_updates = nullptr;      // a child of the main window
    QPointer<TfrmSettings> m_settingsDialog;  // while it is open
    bool m_closeWhenSettled = false;
    FolderLocks m_locks;
    std::unique_ptr<GlobalHotKey> m_hotKey;
    std::unique_ptr<KeyInjector> m_keys;
    QPointer<QuickAccess> m_quickAccess;   // a child of the main window
    ReminderWiring *m_reminders = nullptr; // a child of the main window
    std::unique_ptr<InstanceCommands> m_commands;
};

} // namespace quorvo
