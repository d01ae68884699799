#include "platform/clipboardwriter.h"

#include <QBuffer>
#include <QMimeData>
#include <QUrl>
#include <memory>

namespace quorvo {

namespace {

// The decimal value after "name:" at the start of a header line, or -1.
qsizetype headerOffset(const QByteArray &block, QByteArrayView name)
{
    for (qsizetype at = 0; at < block.size();) {
        qsizetype end = block.indexOf('\n', at);
        if (end < 0)
            end = block.size();
        const QByteArray line = block.mid(at, end - at).trimmed();
        if (line.startsWith('<'))
            break; // the header ends where the HTML begins
        if (line.size() > name.size() && line.startsWith(name) && line[name.size()] == ':') {
            bool ok = false;
            const qsizetype value = line.mid(name.size() + 1).toLongLong(&ok);
            return ok ? value : -1;
        }
        at = end + 1;
    }
    return -1;
}

} // namespace

QByteArray HtmlPartOfCfHtml(const QByteArray &block)
{
    QByteArray data = block;
    if (const qsizetype nul = data.indexOf('\0'); nul >= 0)
        data.truncate(nul);
    const qsizetype start = headerOffset(data, "StartHTML");
    const qsizetype end = headerOffset(data, "EndHTML");
    if (start >= 0 && end >= start && end <= data.size())
        return data.mid(start, end - start);
    const qsizetype html = data.indexOf('<');
    return html >= 0 ? data.mid(html) : QByteArray();
}

QString PlatformText(const QString &text)
{
    QString lf = text;
    lf.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lf.replace(u'\r', u'\n');
    if (lf.endsWith(u'\n'))
        lf.chop(1);
    return lf;
}

QMimeData *MimeDataFromOffer(const ClipboardOffer &offer)
{
    auto *mime = new QMimeData;
    if (offer.text) {
        const QString text = PlatformText(*offer.text);
        mime->setText(text);
        mime->setData(QStringLiteral("text/plain;charset=utf-8"), text.toUtf8());
    }
    if (!offer.htmlFormat.isEmpty())
        mime->setData(QStringLiteral("text/html"), HtmlPartOfCfHtml(offer.htmlFormat));
    if (!offer.rtf.isEmpty())
        mime->setData(QStringLiteral("text/rtf"), offer.rtf);
    // Qt offers the picture as image/png (and the other picture targets) to other
    // programs; inside this program the watcher reads it back as the picture itself.
    if (!offer.picture.isNull())
        mime->setImageData(offer.picture);
    if (!offer.files.isEmpty()) {
        QList<QUrl> urls;
        QByteArray copied = "copy";
        for (const QString &path : offer.files) {
            const QUrl url = QUrl::fromLocalFile(path);
            urls.append(url);
            copied += '\n' + url.toEncoded();
        }
        mime->setUrls(urls);
        mime->setData(QStringLiteral("x-special/gnome-copied-files"), copied);
    }
    return mime;
}

QList<std::pair<QString, QByteArray>> OfferFormats(const ClipboardOffer &offer)
{
    const std::unique_ptr<QMimeData> mime(MimeDataFromOffer(offer));
    QList<std::pair<QString, QByteArray>> formats;
    const QStringList types = mime->formats();
    for (const QString &type : types) {
        if (type == u"application/x-qt-image")
            continue; // Qt's own name for the picture, made into image/png below
        formats.append({type, mime->data(type)});
        if (type == u"text/plain")
            formats.append({QStringLiteral("UTF8_STRING"), mime->data(type)});
    }
    if (!offer.picture.isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        offer.picture.save(&buffer, "PNG");
        formats.append({QStringLiteral("image/png"), png});
    }
    return formats;
}

} // namespace quorvo
