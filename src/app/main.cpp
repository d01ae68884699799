#include "app/bugreportwiring.h"
#include "app/commandline.h"
#include "app/instancechannel.h"
#include "app/instancelock.h"
#include "app/maincontroller.h"
#include "app/stallprobe.h"
#include "app/startup.h"
#include "buildconfig.h"
#include "core/folders.h"
#include "general/filewrite.h"
#include "online/crashhandler.h"
#include "online/freezewatchdog.h"
#include "ui/mainwindow/look.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {

QStringList rawArguments(int argc, char *argv[])
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
}

QByteArray readStandardInput(qsizetype limit)
{
    return quorvo::readInputAtMost(stdin, limit);
}

int answer(const quorvo::CliReply &reply)
{
    std::fputs(reply.out.toLocal8Bit().constData(), stdout);
    std::fputs(reply.err.toLocal8Bit().constData(), stderr);
    return reply.code;
}

// The program started as "zelup": puts the downloaded new version in the place of the
// program once the program has ended, and starts it.
int runUpdater()
{
    const QString folder = QCoreApplication::applicationDirPath();
    const QString lock = quorvo::Folders::startup(folder).SettingsFolder +
                         QLatin1String(quorvo::InstanceLock::FileName);
    quorvo::UpdaterRun run(folder, lock);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int status = 0;
    QObject::connect(&run, &quorvo::UpdaterRun::finished, qApp,
                     [&status](bool replaced, const QString &message) {
                         QApplication::restoreOverrideCursor();
                         if (!replaced) {
                             status = 1;
                             QMessageBox::warning(
                                 nullptr, QStringLiteral("Quorvo"),
                                 QStringLiteral("Quorvo could not be updated (%1). The "
                                                "installed version stays in use; please close "
                                                "it and try the update again.")
                                     .arg(message));
                         } else if (!message.isEmpty()) {
                             std::fprintf(stderr, "quorvo: %s\n", qPrintable(message));
                         }
                         QCoreApplication::quit();
                     });
    run.start();
    QApplication::exec();
    return status;
}

} // namespace

int main(int argc, char *argv[])
{
    using Kind = quorvo::CliRequest::Kind;
    // Before anything is written: the history, its settings and work files are the user's
    // alone, whatever umask the session gave.
    quorvo::keepNewFilesPrivate();
    // The command line is read before Qt takes its own options out of it.
    const quorvo::CliParse parsed =
        quorvo::parseCommandLine(rawArguments(argc, argv), readStandardInput);
    if (parsed.error.code != 0)
        return answer(parsed.error);
    const quorvo::CliRequest &request = parsed.request;
    if (request.kind == Kind::Help)
        return answer({0, quorvo::commandLineHelp(), {}});
    if (request.kind == Kind::Version)
        return answer({0, QStringLiteral("quorvo " QUORVO_VERSION "\n"), {}});

    QString socketError;
    const QString socket = quorvo::instanceSocketPath(&socketError);
    if (request.kind != Kind::Start) {
        QCoreApplication app(argc, argv);
        if (const auto reply = quorvo::askRunningInstance(socket, request, &socketError))
            return answer(*reply);
        if (request.kind == Kind::List || request.kind == Kind::Search)
            return answer(quorvo::listStoredItems(request, QCoreApplication::applicationDirPath()));
        return answer(
            {quorvo::ExitNotRunning,
             {},
             QStringLiteral("Quorvo is not running%1.\n")
                 .arg(socketError.isEmpty() ? QString() : QStringLiteral(": ") + socketError)});
    }

    quorvo::GuardedApplication<QApplication> app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quorvo"));
    QApplication::setDesktopFileName(QStringLiteral("org.quorvo.Quorvo"));

    // The updater copy only replaces the program: nothing of the ordinary start-up runs.
    if (quorvo::IsUpdaterProcess(QApplication::applicationFilePath()))
        return runUpdater();
    // Crash reports go to the local settings folder, where the next start looks first.
    const QString crashFolder =
        quorvo::Folders::startup(QApplication::applicationDirPath()).SettingsFolder;
    quorvo::CrashHandler::Install(crashFolder);
    // One Quorvo a session: a second start brings the first one's window to the front.
    if (quorvo::askRunningInstance(socket, {}))
        return 0;

    // The program ends when its main window has run the close sequence, and only then: it
    // lives in the tray, so a dialog closing while the main window is hidden must not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    quorvo::ApplyLook(app);
    quorvo::MainController controller(QApplication::applicationDirPath());
    QObject::connect(&controller, &quorvo::MainController::mainWindowClosed, &app,
                     &QCoreApplication::quit, Qt::QueuedConnection);
    if (!controller.FormCreate())
        return 1;
    quorvo::InstanceServer server;
    server.handler = [&controller](const quorvo::CliRequest &r) {
        return controller.runCommand(r);
    };
    if (socket.isEmpty() || !server.listen(socket, &socketError))
        std::fprintf(stderr, "quorvo: later starts cannot reach this one: %s\n",
                     qPrintable(socketError));
    controller.ShowMainWindow();
    quorvo::BugReportWiring bugReports(controller.state());
    quorvo::CrashHandler::SetReporter(
        [&bugReports](const QString &report) { bugReports.ReportUnexpectedError(report); });
    QTimer::singleShot(0, &bugReports,
                       [&bugReports, crashFolder] { bugReports.OfferSavedReport(crashFolder); });
    const quorvo::FreezeWatchdog watchdog(quorvo::FreezeWatchdog::DefaultLimit, crashFolder);
    std::unique_ptr<quorvo::StallProbe> probe;
    if (quorvo::StallProbe::wanted())
        probe = std::make_unique<quorvo::StallProbe>();
    return app.exec();
}
