#include "output/previewbuilder.h"

#include "capture/contentclassification.h"
#include "core/corecontext.h"
#include "core/settingkeys.h"
#include "core/translation.h"
#include "output/documentconverter.h"
#include "output/extensionlists.h"
#include "output/htmldocument.h"
#include "output/itemkind.h"
#include "repository/contentfiles.h"
#include "repository/itemrecord.h"
#include "repository/ziparchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>

namespace quorvo {

namespace {

constexpr qint64 TextProbeBytes = 1000;
// A text file larger than this is shown up to here; the editor would need gigabytes of
// memory for a log file of the same size.
constexpr qint64 MaxPreviewTextBytes = 16 * 1024 * 1024;
// The output of office conversions, apart from the unpacked content in TempFolder.
constexpr char PdfFolder[] = ".preview-pdf/";

QString tr(const CoreContext &ctx, const char *text)
{
    return Translate(ctx, QLatin1String(text));
}

void cannotPreview(const CoreContext &ctx, PreviewState &state)
{
    state.editor = EditorContent{};
    state.editor.text = tr(ctx, "Cannot preview this file");
    state.editorShown = true;
}

bool isZipArchive(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(4) == QByteArrayLiteral("PK\x03\x04");
}

QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.read(MaxPreviewTextBytes);
    if (auto bom = QStringConverter::encodingForData(data))
        return QStringDecoder(*bom).decode(data);
    // Stateless, so that a sequence cut off at the end counts as an error too.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(data);
    // Not UTF-8: the bytes of an 8-bit code page.
    return utf8.hasError() ? QString::fromLatin1(data) : text;
}

// Step 4 of the rebuild: the folder the content is read from.
QString unpackContent(const PreviewContext &pc, const ItemRecord &item, QString &error)
{
    const Folders &f = pc.ctx.folders;
    DeleteFolderContents(f.TempFolder, false);
    if (!readSetting(*pc.ctx.Settings, keys::ZipFolder))
        return f.DataFolder;
    UnpackItemContent(pc.ctx, item, error);
    return f.TempFolder;
}

void addVersions(const CoreContext &ctx, const ItemRecord &item, const QString &path,
                 PreviewState &state)
{
    state.versionsCaption = tr(ctx, "Versions for") + QStringLiteral(": ") + item.Caption;
    state.versions.push_back({item.Caption, path, true});
    for (const QString &name : KeptVersionFiles(ctx.folders.VersionsFolder, item.Caption))
        state.versions.push_back({name, ctx.folders.VersionsFolder + name, false});
}

} // namespace

QString UnpackItemContent(const CoreContext &ctx, const ItemRecord &item, QString &error)
{
    const Folders &f = ctx.folders;
    // A caption that is not a plain name could reach outside TempFolder when unpacked.
    if (!readSetting(*ctx.Settings, keys::ZipFolder) || !IsPlainName(item.Caption))
        return f.DataFolder;
    const bool folder = ItemKindOf(item.ContentType).isFolder();
    const QString archive =
        folder ? folderZipPath(ctx, item.Caption) : fileZipPath(ctx, item.Caption);
    if (!QFileInfo(archive).isFile())
        return f.DataFolder;
    const OpResult unpacked =
        ZipArchive::extractAll(archive, folder ? f.TempFolder + item.Caption : f.TempFolder);
    if (!unpacked) {
        error = unpacked.message;
        return f.DataFolder;
    }
    return f.TempFolder;
}

void PreviewContext::notice(const QString &text) const
{
    if (showNotice)
        showNotice(text + QStringLiteral("..."));
}

void PreviewContext::noticeDone() const
{
    if (closeNotice)
        closeNotice();
}

bool IsTextFile(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(TextProbeBytes);
    return std::none_of(head.begin(), head.end(), [](char c) { return uchar(c) < 9; });
}

QStringList FolderListing(const QString &folder)
{
    QStringList files;
    // Links to folders are not followed: a link to a parent would never end.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    std::sort(files.begin(), files.end());
    return files;
}

void RefuseDownload(const CoreContext &ctx, PreviewState &state)
{
    state.editor = EditorContent{};
    state.editor.text = tr(ctx, "This is a link to a file, cannot preview");
    state.editorShown = true;
    state.htmlShown = false;
}

