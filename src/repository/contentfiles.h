#pragma once

#include "repository/opresult.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace quorvo {

struct CoreContext;

// Names of an item's content in DataFolder, all derived from its `Caption`.
inline constexpr char FileZipSuffix[] = "-File.zip";
inline constexpr char FolderZipSuffix[] = "-Folder.zip";
QString contentPath(const CoreContext &ctx, const QString &caption);   // DataFolder + caption
QString fileZipPath(const CoreContext &ctx, const QString &caption);   // ... + "-File.zip"
QString folderZipPath(const CoreContext &ctx, const QString &caption); // ... + "-Folder.zip"
// Whether a file's content is stored under caption in either form, whichever ZipFolder names
// now: the setting may have changed since it was stored.
bool storedFileExists(const CoreContext &ctx, const QString &caption);
// Kept version n of an item in VersionsFolder, and the pattern that finds all its versions.
QString versionFileName(int n, const QString &caption); // n + ";" + caption
QString versionsPattern(const QString &caption);        // "*;" + caption
// The names of the kept versions of caption in versionsFolder, oldest number first: a number,
// ";" and the caption exactly, so that "1;a;b" is a version of "a;b" and never of "b".
QStringList KeptVersionFiles(const QString &versionsFolder, const QString &caption);
// Whether a caption names something directly inside a folder: not empty, ".", "..", nor
// containing "/" or NUL. Anything else could reach outside the data folder.
bool IsPlainName(const QString &caption);

// Pack the file into its name + "-File.zip", or every file under the folder into its name +
// "-Folder.zip", beside it, and leave the original alone; the archive is not yet synced.
OpResult ZipFile(const QString &path);
OpResult ZipFolder(const QString &path);

// Packs the file into its folder's caption + "-File.zip" (one deflate entry named by the
// file's name, replacing an archive of that name), then deletes the file. The file is
// deleted only once the archive is synced to the disk, so that one of the two survives a
// crash or a power cut at any moment.
OpResult ZipAndDeleteFile(const QString &path);
// Packs every file under the folder into its name + "-Folder.zip" beside it (entries named
// by relative paths; empty subfolders as folder entries), then removes the folder, once the
// archive is synced to the disk.
OpResult ZipAndDeleteFolder(const QString &path);

// True exactly when both files have the same size and bytes; nullopt (with *error) when
// either cannot be read.
std::optional<bool> FilesEqual(const QString &a, const QString &b, QString *error = nullptr);

// Deletes every file (symbolic links included) whose name matches pattern ("*" and "?"
// wildcards, letter case as the file system has it) in folder and all its subfolders.
// Files that cannot be deleted are left; the result says whether all matching ones went.
bool DeleteFilesByPattern(const QString &folder, const QString &pattern);
// Removes the matching subfolders at every depth, deeper ones first, each only when empty.
void RemoveFoldersByPattern(const QString &folder, const QString &pattern);
// Empties folder; with removeFolder removes it too. True when nothing is left behind.
bool DeleteFolderContents(const QString &folder, bool removeFolder);

// Removes the content of an item of the given kind and caption from DataFolder: the zipped
// form and the plain file or folder, whichever exist (`ZipFolder` may have changed since the
// item was stored). Text kinds have none; versions stay. Fails when the content exists and could
// not be removed. A caption that is not a plain name inside DataFolder is never acted on.
OpResult DeleteContentFiles(const CoreContext &ctx, std::int32_t kind, const QString &caption);

} // namespace quorvo
