#pragma once

#include "output/previewstate.h"

#include <functional>

namespace quorvo {

struct CoreContext;
struct ItemRecord;
class DocumentConverter;

// What a preview rebuild needs besides the item.
struct PreviewContext
{
    const CoreContext &ctx;
    DocumentConverter *converter = nullptr; // office documents; none: they cannot be shown
    // A transient notification for a long step ("Scanning folder..."); the step closes it.
    std::function<void(const QString &)> showNotice;
    std::function<void()> closeNotice;

    void notice(const QString &text) const;
    void noticeDone() const;
};

// The preview of an item: empties TempFolder, unpacks the zipped content there when
// "ZipFolder" is on, and shows the first that applies: the folder's listing, the file,
// the web page of a URL caption, the e-mail composer of an address caption, or the item's
// own content. Then the versions list of a file. An error ends the rebuild; what was set
// up before stays and the error is in the state.
PreviewState BuildPreview(const PreviewContext &pc, const ItemRecord &item);

// Shows a file by its extension: HTML files in the HTML view (and as text below it), media
// in the media page, pictures, office documents as PDF, zip archives as their entry list,
// text and RTF files in the editor under "File Content:", anything else as "Cannot preview
// this file".
void PreviewFile(const PreviewContext &pc, const QString &path, PreviewState &state);

// The editor's lines for a folder: "---" and every file under the folder, one path a line,
// when some file is found below it.
QStringList FolderListing(const QString &folder);

// The page of the HTML view turned into a download, which is refused: the editor shows
// "This is a link to a file, cannot preview" instead.
void RefuseDownload(const CoreContext &ctx, PreviewState &state);

// With "ZipFolder" on, unpacks the item's archive (its "-File.zip" into TempFolder, its
// "-Folder.zip" into TempFolder + caption). The folder that then holds the content:
// TempFolder when an archive was unpacked, DataFolder otherwise. A damaged archive sets
// error and gives DataFolder.
QString UnpackItemContent(const CoreContext &ctx, const ItemRecord &item, QString &error);

// True when the file exists and none of its first 1000 bytes is below 9.
bool IsTextFile(const QString &path);

} // namespace quorvo
