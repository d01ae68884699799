#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace quorvo {

// Writes data as the whole file: a temporary file in the same folder is written, flushed
// and renamed over the old one, so a crash or a full disk never leaves a half-written file.
// Returns false and sets *error (when given, with the system's text of the cause) on
// failure; the old file is then untouched. beforeRename runs once the temporary file is
// complete on disk (crash tests stop there).
bool writeFileAtomically(const QString &fileName, const QByteArray &data, QString *error = nullptr,
                         const std::function<void()> &beforeRename = {});

// Flushes a file's bytes, or a folder's entries, to the disk; false when that failed. A
// file is only safe to count on, and its old form only safe to remove, once both it and
// the folder that names it are synced.
bool syncToDisk(const QString &path);

// Flushes everything written on the file system that holds path to the disk, in one go:
// cheaper than a sync per file when many files were written.
bool syncFileSystem(const QString &path);

// Renames from to to in one step, replacing a file at to (or an empty folder, when from is a
// folder); false when the system refused.
bool renameReplacing(const QString &from, const QString &to);

// Makes everything the process creates from now on its user's alone (umask 077): what people
// copy is nobody else's business, whatever umask the desktop started the program with. The
// umask it was started with still decides the files the user names (below). Called first
// thing in main(), before any other thread runs.
void keepNewFilesPrivate();
// Takes the group and other bits off path and, when it is a folder, off everything below it
// (links are left as they are): for copies of files that bring their own permission bits.
// False when one of them could not be changed.
bool keepToOwner(const QString &path);

// Files the user names, rather than the program's own (which stay 0600):
// The path a symbolic link names, followed through a chain of links; path itself when it is
// no link. A link to nothing gives the path it names, where a write creates the file.
QString followLinks(const QString &path);
// The permission bits of a new such file: what the user's umask leaves of 0666.
unsigned newUserFileMode();
// The permission bits such a file is left with: those of the file at path when there is
// one, otherwise newUserFileMode().
unsigned userFileMode(const QString &path);
// Sets the permission bits of path; false when the system refused.
bool setFileMode(const QString &path, unsigned mode);

// Ends a path with '/' unless it is empty or ends with one already.
QString withTrailingSeparator(const QString &path);

} // namespace quorvo
