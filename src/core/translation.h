#pragma once

#include <QString>
#include <utility>
#include <vector>

namespace quorvo {

struct CoreContext;

// One translation file (".clf") as it is on disk at the moment of open(): its "Strings"
// section, read the way the Windows private-profile reader reads it. Nothing is cached
// between opens, so a file replaced while the program runs is seen by the next open.
class TranslationFile final
{
public:
    // UTF-16LE when the file starts with FF FE, otherwise the locale's 8-bit encoding. A
    // missing or unreadable file translates nothing.
    static TranslationFile open(const QString &path);

    // The value of key (letter case ignored; the key itself is not trimmed, so a text with
    // outer blanks, "=" or a line break is never found), without outer blanks and one pair
    // of enclosing quotes, cut to 2047 characters. Otherwise def without trailing blanks.
    QString lookup(const QString &key, const QString &def) const;

    static constexpr qsizetype MaxValueLength = 2047;

private:
    // The first "Strings" section's entries in file order; the first of equal keys wins.
    std::vector<std::pair<QString, QString>> m_strings;
};

// SettingsFolder + Language + ".clf".
QString translationFilePath(const CoreContext &ctx);

// text in the user's language. With Language "English" (exactly) text comes back as it is
// and no file is touched.
QString Translate(const CoreContext &ctx, const QString &text);

} // namespace quorvo
