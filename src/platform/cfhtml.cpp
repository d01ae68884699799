#include "platform/cfhtml.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace quorvo {

namespace {

QByteArray offsetText(qsizetype value)
{
    return QByteArray::number(value).rightJustified(10, '0');
}

bool startsWithUtf16Bom(QByteArrayView data)
{
    return data.size() >= 2 && ((uchar(data[0]) == 0xFF && uchar(data[1]) == 0xFE) ||
                                (uchar(data[0]) == 0xFE && uchar(data[1]) == 0xFF));
}

// Offset of an "<html" tag (followed by a blank or ">"), or -1.
qsizetype findHtmlTag(const QByteArray &lower)
{
    for (qsizetype at = lower.indexOf("<html"); at >= 0; at = lower.indexOf("<html", at + 1)) {
        const qsizetype next = at + 5;
        if (next >= lower.size())
            return -1;
        const char c = lower[next];
        if (c == '>' || c == ' ' || c == '\t' || c == '\r' || c == '\n')
            return at;
    }
    return -1;
}

// An address comes from another program: whatever could end its header line (CR, LF, any
// other control character, the Unicode line ends) is percent-encoded, so that it can
// neither add header lines nor move the offsets' meaning. Nothing else changes: an address
// is already in its encoded form.
QByteArray headerSafeAddress(const QString &address)
{
    QByteArray out;
    qsizetype run = 0; // start of the characters not written yet
    for (qsizetype i = 0; i < address.size(); ++i) {
        const char16_t u = address[i].unicode();
        if (u >= 0x20 && u != 0x7F && u != 0x85 && u != 0x2028 && u != 0x2029)
            continue;
        // None of these is half of a surrogate pair, so the runs between them are whole.
        out += QStringView(address).mid(run, i - run).toUtf8();
        out += QString(address[i]).toUtf8().toPercentEncoding();
        run = i + 1;
    }
    return out + QStringView(address).mid(run).toUtf8();
}

} // namespace

QByteArray HtmlTargetToUtf8(QByteArrayView data)
{
    QString text;
    if (startsWithUtf16Bom(data)) {
        text = QStringDecoder(QStringDecoder::Utf16).decode(data);
    } else {
        text = QStringDecoder(QStringDecoder::Utf8).decode(data);
    }
    if (text.startsWith(QChar(QChar::ByteOrderMark)))
        text.remove(0, 1);
    if (const qsizetype nul = text.indexOf(QChar(u'\0')); nul >= 0)
        text.truncate(nul);
    return text.toUtf8();
}

QString SourceUrlFromTarget(QByteArrayView data)
{
    QString text;
    // Firefox writes UTF-16 without a byte-order mark: every second byte of an address is 0.
    const bool utf16 = startsWithUtf16Bom(data) || (data.size() >= 2 && data[1] == '\0');
    if (utf16)
        text = QStringDecoder(QStringDecoder::Utf16LE).decode(data);
    else
        text = QStringDecoder(QStringDecoder::Utf8).decode(data);
    if (text.startsWith(QChar(QChar::ByteOrderMark)))
        text.remove(0, 1);
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\\r\\n\\x{0}]")));
    return (end >= 0 ? text.left(end) : text).trimmed();
}

QByteArray BuildCfHtml(QByteArrayView html, const QString &sourceUrl)
{
    QByteArray body = html.toByteArray();
    QByteArray lower = body.toLower();
    qsizetype fragmentStart = -1;
    qsizetype fragmentEnd = -1;

    const qsizetype htmlTag = findHtmlTag(lower);
    if (htmlTag < 0) {
        const QByteArray head = "<html><body><!--StartFragment-->";
        fragmentStart = head.size();
        fragmentEnd = fragmentStart + body.size();
        body = head + body + "<!--EndFragment--></body></html>";
    } else {
        if (htmlTag > 0 && body[htmlTag - 1] != '\n') {
            body.insert(htmlTag, "\r\n");
            lower = body.toLower();
        }
        // The fragment is the body's content, or the whole HTML when it has no body tag.
        const qsizetype bodyTag = lower.indexOf("<body");
        const qsizetype bodyTagEnd = bodyTag >= 0 ? lower.indexOf('>', bodyTag) : -1;
        const qsizetype bodyClose = lower.lastIndexOf("</body");
        if (bodyTagEnd >= 0 && bodyClose > bodyTagEnd) {
            fragmentStart = bodyTagEnd + 1;
            fragmentEnd = bodyClose;
        } else {
            fragmentStart = 0;
            fragmentEnd = body.size();
        }
    }

    const QByteArray source = headerSafeAddress(sourceUrl);
    const auto header = [&](qsizetype startHtml) {
        QByteArray h = "Version:0.9\r\nStartHTML:" + offsetText(startHtml) +
                       "\r\nEndHTML:" + offsetText(startHtml + body.size()) +
                       "\r\nStartFragment:" + offsetText(startHtml + fragmentStart) +
                       "\r\nEndFragment:" + offsetText(startHtml + fragmentEnd) + "\r\n";
        if (!source.isEmpty())
            h += "SourceURL:" + source + "\r\n";
        return h;
    };
    // The offsets are fixed-width, so the header's length does not depend on their values.
    return header(header(0).size()) + body;
}

} // namespace quorvo
