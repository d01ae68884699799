#include "app/maincontroller.h"

#include "app/capturewiring.h"
#include "app/closesequence.h"
#include "app/instancecommands.h"
#include "app/programdata.h"
#include "app/reminderwiring.h"
#include "app/shellwiring.h"
#include "app/startup.h"
#include "app/traybehaviour.h"
#include "app/traycommands.h"
#include "app/updatecommands.h"
#include "app/windowposition.h"
#include "core/datetimeformat.h"
#include "core/settingkeys.h"
#include "core/settingsfile.h"
#include "core/settingsvalues.h"
#include "core/translation.h"
#include "platform/desktopplatform.h"
#include "platform/globalhotkey.h"
#include "platform/keyinjector.h"
#include "repository/contentfiles.h"
#include "repository/itemtraces.h"
#include "repository/limits.h"
#include "ui/commands/editcommands.h"
#include "ui/commands/emailcommands.h"
#include "ui/commands/itemcommands.h"
#include "ui/commands/previewcommands.h"
#include "ui/commands/wizardcommands.h"
#include "ui/itemlist/itemlist.h"
#include "ui/mainwindow/translateform.h"
#include "ui/mainwindow/trayicon.h"
#include "ui/mainwindow/widgetprompter.h"
#include "ui/preview/previewarea.h"
#include "ui/preview/previewpanel.h"
#include "ui/quickaccess/quickaccess.h"
#include "ui/settings/fSettings.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLoggingCategory>
#include <QMetaMethod>
#include <QSessionManager>
#include <chrono>
#include <utility>

