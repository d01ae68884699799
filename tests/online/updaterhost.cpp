// The program an update replaces, in small: started as "zelup" it runs the updater; under
// any other name it notes in its folder that it was started, which the tests look for.
#include "core/folders.h"
#include "online/selfupdate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString folder = QCoreApplication::applicationDirPath();
    if (!quorvo::IsUpdaterProcess(QCoreApplication::applicationFilePath())) {
        QFile started(QDir(folder).filePath(QStringLiteral("started")));
        return started.open(QIODevice::WriteOnly) ? 0 : 1;
    }
    const QString lock =
        quorvo::Folders::startup(folder).SettingsFolder + QStringLiteral("quorvo.lock");
    quorvo::UpdaterRun run(folder, lock);
    int status = 0;
    QObject::connect(&run, &quorvo::UpdaterRun::finished, &app,
                     [&status](bool replaced, const QString &message) {
                         std::fprintf(stderr, "updater: %s\n", qPrintable(message));
                         status = replaced ? 0 : 3;
                         QCoreApplication::quit();
                     });
    run.start();
    app.exec();
    return status;
}
