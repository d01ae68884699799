#include "output/copyback.h"

#include "capture/contentclassification.h"
#include "core/settingkeys.h"
#include "core/translation.h"
#include "general/rtfreader.h"
#include "output/extensionlists.h"
#include "output/htmldocument.h"
#include "output/itemkind.h"
#include "output/previewstate.h"
#include "platform/clipboardwriter.h"
#include "platform/foregroundprogram.h"
#include "repository/appstate.h"
#include "repository/contentfiles.h"
#include "repository/itemrecord.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace quorvo {

namespace {

// Copies a folder with everything below it; false when anything could not be copied.
bool copyFolder(const QString &source, const QString &target)
{
    if (!QFileInfo(source).isDir() || !QDir().mkpath(target))
        return false;
    bool ok = true;
    const QDir from(source);
    QDirIterator it(source, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        const QString to = target + u'/' + from.relativeFilePath(entry.filePath());
        if (entry.isDir() && !entry.isSymLink())
            ok = QDir().mkpath(to) && ok;
        else
            ok = QFile::copy(entry.filePath(), to) && ok;
    }
    return ok;
}

// A caption that is not a plain file name would name a file outside the data folder.
CopyBackResult notStoredHere(AppState &state, const ItemRecord &item)
{
    CopyBackResult r;
    r.result = OpResult::failure(Translate(state, QStringLiteral("Cannot copy")) +
                                 QStringLiteral(" ") + item.Caption);
    return r;
}

bool isExistingFolderPath(const QString &text)
{
    return QDir::isAbsolutePath(text) && QFileInfo(text).isDir();
}

} // namespace

CopyBackResult CopyBack::write(const ClipboardOffer &offer)
{
    CopyBackResult r;
    QString error;
    if (!m_writer.write(offer, error))
        r.result = OpResult::failure(error);
    else
        r.written = true;
    return r;
}

CopyBackResult CopyBack::CopyItem(const ItemRecord &item, const PreviewState &preview)
{
    return ItemKindOf(item.ContentType).copyBack(*this, item, preview);
}

CopyBackResult CopyBack::CopyText(const ItemRecord &item)
{
    // A link, an address or a folder path goes back as itself, not as the page or the
    // folder listing the preview shows for it. CopyFromWithin stays: the watcher finds the
    // text among the items and marks that item used.
    const QString &caption = item.Caption;
    const bool asCaption =
        IsUrl(caption.toLower()) || IsEmailAddress(caption) || isExistingFolderPath(caption);
    ClipboardOffer offer;
    offer.text = asCaption ? caption : item.TheContent;
    CopyBackResult r = write(offer);
    r.shown = CopyBackResult::Shown::Editor;
    r.editorText = *offer.text;
    return r;
}

CopyBackResult CopyBack::CopyRtf(const ItemRecord &item)
{
    m_state.CopyFromWithin = true;
    ClipboardOffer offer;
    offer.rtf = RtfOfItem(item);
    offer.text = RtfReader::toPlainText(offer.rtf);
    return write(offer);
}

CopyBackResult CopyBack::CopyHtmlToClipboard(const QString &text, const QString &html)
{
    m_state.CopyFromWithin = true;
    ClipboardOffer offer;
    if (!html.isEmpty())
        offer.htmlFormat = BuildCFHtml(html.toUtf8()) + '\0';
    offer.text = text;
    return write(offer);
}

