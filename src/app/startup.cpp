#include "app/startup.h"

#include "core/folders.h"
#include "general/filewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QThread>
#include <sys/stat.h>

namespace quorvo {

namespace {

Q_LOGGING_CATEGORY(lcApp, "quorvo.app")

// A data folder that others could enter: made by an older version or under another umask.
void tightenIfOpen(const QString &folder)
{
    struct stat st = {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || (st.st_mode & 077) == 0)
        return;
    const bool tightened = keepToOwner(folder);
    qCWarning(lcApp).noquote() << "the data folder" << folder << "was open to other users"
                               << (tightened ? "and is now its owner's only"
                                             : "and could not all be closed to them");
}

} // namespace

bool CreateDataFolders(const Folders &folders)
{
    QDir dir;
    if (!dir.exists(folders.DataFolder))
        dir.mkpath(folders.DataFolder);
    if (!dir.exists(folders.DataFolder))
        return false;
    tightenIfOpen(folders.DataFolder);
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
