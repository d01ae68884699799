#include "app/startup.h"

#include "core/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace quorvo {

bool CreateDataFolders(const Folders &folders)
{
    QDir dir;
    if (!dir.exists(folders.DataFolder))
        dir.mkpath(folders.DataFolder);
    if (!dir.exists(folders.DataFolder))
        return false;
    for (const QString &sub : {folders.SettingsFolder, folders.TempFolder, folders.VersionsFolder,
                               folders.SettingsFolder + QStringLiteral("unziptoclip")}) {
        if (!dir.exists(sub))
            dir.mkdir(sub);
    }
    return true;
}

QString DataFolderErrorText()
{
    return QStringLiteral("Error creating data folder, please run Quorvo \"as administrator\"");
}

void DeletePreviewWorkFiles(const Folders &folders)
{
    for (const char *name : {"playable.html", "hItem.html", "hItem1.html"}) {
        const QString path = folders.SettingsFolder + QString::fromLatin1(name);
        if (QFileInfo::exists(path))
            QFile::remove(path);
    }
}

void DeleteUpdateLeftovers(const QString &folder, std::chrono::milliseconds wait)
{
    const QDir dir(folder);
    const QString updater = dir.filePath(QString::fromLatin1(UpdaterFileName));
    if (QFileInfo(updater).isFile()) {
        QThread::msleep(static_cast<unsigned long>(wait.count()));
        QFile::remove(updater);
    }
    const QString download = dir.filePath(QString::fromLatin1(NewVersionFileName));
    if (QFileInfo(download).isFile())
        QFile::remove(download);
}

} // namespace quorvo
