#pragma once

#include <QLocale>
#include <QString>

namespace quorvo {

// A number shown in a display format of the grid: a run of "0" and "#" placeholders, with
// "," asking for thousands separators and "." followed by the decimals, inside literal text
// (",0 Items", ",0.00"). Separators are the locale's.
QString FormatFloat(const QString &format, double value, const QLocale &locale = QLocale());

// The display formats of an item count: "1 item", "2 items". A language without its own
// singular form counts one item in its plural form rather than in English.
struct CountFormat
{
    QString many = QStringLiteral(",0 items");
    QString one = QStringLiteral(",0 item");

    QString text(qint64 count, const QLocale &locale = QLocale()) const
    {
        return FormatFloat(count == 1 ? one : many, double(count), locale);
    }
};

} // namespace quorvo
