#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace quorvo {

// The Last Used column's pattern: DateFormat and TimeFormat joined with one blank.
QString displayPattern(const QString &dateFormat, const QString &timeFormat);

// dt shown in displayPattern(dateFormat, timeFormat). Pattern letters (any letter case):
// "dd" day, "mm" month, "yyyy" year, "hh" two-digit hour, "h" hour, "nn" minutes, "ampm"
// the locale's before-noon or after-noon text; with "ampm" anywhere, hours run 1 to 12.
// Every other character stands for itself.
QString formatLastUsed(const QDateTime &dt, const QString &dateFormat, const QString &timeFormat,
                       const QLocale &locale = QLocale::system());

} // namespace quorvo
