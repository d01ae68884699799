#pragma once

#include <QLocale>
#include <QString>

namespace quorvo {

// A number shown in a display format of the grid: a run of "0" and "#" placeholders, with
// "," asking for thousands separators and "." followed by the decimals, inside literal text
// (",0 Items", ",0.00"). Separators are the locale's.
QString FormatFloat(const QString &format, double value, const QLocale &locale = QLocale());

} // namespace quorvo
