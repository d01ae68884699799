#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace quorvo {

// The "HTML Format" block the capture logic stores: header lines with byte offsets, an
// optional SourceURL line, then the HTML.
//
// html is the UTF-8 text of a text/html target. When it has no <html> element of its own it
// is wrapped as "<html><body><!--StartFragment-->...<!--EndFragment--></body></html>";
// otherwise it is kept as it is, with a line break put before its <html> tag when something
// stands before that tag on its line, so that the tag begins a line.
QByteArray BuildCfHtml(QByteArrayView html, const QString &sourceUrl);

// The text of a text/html target as UTF-8: UTF-16 when it starts with a byte-order mark,
// UTF-8 otherwise (a UTF-8 byte-order mark is dropped). The text ends at a NUL character.
QByteArray HtmlTargetToUtf8(QByteArrayView data);

// The first line of a source-address target (text/x-moz-url-priv is UTF-16, chromium's
// UTF-8), trimmed.
QString SourceUrlFromTarget(QByteArrayView data);

} // namespace quorvo
