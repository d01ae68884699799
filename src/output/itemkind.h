#pragma once

#include <QString>
#include <cstdint>

namespace quorvo {

struct CoreContext;
struct ItemRecord;
struct PreviewContext;
struct SaveProposal;
struct OpResult;
struct PreviewState;
struct CopyBackResult;
class CopyBack;

// What differs between the content types, in one place: the factory ItemKindOf is the only
// code that looks at an item's ContentType.
class ItemKind
{
public:
    virtual ~ItemKind() = default;
    // A folder's content is a folder (zipped as "-Folder.zip"); every other kind's a file.
    virtual bool isFolder() const { return false; }
    // The item's own content in the preview, when its caption is neither a path in the data
    // folder, a URL nor an e-mail address.
    virtual void previewContent(const PreviewContext &pc, const ItemRecord &item,
                                PreviewState &state) const;
    // Puts the item on the clipboard, reading what the preview shows.
    virtual CopyBackResult copyBack(CopyBack &copy, const ItemRecord &item,
                                    const PreviewState &preview) const = 0;
    // "Save Item As...": what the dialog proposes, the file written for the chosen name, and
    // the writing itself (target does not exist).
    virtual SaveProposal saveProposal(const ItemRecord &item) const = 0;
    virtual QString saveTargetPath(const QString &chosen) const { return chosen; }
    // fileType is the index of the type chosen among the proposal's fileTypes (0 when it
    // offers none).
    virtual OpResult saveAs(const CoreContext &ctx, const ItemRecord &item, const QString &target,
                            int fileType) const = 0;
};

const ItemKind &ItemKindOf(std::int32_t contentType);

// The stored RTF of a rich-text item as bytes.
QByteArray RtfOfItem(const ItemRecord &item);

} // namespace quorvo
