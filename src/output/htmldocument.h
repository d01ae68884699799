#pragma once

#include "repository/opresult.h"

#include <QByteArray>
#include <QString>

namespace quorvo {

struct Folders;

// The "HTML Format" block for HTML of n UTF-8 bytes: five CR LF-ended header lines
// ("Version:0.9", then StartHTML, EndHTML, StartFragment and EndFragment with 8-digit
// offsets), the HTML unchanged, CR LF. The header takes 97 bytes, so both start offsets are
// 97 and both end offsets 97 + n + 2, the length of the whole block. No zero byte.
QByteArray BuildCFHtml(const QByteArray &html);

// The document the HTML view shows for a stored "HTML Format" text: the part between its
// StartHTML and EndHTML header values (read as character positions of the text with CR LF
// line ends), without the fragment markers, with a UTF-8 meta element in place of the first
// "<html>". Fails when a StartHTML or EndHTML value is not a number.
struct HtmlDocumentResult
{
    OpResult result;
    QString html;
};
HtmlDocumentResult PrepareHtmlDocument(const QString &content);

// Writes document as UTF-8 with a byte-order mark to SettingsFolder + "hItem.html", or to
// "hItem1.html" when that fails; the path written, or empty when neither could be written.
QString WriteHtmlDocument(const Folders &folders, const QString &document);

// The inner HTML of a document's body, trimmed, and the text a reader sees of it; both
// empty for an empty document. A document without a body element has its content after
// the head as body, as browsers do.
QString GetBodyHtml(const QString &document);
QString GetBodyText(const QString &document);

// The page that plays a media file with the HTML5 <video> or <audio> element, and the file
// it is written to: SettingsFolder + "playable.html". Empty when it cannot be written.
QString MediaPage(const QString &mediaPath);
QString MakeMediaPage(const Folders &folders, const QString &mediaPath);

} // namespace quorvo