CopyBackResult CopyBack::CopyPictureOrFile(const ItemRecord &item, const PreviewState &preview)
{
    if (!IsPlainName(item.Caption))
        return notStoredHere(m_state, item);
    if (!IsImageExtension(LowerExtension(item.Caption)))
        return CopyFileToClipboard(item, preview, false);

    const Folders &f = m_state.folders;
    const bool zipped = readSetting(*m_state.Settings, keys::ZipFolder);
    const QString path = (zipped ? f.TempFolder : f.DataFolder) + item.Caption;
    QImageReader reader(path);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        CopyBackResult r;
        r.result = OpResult::failure(Translate(m_state, QStringLiteral("Cannot open the picture")) +
                                     QStringLiteral(" ") + path + QStringLiteral(": ") +
                                     reader.errorString());
        return r;
    }

    bool asImage = false;
    if (PasteMode != 0) {
        const QString program = ForegroundAppName();
        asImage = !program.isEmpty() && !IsFileManager(program);
    } else {
        switch (readSetting(*m_state.Settings, keys::GraphicsStore)) {
        case 1:
            asImage = true;
            break;
        case 2:
            asImage = false;
            break;
        default: {
            // The buttons say what they do; the text says where the choice can be made once.
            const MessageAnswer answer = m_state.prompter->messageBox(
                Translate(m_state, QStringLiteral("Copy the picture as an image or as a file?")) +
                    QStringLiteral("\r\n") +
                    Translate(m_state, QStringLiteral("To stop this question, choose \"Image\" or "
                                                      "\"File\" at \"Store:\" in the settings")),
                MessageButtons::YesNoCancel, MessageKind::Question,
                {Translate(m_state, QStringLiteral("Image")),
                 Translate(m_state, QStringLiteral("File"))});
            if (answer == MessageAnswer::Cancel) {
                CopyBackResult r;
                r.picturePath = path; // the picture stays loaded, nothing is copied
                return r;
            }
            asImage = answer == MessageAnswer::Yes;
        }
        }
    }
    if (!asImage)
        return CopyFileToClipboard(item, preview, true);

    m_state.CopyFromWithin = true;
    ClipboardOffer offer;
    offer.picture = picture;
    CopyBackResult r = write(offer);
    if (r.written)
        m_state.ItemCopiedBack = item.ID;
    r.shown = CopyBackResult::Shown::Picture;
    r.picturePath = path;
    return r;
}

CopyBackResult CopyBack::CopyFileToClipboard(const ItemRecord &item, const PreviewState &preview,
                                             bool asFile)
{
    if (!IsPlainName(item.Caption))
        return notStoredHere(m_state, item);
    enum class Kind { Neither, File, Folder } kind = Kind::Neither;
    const QString text = preview.editor.wholeText();
    const QString firstLine = text.section(u'\n', 0, 0);
    if (asFile ||
        (preview.editorShown &&
         text == Translate(m_state, QStringLiteral("Cannot preview this file"))) ||
        firstLine == Translate(m_state, QStringLiteral("File Content")) + u':') {
        kind = Kind::File;
    } else if (firstLine == Translate(m_state, QStringLiteral("Folder Content")) + u':') {
        kind = Kind::Folder;
    } else if (preview.documentShown || (preview.htmlShown && preview.htmlTrusted)) {
        // Office documents and media write no notice; their content file decides.
        kind = Kind::File;
    }

    bool counts = false;
    if (kind == Kind::File)
        counts = asFile || QFileInfo(contentPath(m_state, item.Caption)).isFile() ||
                 QFileInfo::exists(fileZipPath(m_state, item.Caption));
    else if (kind == Kind::Folder)
        counts = QFileInfo(contentPath(m_state, item.Caption)).isDir() ||
                 QFileInfo(folderZipPath(m_state, item.Caption)).isFile();
    m_state.CopyFromWithin = counts;
    if (!counts) {
        CopyBackResult r;
        r.nothingCopied = QStringLiteral("the stored copy of the item cannot be found");
        return r;
    }

    QString path = contentPath(m_state, item.Caption);
    if (readSetting(*m_state.Settings, keys::ZipFolder)) {
        const Folders &f = m_state.folders;
        const QString unzipped = f.SettingsFolder + QStringLiteral("unziptoclip/");
        QDir().mkpath(unzipped);
        DeleteFolderContents(unzipped, false);
        const QString source = f.TempFolder + item.Caption;
        path = unzipped + item.Caption;
        const bool copied = ItemKindOf(item.ContentType).isFolder() ? copyFolder(source, path)
                                                                    : QFile::copy(source, path);
        if (!copied) {
            CopyBackResult r;
            r.result = OpResult::failure(Translate(m_state, QStringLiteral("Cannot copy")) +
                                         QStringLiteral(" ") + source);
            return r;
        }
    }
    ClipboardOffer offer;
    offer.files = {QDir::cleanPath(path)};
    CopyBackResult r = write(offer);
    // A file list that cannot be put on the clipboard is dropped without a box.
    r.nothingCopied = r.result.message;
    r.result = OpResult{};
    return r;
}

QString CopyBack::ForegroundAppName()
{
    return m_foreground.foregroundProgram().toLower();
}

} // namespace quorvo
