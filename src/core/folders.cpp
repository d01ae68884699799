#include "core/folders.h"

#include "general/filewrite.h"

#include <QDir>

namespace quorvo {

void Folders::setDataFolder(const QString &dataFolder)
{
    DataFolder = withTrailingSeparator(dataFolder);
    SettingsFolder = DataFolder + QStringLiteral("VelmoraSettings/");
    TempFolder = SettingsFolder + QStringLiteral("Temp/");
    VersionsFolder = SettingsFolder + QStringLiteral("Versions/");
}

bool Folders::ownsPath(const QString &path) const
{
    for (const QString &own : {DataFolder, LocalDataFolder}) {
        if (!own.isEmpty() && (path.startsWith(own) || path + u'/' == own))
            return true;
    }
    return false;
}

Folders Folders::startup(const QString &appFolder)
{
    Folders f;
    f.AppFolder = withTrailingSeparator(appFolder);
    f.LocalDataFolder = localDataFolder();
    f.setDataFolder(f.LocalDataFolder);
    return f;
}

QString Folders::localDataFolder()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return withTrailingSeparator(QDir::cleanPath(base)) + QStringLiteral("quorvo/");
}

} // namespace quorvo
