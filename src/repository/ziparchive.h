#pragma once

#include "repository/opresult.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace quorvo {

// Zip archives of standard form with deflate entries, on libzip; readable by common zip
// tools. Entry names are relative paths with "/" between folders.
class ZipArchive final
{
public:
    struct Entry
    {
        QString name;     // name in the archive; a name ending in "/" is a folder entry
        QString filePath; // the file whose bytes the entry holds; empty for a folder entry
    };

    // Writes an archive holding exactly these entries, replacing any file at zipPath. The
    // archive replaces the old one only once it is complete.
    static OpResult create(const QString &zipPath, const std::vector<Entry> &entries);

    // Names of the entries, in archive order.
    static OpResult entryNames(const QString &zipPath, QStringList &names);

    // Unpacks every entry into targetFolder (created when missing), replacing files of the
    // same name. "\" in names counts as "/". The archive is refused as a whole, before
    // anything is written, when an entry's name is absolute or climbs out with "..".
    // written receives the paths of the files written. Each file replaces its old one only
    // once it is complete and synced; with Extract::Unsynced (into a fresh folder whose
    // caller syncs the file system once for many archives) files are written directly.
    enum class Extract { Synced, Unsynced };
    static OpResult extractAll(const QString &zipPath, const QString &targetFolder,
                               QStringList *written = nullptr, Extract mode = Extract::Synced);
};

} // namespace quorvo