void PreviewFile(const PreviewContext &pc, const QString &path, PreviewState &state)
{
    const CoreContext &ctx = pc.ctx;
    const QString e = LowerExtension(path);
    if (IsHtmlFileExtension(e)) {
        state.htmlUrl = QUrl::fromLocalFile(path);
        state.htmlTrusted = false;
        state.htmlShown = true;
    }
    if (IsMediaExtension(e)) {
        const QString page = MakeMediaPage(ctx.folders, path);
        if (page.isEmpty()) {
            state.error = QStringLiteral("The media page could not be written.");
            return;
        }
        state.htmlUrl = QUrl::fromLocalFile(page);
        state.htmlTrusted = true;
        state.htmlMediaFile = path;
        state.htmlShown = true;
        return;
    }
    if (IsImageExtension(e)) {
        state.picturePath = path;
        state.pictureShown = true;
        return;
    }
    if (IsOfficeExtension(e)) {
        const QString pdf = pc.converter
                                ? pc.converter->convertToPdf(path, ctx.folders.TempFolder +
                                                                       QLatin1String(PdfFolder))
                                : QString();
        if (pdf.isEmpty()) {
            state.documentShown = false;
            cannotPreview(ctx, state);
        } else {
            state.documentPdf = pdf;
            state.documentShown = true;
        }
        return;
    }
    if (isZipArchive(path)) {
        QStringList names;
        if (!ZipArchive::entryNames(path, names)) {
            cannotPreview(ctx, state);
            return;
        }
        state.editor = EditorContent{};
        state.editor.firstLine = tr(ctx, "File Content") + u':';
        pc.notice(tr(ctx, "Scanning folder"));
        state.editor.moreLines = names;
        state.editorShown = true;
        pc.noticeDone();
        return;
    }
    if (e != u".txt" && e != u".rtf" && !IsTextFile(path)) {
        cannotPreview(ctx, state);
        return;
    }
    pc.notice(tr(ctx, "Loading file's content"));
    state.editor = EditorContent{};
    state.editor.richText = e == u".rtf";
    if (state.editor.richText) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            state.editor.rtf = file.read(MaxPreviewTextBytes);
    } else {
        state.editor.text = readText(path);
    }
    state.editor.firstLine = tr(ctx, "File Content") + u':';
    pc.noticeDone();
    state.editorShown = true;
}

PreviewState BuildPreview(const PreviewContext &pc, const ItemRecord &item)
{
    const CoreContext &ctx = pc.ctx;
    PreviewState state;
    QString error;
    const QString dataFolder = unpackContent(pc, item, error);
    if (!error.isEmpty()) {
        state.error = error;
        return state;
    }
    const QString path = dataFolder + item.Caption;
    const QFileInfo info(path);
    if (!item.Caption.isEmpty() && info.isDir()) {
        state.editor.firstLine = tr(ctx, "Folder Content") + u':';
        pc.notice(tr(ctx, "Scanning folder"));
        state.editor.moreLines = FolderListing(path);
        state.editorShown = true;
        pc.noticeDone();
    } else if (!item.Caption.isEmpty() && info.isFile()) {
        PreviewFile(pc, path, state);
    } else if (IsUrl(item.Caption.toLower())) {
        state.loadingNotice = tr(ctx, "Loading site") + QStringLiteral("...");
        state.htmlUrl = QUrl::fromUserInput(item.Caption);
        state.pageOnRequest = !readSetting(*ctx.Settings, keys::LoadLinkPages);
        state.htmlShown = !state.pageOnRequest;
        if (state.pageOnRequest) {
            state.editor.firstLine = state.htmlUrl.toString();
            // The window the link was copied in names the page where a browser was it.
            if (!item.CopiedFrom.isEmpty() && item.CopiedFrom != item.Caption)
                state.editor.moreLines
                    << tr(ctx, "Copied from") + QStringLiteral(": ") + item.CopiedFrom;
            state.editor.moreLines << QString()
                                   << tr(ctx, "The page is loaded when you press \"Load page\".");
            state.editorShown = true;
        }
    } else if (IsEmailAddress(item.Caption)) {
        state.emailAddress = item.Caption;
        state.emailEnabled = !readSetting(*ctx.Settings, keys::Email).trimmed().isEmpty() &&
                             !readSetting(*ctx.Settings, keys::Server).trimmed().isEmpty();
        state.emailShown = true;
        // The composer takes the pane; the text stands for the item where the composer is
        // not (a detached preview).
        state.editor.text = tr(ctx, "E-mail address") + QStringLiteral(": ") + item.Caption;
        state.editorShown = true;
    } else {
        ItemKindOf(item.ContentType).previewContent(pc, item, state);
    }
    if (state.error.isEmpty() && !item.Caption.isEmpty() && QFileInfo(path).isFile())
        addVersions(ctx, item, path, state);
    return state;
}

} // namespace quorvo