namespace quorvo {

namespace {
Q_LOGGING_CATEGORY(lcApp, "quorvo.app")

// The updater copy of the previous run may still be exiting when the new program starts.
constexpr std::chrono::milliseconds UpdaterExitWait{1500};
} // namespace

MainController::MainController(const QString &appFolder, Prompter *prompter)
{
    m_frmMain = std::make_unique<TfrmMain>();
    if (!prompter) {
        m_ownPrompter = std::make_unique<WidgetPrompter>(m_frmMain.get());
        prompter = m_ownPrompter.get();
    }
    m_state.prompter = prompter;
    m_state.clock = &m_clock;
    m_state.folders = Folders::startup(appFolder);
    m_frmMain->setEvents(this);

    connect(qGuiApp, &QGuiApplication::commitDataRequest, this,
            &MainController::onCommitDataRequest);
    connect(qGuiApp, &QGuiApplication::aboutToQuit, this, &MainController::onAboutToQuit);
}

MainController::~MainController()
{
    m_shell.reset();
    m_capture.reset();
    // The menu and its hot key go before the platform objects they use.
    delete m_quickAccess;
    m_frmMain->setEvents(nullptr);
}

bool MainController::FormCreate()
{
    m_state.fCurrentDay = m_state.clock->now().date().day();
    m_state.fCurrentSelectedRow = -1;
    m_state.fCloseForUpdate = false;

    if (!CreateDataFolders(m_state.folders)) {
        m_state.prompter->messageBox(Translate(m_state, DataFolderErrorText()), MessageButtons::Ok,
                                     MessageKind::Error);
        return false;
    }
    // Before anything in the folder is touched: the work files of the program that holds
    // it are its own.
    QString holder;
    if (!m_locks.lockLocal(m_state.folders.SettingsFolder, &holder)) {
        qCWarning(lcApp) << "the data folder is held by" << holder;
        tellFolderHeld(m_state.folders.DataFolder, holder);
        return false;
    }
    DeletePreviewWorkFiles(m_state.folders);
    m_state.VersionChecked = false;
    // The updater puts its files beside the program (AppFolder), so that is where they are
    // looked for, whatever folder the program was started from.
    DeleteUpdateLeftovers(m_state.folders.AppFolder, UpdaterExitWait);

    // Made before the table is loaded, so that it keeps the table view's layout as designed.
    ItemList *list = m_frmMain->CreateItemList(m_state);
    // A working folder that another program uses (one of another session sharing it) is
    // left to that program: this one would write over its journal.
    if (const ProgramDataResult loaded = LoadProgramData(true); !loaded.refusedFolder.isEmpty()) {
        tellFolderHeld(loaded.refusedFolder, loaded.holder);
        return false;
    }
    list->ShowStartView();
    // Work files of an earlier run; a file another program still holds open stays behind
    // and the start goes on.
    DeleteFolderContents(m_state.folders.TempFolder, false);
    const OpResult aged = DeleteOldItems(m_state);
    if (!aged.ok)
        // The message names an item's file: it stays out of the log.
        qCWarning(lcApp) << "Removing items past the age limit stopped";

    const SettingsStore &settings = *m_state.Settings;
    TfrmMain &frm = *m_frmMain;
    const int layout = readSetting(settings, keys::Layout);
    frm.SetMainSplitter(layout, readSetting(settings, layout != 0 ? keys::MainSplitterVertical
                                                                  : keys::MainSplitterHorizontal));
    const bool active = readSetting(settings, keys::VelmoraActive);
    frm.cbActive()->setChecked(active);
    frm.preview()->setTextFontSize(readSetting(settings, keys::ClippedTextSize));
    frm.pnid()->setTip(TrayIcon::TrayTip(m_state, active));
    frm.pnid()->show();
    // Made after the switch took its stored state: from here on a change is the user's.
    m_tray = new TrayCommands(m_state, frm);
    connect(m_tray, &TrayCommands::settingsRequested, this, &MainController::Settings1Click);
    m_trayBehaviour = new TrayBehaviour(m_state, frm, *m_tray);
    m_updates = new UpdateCommands(m_state, frm);
    frm.setSettingsDialogSetup([this](TfrmSettings &dialog) { PrepareSettingsDialog(dialog); });
    connect(m_tray, &TrayCommands::sidebarRecreateRequested, this,
            &MainController::sidebarRecreateRequested);
    // A failing save is told in the status line for as long as it lasts (the saver has
    // sent the notification and logged the cause).
    connect(&m_state.Saver, &RepositorySaver::problemChanged, &frm,
            [label = frm.cxLabel1(), shown = QString()](const QString &problem) mutable {
                if (!problem.isEmpty())
                    label->setText(problem);
                else if (label->text() == shown)
                    label->clear();
                shown = problem;
            });
    m_capture = std::make_unique<CaptureWiring>(m_state, frm);
    connect(m_capture.get(), &CaptureWiring::captureSettled, this, &MainController::closeIfAsked);
    connect(m_capture.get(), &CaptureWiring::selectionClearRequested, list,
            &ItemList::ClearSelection);
    connect(m_capture.get(), &CaptureWiring::focusedItemRefreshRequested, list,
            &ItemList::RefreshFocusedItem);
    connect(m_capture.get(), &CaptureWiring::capturedItemFocusRequested, list,
            &ItemList::FocusCapturedItem);
    connect(m_capture.get(), &CaptureWiring::firstRecordFocusRequested, list,
            [list] { list->FocusFirstRecord(); });
    // The preview follows the list's focus; copy back and "Detach Preview" work on it.
    auto *preview = new PreviewCommands(m_state, frm, *list);
    connect(m_capture.get(), &CaptureWiring::clipboardPictureShown, &preview->panel(),
            &PreviewPanel::showClipboardPicture);
    connect(m_capture.get(), &CaptureWiring::storedImageCopyRequested, preview,
            [preview] { preview->dxNavBar1CopyClipboardClick(true); });
    // The e-mail composer in the preview area for address items.
    new EmailCommands(m_state, frm, *preview);
    // The item menu, the flags, the group names and the deletion on the list's selection.
    auto *items = new ItemCommands(m_state, frm, *list, preview->panel());
    m_hotKey = CreateGlobalHotKey();
    m_keys = CreateKeyInjector();
    // Opening, editing, new text items and "Save Item As..." on the focused item.
    auto *edit = new EditCommands(m_state, frm, *list, preview->panel());
    frm.setLeaveGuard([edit] { return edit->mayLeave(); });
    m_quickAccess = new QuickAccess(m_state, frm, *list, *preview, *edit, *m_hotKey, *m_keys);
    m_commands = std::make_unique<InstanceCommands>(m_state, frm, *list, *m_capture, *preview,
                                                    *m_tray, *m_quickAccess);
    // The settings dialog and the tray menu ask for the hot key and the sidebar anew.
    connect(this, &MainController::hotKeyApplyRequested, m_quickAccess, &QuickAccess::ApplyHotKey);
    connect(this, &MainController::sidebarRecreateRequested, this,
            &MainController::ApplySideBarSetting);
    connect(m_capture.get(), &CaptureWiring::quickListsRefreshRequested, m_quickAccess,
            &QuickAccess::RefreshQuickLists);
    connect(items, &ItemCommands::quickListsRefreshRequested, m_quickAccess,
            &QuickAccess::RefreshQuickLists);
    m_state.UpdateRetries = 0;
    TranslateForm(&frm, m_state);
    TranslateLibraryTexts(frm, m_state);
    frm.setLastUsedDisplayFormat(displayPattern(readSetting(settings, keys::DateFormat),
                                                readSetting(settings, keys::TimeFormat)));
    list->Retranslate();
    list->ApplyDateFormat();
    list->CollapseGroupsAndFocusFirst();
    m_quickAccess->ApplyHotKey();
    ApplySideBarSetting();
    m_shell = std::make_unique<ShellWiring>(m_state, m_capture->context());
    m_shell->ApplyShellAsSource();
    // The welcome wizard over the list, from the "Views" group and at every start until the
    // user unticks it in the settings.
    auto *wizard = new WizardCommands(m_state, frm, *list);
    if (readSetting(settings, keys::StartWizard))
        wizard->dxNavBar1WizardClick();
    // Last, over the loaded table: what came due while the program was not running shows.
    m_reminders = new ReminderWiring(m_state, frm, *list, *items);
    m_reminders->Start();
    return true;
}

void MainController::ShowMainWindow()
{
    // Placed before it is first shown, so the window does not appear elsewhere first.
    if (m_state.Settings)
        RestoreWindowPosition(*m_frmMain, *m_state.Settings);
    if (m_state.Settings && readSetting(*m_state.Settings, keys::StartMinimize))
        m_frmMain->showMinimized();
    else if (!m_frmMain->isMaximized())
        m_frmMain->show();
    if (m_tray) {
        m_tray->SetAero(readSetting(*m_state.Settings, keys::Aero));
        if (m_frmMain->isMinimized())
            m_tray->ApplicationEvents1Minimize();
        else
            m_tray->ApplyTaskbarEntry();
        // The sidebar entry is offered once something carries the sidebar out.
        m_tray->setSidebarAvailable(
            isSignalConnected(QMetaMethod::fromSignal(&MainController::sidebarRecreateRequested)));
    }
}

TfrmSettings *MainController::Settings1Click()
{
    // The tray menu stays reachable while the modal dialog is open: one dialog at a time.
    if (m_settingsDialog && m_settingsDialog->isVisible()) {
        m_settingsDialog->raise();
        m_settingsDialog->activateWindow();
        return m_settingsDialog;
    }
    auto *dialog = new TfrmSettings(m_state, QCoreApplication::applicationFilePath());
    PrepareSettingsDialog(*dialog);
    m_settingsDialog = dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return dialog;
}

void MainController::PrepareSettingsDialog(TfrmSettings &dialog)
{
    dialog.setDataMaintenance(m_state);
    if (m_updates)
        m_updates->attachSettingsDialog(dialog);
    if (m_tray)
        connect(&dialog, &TfrmSettings::aeroApplied, m_tray, &TrayCommands::SetAero);
    connect(&dialog, &QDialog::finished, this, [this, d = &dialog](int result) {
        SettingsDialogClosed(result == QDialog::Accepted, d->ChangedWorkingFolder(),
                             d->ChangeHotKey());
    });
}

void MainController::SettingsDialogClosed(bool ok, bool changedWorkingFolder, bool changeHotKey)
{
    TfrmMain &frm = *m_frmMain;
    ItemList *list = frm.itemList();
    if (ok && m_state.Settings) {
        const SettingsStore &settings = *m_state.Settings;
        frm.setLastUsedDisplayFormat(displayPattern(readSetting(settings, keys::DateFormat),
                                                    readSetting(settings, keys::TimeFormat)));
        TranslateForm(&frm, m_state);
        TranslateLibraryTexts(frm, m_state);
        if (m_tray)
            m_tray->ApplyTaskbarEntry();
        const int layout = readSetting(settings, keys::Layout);
        frm.SetMainSplitter(layout,
                            readSetting(settings, layout != 0 ? keys::MainSplitterVertical
                                                              : keys::MainSplitterHorizontal));
        if (list) {
            list->Retranslate();
            list->ApplyDateFormat();
        }
        if (changedWorkingFolder) {
            if (const ProgramDataResult loaded = LoadProgramData(false);
                !loaded.refusedFolder.isEmpty()) {
                tellFolderHeld(loaded.refusedFolder, loaded.holder);
                // The choice goes back to the folder in use, which the dialog shows next time.
                SaveWorkingFolder(m_state, m_state.folders.DataFolder);
                SaveSettings(m_state);
            }
            if (list)
                list->CollapseGroupsAndFocusFirst();
        }
        if (changeHotKey)
            Q_EMIT hotKeyApplyRequested();
        if (m_shell)
            m_shell->ApplyShellAsSource();
    }
    Q_EMIT sidebarRecreateRequested();
    if (m_state.Settings)
        frm.preview()->setTextFontSize(readSetting(*m_state.Settings, keys::ClippedTextSize));
}

ProgramDataResult MainController::LoadProgramData(bool reloadTable)
{
    const ProgramDataResult result = quorvo::LoadProgramData(
        m_state, reloadTable, [this](const QString &settingsFolder, QString *holder) {
            return m_locks.lock(settingsFolder, holder);
        });
    // The table was saved into the folder left before it was loaded from the new one.
    m_locks.keepOnly(m_state.folders.SettingsFolder);
    if (result.tableReloaded && m_frmMain->itemList())
        m_frmMain->itemList()->TableLoaded();
    // Entries of another folder's items would pick whatever item now has their ID.
    if (result.tableReloaded && m_quickAccess) {
        m_state.UpdateHKMenu = true;
        ApplySideBarSetting();
    }
    return result;
}

void MainController::tellFolderHeld(const QString &dataFolder, const QString &holder)
{
    // The holder is told, as a lock of another machine (on a shared folder) is never taken
    // for stale: the user can judge whether that program still runs.
    m_state.prompter->messageBox(
        Translate(m_state, QStringLiteral("Quorvo is already running with this data folder")) +
            QStringLiteral(":\r\n") + QDir::toNativeSeparators(dataFolder) +
            QStringLiteral("\r\n(") + holder + u')',
        MessageButtons::Ok, MessageKind::Error);
}

void MainController::ApplySideBarSetting()
{
    if (readSetting(*m_state.Settings, keys::ShowSidebar))
        m_quickAccess->CreateSideBar();
    else
        m_quickAccess->DestroySideBar();
}

bool MainController::FormCloseQuery()
{
    // The close sequence ends the watcher and the settings that a clipboard handling in
    // progress still works on (a sound or a question runs events meanwhile): the window
    // closes once the handling has ended.
    if (m_capture && m_capture->handlingChange()) {
        m_closeWhenSettled = true;
        return false;
    }
    return quorvo::FormCloseQuery(m_state);
}

void MainController::closeIfAsked()
{
    if (std::exchange(m_closeWhenSettled, false))
        QMetaObject::invokeMethod(m_frmMain.get(), &QWidget::close, Qt::QueuedConnection);
}

void MainController::FormClose()
{
    if (m_shell)
        m_shell->Stop();
    if (m_capture)
        m_capture->stop();
    // The only wait for the disk the user sees: the journal folded into the file.
    if (!m_state.Saver.close())
        qCWarning(lcApp) << "the item list could not be saved at close:" << m_state.Saver.problem();
    quorvo::FormClose(m_state, *m_frmMain);
    if (m_quickAccess) {
        m_quickAccess->DestroySideBar();
        m_quickAccess->ReleaseHotKey();
    }
    Q_EMIT mainWindowClosed();
}

void MainController::FormActivate()
{
    // The place is the window manager's: only the taskbar entry is set again.
    if (m_tray)
        m_tray->ApplyTaskbarEntry();
    // The start-up check runs once the activation has been handled.
    if (m_updates && !m_state.VersionChecked)
        QMetaObject::invokeMethod(m_updates, &UpdateCommands::FormActivate, Qt::QueuedConnection);
}

void MainController::FormMinimized()
{
    if (m_tray)
        m_tray->ApplicationEvents1Minimize();
}

void MainController::FormRestored()
{
    if (m_tray)
        m_tray->ApplyTaskbarEntry();
}

TfrmMainEvents::CloseButton MainController::CloseButtonAction()
{
    return m_trayBehaviour ? m_trayBehaviour->closeButton() : CloseButton::Close;
}

void MainController::FormHiddenToTray()
{
    if (m_trayBehaviour)
        m_trayBehaviour->hiddenToTray();
}

void MainController::onCommitDataRequest(QSessionManager &)
{
    // The session is ending: the window may close without a question. Nothing is asked and
    // nothing saved here; every change was saved when it was made.
    m_state.fCloseForUpdate = true;
    if (m_shell)
        m_shell->EndSession();
}

void MainController::onAboutToQuit()
{
    m_state.fCloseForUpdate = true;
}

CliReply MainController::runCommand(const CliRequest &request)
{
    if (!m_commands)
        return {ExitFailed, {}, QStringLiteral("Quorvo is still starting.\n")};
    return m_commands->run(request);
}

} // namespace quorvo
