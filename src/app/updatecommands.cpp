#include "app/updatecommands.h"

#include "core/settingkeys.h"
#include "core/settingsfile.h"
#include "core/translation.h"
#include "online/updatedownload.h"
#include "repository/appstate.h"
#include "ui/mainwindow/fMain.h"
#include "ui/mainwindow/programmenu.h"
#include "ui/settings/fSettings.h"
#include "ui/settings/settingspages.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QNetworkInformation>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QUrl>
#include <atomic>

namespace quorvo {

namespace {

constexpr int ProgressSteps = 1000;

bool hasDefaultRoute()
{
    QFile routes(QStringLiteral("/proc/net/route"));
    if (!routes.open(QIODevice::ReadOnly))
        return true; // nothing to tell by: let the request find out
    routes.readLine();
    while (!routes.atEnd()) {
        const QList<QByteArray> fields = routes.readLine().simplified().split(' ');
        if (fields.size() > 1 && fields.at(1) == "00000000")
            return true;
    }
    return false;
}

// The hourglass for as long as it lives.
struct BusyCursor
{
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

} // namespace

bool IsConnected(const QString &site)
{
    if (IsLoopbackHost(QUrl(site).host()))
        return true;
    if (QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        const auto reach = QNetworkInformation::instance()->reachability();
        if (reach != QNetworkInformation::Reachability::Unknown)
            return reach == QNetworkInformation::Reachability::Online;
    }
    return hasDefaultRoute();
}

UpdateCommands::UpdateCommands(AppState &state, TfrmMain &frmMain, const UpdateSource &source)
    : QObject(&frmMain), m_state(state), m_frmMain(frmMain), m_source(source)
{
    QAction *update = frmMain.pmMain()->Update1();
    update->setEnabled(true);
    connect(update, &QAction::triggered, this, &UpdateCommands::Update1Click);
}

QString UpdateCommands::translated(const char *text) const
{
    return Translate(m_state, QString::fromLatin1(text));
}

void UpdateCommands::status(const char *text)
{
    m_frmMain.cxLabel1()->setText(text ? translated(text) + QStringLiteral("...") : QString());
}

UpdateCheck UpdateCommands::runOffThread(bool checkOnly)
{
    std::atomic_bool cancel = false;
    std::unique_ptr<QProgressDialog> progress;
    if (!checkOnly) {
        progress = std::make_unique<QProgressDialog>(
            translated("Please wait, downloading new version") + QStringLiteral("..."),
            translated("Cancel"), 0, ProgressSteps, &m_frmMain);
        progress->setWindowTitle(QStringLiteral("Quorvo"));
        // Shown at once and modal to the whole program: its Cancel is the only input taken
        // while the download runs.
        progress->setWindowModality(Qt::ApplicationModal);
        progress->setMinimumDuration(0);
        progress->show();
        connect(progress.get(), &QProgressDialog::canceled, this, [&cancel] { cancel = true; });
    }
    QProgressDialog *shown = progress.get();
    const UpdateProgress onProgress = [shown](qint64 received, qint64 total) {
        if (!shown || total <= 0)
            return;
        const int step = int(received * ProgressSteps / total);
        QMetaObject::invokeMethod(
            shown, [shown, step] { shown->setValue(step); }, Qt::QueuedConnection);
    };
    UpdateCheck result;
    const QString folder = m_state.folders.AppFolder;
    const UpdateSource source = m_source;
    QEventLoop loop;
    QThread *worker = QThread::create(
        [&] { result = quorvo::CheckVersion(folder, checkOnly, source, onProgress, &cancel); });
    connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    // Without the progress dialog, a click meanwhile must not start a second check.
    loop.exec(progress ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    worker->wait();
    delete worker;
    // Progress updates still queued refer to the dialog: they go with it.
    QCoreApplication::removePostedEvents(shown);
    return result;
}

bool UpdateCommands::CheckVersion(bool checkOnly)
{
    const BusyCursor busy;
    const UpdateCheck check = runOffThread(checkOnly);
    const auto tell = [this](const QString &text) {
        m_state.prompter->messageBox(text, MessageButtons::Ok, MessageKind::Information);
    };
    switch (check.outcome) {
    case UpdateOutcome::NewerFound:
    case UpdateOutcome::UpdaterStarted:
        return true;
    case UpdateOutcome::UpToDate:
        if (!checkOnly)
            tell(translated("You are using the most up-to-date version"));
        return false;
    case UpdateOutcome::NewerReadOnly:
        tell(translated("There is a newer version") +
             QStringLiteral(" (%1). ").arg(check.published) +
             translated("This installation is updated through the system's package manager"));
        return false;
    case UpdateOutcome::DownloadFailed:
        tell(translated("The new version could not be downloaded") + QStringLiteral(": ") +
             check.detail);
        return false;
    case UpdateOutcome::Refused:
        tell(translated("The new version was refused") + QStringLiteral(": ") + check.detail);
        return false;
    case UpdateOutcome::FileError:
        tell(Translate(m_state,
                       QStringLiteral("Error updating: Delete all executables except Quorvo.exe "
                                      "and try again\r\nIf the problem persists, please "
                                      "contact us\r\n") +
                           check.detail));
        return false;
    case UpdateOutcome::Unreachable:
    case UpdateOutcome::Cancelled:
        return false;
    }
    return false;
}

bool UpdateCommands::offerDownload()
{
    // Where the package manager updates the program, the check only tells.
    if (!IsFolderWritable(m_state.folders.AppFolder))
        return CheckVersion(false);
    if (m_state.prompter->messageBox(
            translated("There is a newer version, download now") + QLatin1Char('?'),
            MessageButtons::YesNo, MessageKind::Question) == MessageAnswer::No)
        return false;
    if (m_frmMain.isMinimized() || !m_frmMain.isVisible())
        m_frmMain.showNormal();
    status("Please wait, downloading new version");
    return CheckVersion(false);
}

void UpdateCommands::closeForUpdate()
{
    m_state.fCloseForUpdate = true;
    QMetaObject::invokeMethod(&m_frmMain, &QWidget::close, Qt::QueuedConnection);
}

void UpdateCommands::FormActivate()
{
    if (m_state.VersionChecked)
        return;
    m_state.VersionChecked = true;
    if (!m_state.Settings || !readSetting(*m_state.Settings, keys::CheckVersionStartup) ||
        !IsConnected(m_source.site))
        return;
    status("Checking for new version");
    if (CheckVersion(true) && offerDownload())
        closeForUpdate();
    status(nullptr);
}

void UpdateCommands::Update1Click()
{
    QLabel *label = m_frmMain.cxLabel1();
    if (!IsConnected(m_source.site)) {
        label->setText(translated("You are not connected to the internet"));
        return;
    }
    if (!CheckVersion(true)) {
        label->setText(translated("You are using the most up-to-date version"));
        return;
    }
    const bool started = offerDownload();
    label->clear();
    if (started)
        closeForUpdate();
}

void UpdateCommands::attachSettingsDialog(TfrmSettings &dialog)
{
    m_dialog = &dialog;
    QPushButton *button = dialog.controls().btnCheckVersion;
    button->setEnabled(true);
    connect(button, &QPushButton::clicked, this, &UpdateCommands::btnCheckVersionClick);
}

void UpdateCommands::btnCheckVersionClick()
{
    if (!m_dialog)
        return;
    SettingsControls &ui = m_dialog->controls();
    if (!IsConnected(m_source.site)) {
        ui.lblPleaseWait->setText(translated("You are not connected to the internet"));
        ui.lblPleaseWait->show();
        return;
    }
    ui.btnCheckVersion->setEnabled(false);
    ui.lblPleaseWait->setText(translated("Please wait..."));
    ui.lblPleaseWait->show();
    const bool started = CheckVersion(false);
    if (!m_dialog)
        return;
    ui.btnCheckVersion->setEnabled(true);
    ui.lblPleaseWait->hide();
    if (started) {
        m_dialog->done(-1);
        closeForUpdate();
    }
}

} // namespace quorvo
