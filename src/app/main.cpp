#include "app/maincontroller.h"
#include "app/stallprobe.h"
#include "app/startup.h"
#include "ui/mainwindow/look.h"

#include <QApplication>
#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quorvo"));
    QApplication::setDesktopFileName(QStringLiteral("org.quorvo.Quorvo"));

    // The updater copy only replaces the program; the update itself is not part of this
    // build, so such a process ends before anything of the ordinary start-up runs.
    if (quorvo::IsUpdaterProcess(QApplication::applicationFilePath()))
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
    controller.ShowMainWindow();
    std::unique_ptr<quorvo::StallProbe> probe;
    if (quorvo::StallProbe::wanted())
        probe = std::make_unique<quorvo::StallProbe>();
    return app.exec();
}
