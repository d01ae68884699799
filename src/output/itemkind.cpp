#include "output/itemkind.h"

#include "capture/contentclassification.h"
#include "capture/textlines.h"
#include "core/corecontext.h"
#include "core/translation.h"
#include "general/filewrite.h"
#include "output/copyback.h"
#include "output/htmldocument.h"
#include "output/previewbuilder.h"
#include "output/previewstate.h"
#include "output/saveitem.h"
#include "repository/appstate.h"
#include "repository/contentfiles.h"
#include "repository/itemrecord.h"

#include <QDir>
#include <QFileInfo>

namespace quorvo {

namespace {

// Longer extensions are cut, as the save dialog's default extension is meant to be short.
constexpr int DefaultExtensionWidth = 5;

// Where a file or folder item's content is read from: its unpacked copy in TempFolder when
// it is zipped, otherwise DataFolder.
QString contentSourcePath(const CoreContext &ctx, const ItemRecord &item, OpResult &result)
{
    if (!IsPlainName(item.Caption)) {
        result = OpResult::failure(QStringLiteral("The item has no content file."));
        return {};
    }
    QString error;
    const QString folder = UnpackItemContent(ctx, item, error);
    if (!error.isEmpty())
        result = OpResult::failure(error);
    return folder + item.Caption;
}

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
    SaveProposal saveProposal(const ItemRecord &item) const override
    {
        return {false,
                FileNameFromCaption(item.Caption, QStringLiteral("Clipboard")) +
                    QStringLiteral(".txt"),
                QStringLiteral("txt"), TextFileTypes()};
    }
    OpResult saveAs(const CoreContext &, const ItemRecord &item, const QString &target,
                    int fileType) const override
    {
        // UTF-8 with LF line ends, as Linux programs read text; UTF-16 with CR LF and the
        // byte-order mark stays as the second file type.
        if (fileType == TextFileUtf16)
            return WriteUtf16Text(target, NormalizeLines(item.TheContent));
        return WriteUtf8Text(target, item.TheContent);
    }
};

// A link that is neither a URL nor an address shows nothing of its own.
class LinkKind final : public TextKind
{
public:
    void previewContent(const PreviewContext &, const ItemRecord &, PreviewState &) const override
    {}
    SaveProposal saveProposal(const ItemRecord &item) const override
    {
        const QString &caption = item.Caption;
        return {
            false, IsEmailAddress(caption) ? EmailFileName(caption) : UrlFileName(caption), {}, {}};
    }
    QString saveTargetPath(const QString &chosen) const override
    {
        return chosen + QLatin1String(LinkFileSuffix);
    }
    OpResult saveAs(const CoreContext &, const ItemRecord &item, const QString &target,
                    int) const override
    {
        const QString &caption = item.Caption;
        return CreateShortcut(target, IsEmailAddress(caption) ? QStringLiteral("mailto:") + caption
                                                              : caption);
    }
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
    SaveProposal saveProposal(const ItemRecord &item) const override
    {
        return {false,
                FileNameFromCaption(item.Caption, QStringLiteral("RichText")) +
                    QStringLiteral(".rtf"),
                QStringLiteral("rtf"),
                {}};
    }
    OpResult saveAs(const CoreContext &, const ItemRecord &item, const QString &target,
                    int) const override
    {
        // The stored rich text as it came, so nothing the editor cannot show is lost.
        QString error;
        if (!writeFileAtomically(target, RtfOfItem(item), &error))
            return OpResult::failure(error);
        return {};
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
    CopyBackResult copyBack(CopyBack &copy, const ItemRecord &item,
                            const PreviewState &preview) const override
    {
        // What the HTML view shows goes back: the body of the prepared document. The block
        // the clipboard hands back is built anew, so the watcher is told which item it is.
        CopyBackResult r = copy.CopyHtmlToClipboard(GetBodyText(preview.htmlDocument),
                                                    GetBodyHtml(preview.htmlDocument));
        if (r.written)
            copy.state().ItemCopiedBack = item.ID;
        return r;
    }
    SaveProposal saveProposal(const ItemRecord &item) const override
    {
        return {false,
                FileNameFromCaption(item.Caption, QStringLiteral("Clipboard")) +
                    QStringLiteral(".html"),
                QStringLiteral("html"),
                {}};
    }
    OpResult saveAs(const CoreContext &, const ItemRecord &item, const QString &target,
                    int) const override
    {
        // The document the preview shows, not the stored clipboard block with its header.
        const HtmlDocumentResult prepared = PrepareHtmlDocument(item.TheContent);
        if (!prepared.result)
            return prepared.result;
        return WriteUtf16Text(target, prepared.html);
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
    SaveProposal saveProposal(const ItemRecord &) const override { return {true, {}, {}, {}}; }
    OpResult saveAs(const CoreContext &ctx, const ItemRecord &item, const QString &target,
                    int) const override
    {
        OpResult result;
        const QString source = contentSourcePath(ctx, item, result);
        return result ? CopyFolderTree(source, target) : result;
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
    SaveProposal saveProposal(const ItemRecord &item) const override
    {
        return {
            false, item.Caption, QFileInfo(item.Caption).suffix().left(DefaultExtensionWidth), {}};
    }
    OpResult saveAs(const CoreContext &ctx, const ItemRecord &item, const QString &target,
                    int) const override
    {
        OpResult result;
        const QString source = contentSourcePath(ctx, item, result);
        return result ? CopyContentFile(source, target) : result;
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
