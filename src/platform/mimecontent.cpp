#include "platform/mimecontent.h"

#include "platform/cfhtml.h"
#include "platform/clipboardtargets.h"

#include <QMimeData>
#include <QUrl>
#include <algorithm>

namespace quorvo {

namespace {

// Local paths of the file: entries of a list of URIs, one a line ("#" lines are comments).
QStringList localFiles(const QByteArray &list, bool skipFirstLine)
{
    QStringList files;
    const QList<QByteArray> lines = list.split('\n');
    for (qsizetype i = skipFirstLine ? 1 : 0; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QUrl url = QUrl::fromEncoded(line);
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    }
    return files;
}

QStringList fileList(const QMimeData &mime)
{
    QStringList files;
    if (mime.hasFormat(QStringLiteral("text/uri-list")))
        files = localFiles(mime.data(QStringLiteral("text/uri-list")), false);
    // The first line of the GNOME list says "copy" or "cut".
    if (files.isEmpty() && mime.hasFormat(QStringLiteral("x-special/gnome-copied-files")))
        files = localFiles(mime.data(QStringLiteral("x-special/gnome-copied-files")), true);
    return files;
}

// Whether a picture is offered, from the format names alone.
bool offersPicture(const QMimeData &mime)
{
    const QStringList formats = mime.formats();
    return mime.hasImage() || std::any_of(formats.cbegin(), formats.cend(),
                                          [](const QString &f) { return f.startsWith(u"image/"); });
}

// *png gets the bytes the picture was decoded from when they are a PNG file.
QImage picture(const QMimeData &mime, QByteArray *png)
{
    if (mime.hasImage()) {
        const QImage image = qvariant_cast<QImage>(mime.imageData());
        if (!image.isNull())
            return image;
    }
    QStringList formats = mime.formats();
    // Lossless formats first.
    std::stable_sort(formats.begin(), formats.end(), [](const QString &a, const QString &b) {
        const auto rank = [](const QString &f) {
            return f == u"image/png" ? 0 : f == u"image/bmp" ? 1 : 2;
        };
        return rank(a) < rank(b);
    });
    for (const QString &format : std::as_const(formats)) {
        if (!format.startsWith(u"image/"))
            continue;
        const QByteArray bytes = mime.data(format);
        const QImage image = QImage::fromData(bytes);
        if (!image.isNull()) {
            if (format == u"image/png")
                *png = bytes;
            return image;
        }
    }
    return {};
}

} // namespace

ClipboardContent ContentFromMimeData(const QMimeData &mime, bool decodePicture)
{
    ClipboardContent c;

    const QString hint = QLatin1String(PasswordManagerHint);
    c.concealed = mime.hasFormat(hint) && mime.data(hint).trimmed() == "secret";

    c.fileNames = fileList(mime);
    c.hasFileList = !c.fileNames.isEmpty();

    if (mime.hasFormat(QStringLiteral("text/html"))) {
        const QByteArray html = HtmlTargetToUtf8(mime.data(QStringLiteral("text/html")));
        if (!html.trimmed().isEmpty()) {
            QString source;
            for (const char *target : {"text/x-moz-url-priv", "chromium/x-source-url"}) {
                if (source.isEmpty() && mime.hasFormat(QLatin1String(target)))
                    source = SourceUrlFromTarget(mime.data(QLatin1String(target)));
            }
            c.htmlFormat = BuildCfHtml(html, source);
            c.hasHtml = true;
        }
    }

    for (const char *target : {"text/rtf", "application/rtf", "text/richtext"}) {
        if (mime.hasFormat(QLatin1String(target))) {
            c.rtf = mime.data(QLatin1String(target));
            c.hasRtf = true;
            break;
        }
    }

    if (decodePicture) {
        c.picture = picture(mime, &c.pictureFile);
        c.hasPicture = !c.picture.isNull();
    } else {
        c.hasPicture = offersPicture(mime);
    }

    if (mime.hasText() && !c.hasFileList) {
        c.text = mime.text();
        c.hasText = true;
    }
    return c;
}

ClipboardContent ContentFromFetched(const FetchedSelection &fetched, bool decodePicture)
{
    QMimeData mime;
    for (const auto &[format, bytes] : fetched.formats)
        mime.setData(format, bytes);
    ClipboardContent content = ContentFromMimeData(mime, decodePicture);
    content.unread = fetched.unread;
    return content;
}

} // namespace quorvo
