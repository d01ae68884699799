#include "output/itemkind.h"

#include "core/corecontext.h"
#include "core/translation.h"
#include "output/copyback.h"
#include "output/htmldocument.h"
#include "output/previewbuilder.h"
#include "output/previewstate.h"
#include "repository/itemrecord.h"

#include <QDir>
#include <QFileInfo>

namespace quorvo {

namespace {

// A text that is an existing folder's path shows that folder's files after a "---" line,
// unless the folder has none and the text is one line.
QStringList folderLinesOfText(const PreviewContext &pc, const ItemRecord &item,
                              const EditorContent &editor)
{
    const QString &caption = item.Caption;
    if (!QDir::isAbsolutePath(caption) || !QFileInfo(caption).isDir())
        return {};
    pc.notice(Translate(pc.ctx, QStringLiteral("Scanning folder")));
    QStringList lines = FolderListing(caption);
    pc.noticeDone();
    const bool oneLine = !editor.wholeText().contains(u'\n');
    if (lines.isEmpty() && oneLine)
        return {};
    lines.prepend(QStringLiteral("---"));
    return lines;
}

class TextKind : public ItemKind
{
public:
    void previewContent(const PreviewContext &pc, const ItemRecord &item,
                        PreviewState &state) const override
    {
        state.editor = EditorContent{};
        state.editor.text = item.TheContent;
        state.editor.moreLines = folderLinesOfText(pc, item, state.editor);
        state.editorShown = true;
    }
    CopyBackResult copyBack(CopyBack &copy, const ItemRecord &item,
                            const PreviewState &) const override
    {
        return copy.CopyText(item);
    }
};

// A link that is neither a URL nor an address shows nothing of its own.
class LinkKind final : public TextKind
{
public:
    void previewContent(const PreviewContext &, const ItemRecord &, PreviewState &) const override
    {}
};

class RtfKind final : public ItemKind
{
public:
    void previewContent(const PreviewContext &pc, const ItemRecord &item,
                        PreviewState &state) const override
    {
        state.editor = EditorContent{};
        state.editor.richText = true;
        state.editor.rtf = RtfOfItem(item);
        state.editor.moreLines = folderLinesOfText(pc, item, state.editor);
        state.editorShown = true;
    }
    CopyBackResult copyBack(CopyBack &copy, const ItemRecord &item,
                            const PreviewState &) const override
    {
        return copy.CopyRtf(item);
    }
};

class HtmlKind final : public ItemKind
{
public:
    void previewContent(const PreviewContext &pc, const ItemRecord &item,
                        PreviewState &state) const override
    {
        const HtmlDocumentResult prepared = PrepareHtmlDocument(item.TheContent);
        if (!prepared.result) {
            state.error = prepared.result.message;
            return;
        }
        const QString path = WriteHtmlDocument(pc.ctx.folders, prepared.html);
        if (path.isEmpty()) {
            state.error = QStringLiteral("The HTML document could not be written.");
            return;
        }
        state.htmlDocument = prepared.html;
        state.htmlUrl = QUrl::fromLocalFile(path);
        state.htmlTrusted = false;
        state.htmlShown = true;
    }
    CopyBackResult copyBack(CopyBack &copy, const ItemRecord &,
                            const PreviewState &preview) const override
    {
        // What the HTML view shows goes back: the body of the prepared document.
        return copy.CopyHtmlToClipboard(GetBodyText(preview.htmlDocument),
                                        GetBodyHtml(preview.htmlDocument));
    }
};

class FolderKind final : public ItemKind
{
public:
    bool isFolder() const override { return true; }
    CopyBackResult copyBack(CopyBack &copy, const ItemRecord &item,
                            const PreviewState &preview) const override
    {
        return copy.CopyFileToClipboard(item, preview, false);
    }
};

class FileKind final : public ItemKind
{
public:
    CopyBackResult copyBack(CopyBack &copy, const ItemRecord &item,
                            const PreviewState &preview) const override
    {
        return copy.CopyPictureOrFile(item, preview);
    }
};

} // namespace

void ItemKind::previewContent(const PreviewContext &, const ItemRecord &, PreviewState &) const {}

const ItemKind &ItemKindOf(std::int32_t contentType)
{
    static const TextKind text;
    static const LinkKind link;
    static const RtfKind rtf;
    static const HtmlKind html;
    static const FolderKind folder;
    static const FileKind file;
    switch (contentType) {
    case ctText:
        return text;
    case ctLink:
        return link;
    case ctHtml:
        return html;
    case ctRtf:
        return rtf;
    case ctFolder:
        return folder;
    default:
        return file; // ctFile, ctImage and the kinds with a picture of their own
    }
}

QByteArray RtfOfItem(const ItemRecord &item)
{
    // The watcher stores the rich text's bytes decoded as UTF-8.
    return item.TheContent.toUtf8();
}

} // namespace quorvo
