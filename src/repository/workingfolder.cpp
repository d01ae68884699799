#include "repository/workingfolder.h"

#include "repository/repositoryfile.h"

#include <QDir>
#include <QFileInfo>

namespace quorvo {

QStringList ForeignEntries(const QString &folder)
{
    const QDir dir(folder);
    const QString settings = QStringLiteral("VelmoraSettings");
    if (QFileInfo::exists(dir.filePath(settings + u'/' + QLatin1String(RepositoryFileName))))
        return {};
    QStringList names;
    const QFileInfoList entries = dir.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.fileName() == settings && entry.isDir())
            continue;
        names.append(entry.isDir() && !entry.isSymLink() ? entry.fileName() + u'/'
                                                         : entry.fileName());
    }
    return names;
}

} // namespace quorvo
