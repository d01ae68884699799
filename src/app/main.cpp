#include "app/maincontroller.h"
#include "app/startup.h"
#include "ui/look.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quorvo"));
    QApplication::setDesktopFileName(QStringLiteral("quorvo"));

    // The updater copy only replaces the program; the update itself is not part of this
    // build, so such a process ends before anything of the ordinary start-up runs.
    if (quorvo::IsUpdaterProcess(QApplication::applicationFilePath()))
        return 0;

    quorvo::ApplyLook(app);
    quorvo::MainController controller(QApplication::applicationDirPath());
    if (!controller.FormCreate())
        return 1;
    controller.ShowMainWindow();
    return app.exec();
}
