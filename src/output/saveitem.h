#pragma once

#include "repository/opresult.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quorvo {

struct CoreContext;
struct ItemRecord;

// What "Save Item As..." offers for an item: a folder picker for a folder item, otherwise a
// save dialog with this name and default extension (without its dot; may be empty).
struct SaveProposal
{
    bool folder = false;
    QString name;
    QString extension;
    // The file types the dialog offers, the first chosen unless the user picks another.
    QStringList fileTypes;
};

// The file types of a text: UTF-8 first, the Windows form (UTF-16 with CR LF) second.
QStringList TextFileTypes();
inline constexpr int TextFileUtf8 = 0;
inline constexpr int TextFileUtf16 = 1;

// A file name made from a caption: characters a name cannot hold (and control characters)
// become blanks, the name is cut to a readable length; fallback when nothing is left.
QString FileNameFromCaption(const QString &caption, const QString &fallback);

// The link file that stands for a ".lnk" shortcut on this desktop.
inline constexpr char LinkFileSuffix[] = ".desktop";

SaveProposal ProposeSaveName(const ItemRecord &item);
// The file written for the name the user chose: a link item's link file gets LinkFileSuffix
// appended, every other kind is written under the chosen name itself.
QString SaveTargetPath(const ItemRecord &item, const QString &chosen);
// Writes the item to target (a folder item: the folder copy to create). target must not
// exist: the command asks about an existing one and deletes it first. The file is the
// user's: it gets what their umask leaves of 0666.
OpResult SaveItemAs(const CoreContext &ctx, const ItemRecord &item, const QString &target,
                    int fileType = 0);
// SaveItemAs over an existing file or folder the user agreed to replace. The old one is set
// aside first and removed only once the item is written; a failed save puts it back. A
// replaced file keeps its mode; a symbolic link to a file stays, and the file it names is
// the one replaced.
OpResult SaveItemReplacing(const CoreContext &ctx, const ItemRecord &item, const QString &chosen,
                           int fileType = 0);

// Proposed link names. An e-mail caption "Name <address>" gives the address; any other
// caption is itself.
QString EmailFileName(const QString &caption);
// The part between the first "." and the next "/" ("https://www.example.com/a" gives
// "example.com"); empty when no "/" follows. A URL without any "." gives its host.
QString UrlFileName(const QString &caption);

// A freedesktop link file (Type=Link) whose URL is target, named after the file.
OpResult CreateShortcut(const QString &linkFile, const QString &target);
// Text as UTF-16 little-endian with the byte-order mark FF FE, as the file's whole content.
OpResult WriteUtf16Text(const QString &path, const QString &text);
// Text as UTF-8 without a byte-order mark, LF line ends and one line end after the last line.
OpResult WriteUtf8Text(const QString &path, const QString &text);
// A copy of a file, never replacing an existing target.
OpResult CopyContentFile(const QString &source, const QString &target);
// A copy of a folder with everything in it, hidden files and empty subfolders included;
// symbolic links are copied as links. target must not exist.
OpResult CopyFolderTree(const QString &source, const QString &target);

} // namespace quorvo
