#pragma once

#include <QByteArray>
#include <QString>

namespace quorvo {

// The text as UTF-16 little-endian bytes after the byte-order mark FF FE, whatever the
// machine's own byte order.
QByteArray Utf16LeWithBom(const QString &text);

} // namespace quorvo
