#pragma once

#include <QString>

namespace quorvo {

// A text that begins with "ftp://", "https://", "http://" or "www." (case-sensitive).
bool IsUrl(QStringView text);
// A URL as a desktop handler takes it: "www.…" names a web site without saying so and gets
// "http://" in front; any other text stays as it is.
QString UrlWithScheme(const QString &url);

// A bare address, or a name followed by the address in angle brackets: a local part and a
// domain of at least 5 characters with a dot followed by at least two more, both made only of
// ASCII letters, digits, "-", "." and "_".
bool IsEmailAddress(QStringView text);

} // namespace quorvo
