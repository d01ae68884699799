#include "core/datetimeformat.h"

namespace quorvo {

namespace {

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

QString displayPattern(const QString &dateFormat, const QString &timeFormat)
{
    return dateFormat + u' ' + timeFormat;
}

QString formatLastUsed(const QDateTime &dt, const QString &dateFormat, const QString &timeFormat,
                       const QLocale &locale)
{
    const QString pattern = displayPattern(dateFormat, timeFormat);
    const bool twelveHour = pattern.contains(u"ampm", Qt::CaseInsensitive);
    const QDate date = dt.date();
    const QTime time = dt.time();
    int hour = time.hour();
    if (twelveHour) {
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }

    QString out;
    const QStringView p(pattern);
    qsizetype i = 0;
    const auto take = [&](QStringView token) {
        if (!p.mid(i).startsWith(token, Qt::CaseInsensitive))
            return false;
        i += token.size();
        return true;
    };
    while (i < p.size()) {
        if (take(u"ampm"))
            out += time.hour() < 12 ? locale.amText() : locale.pmText();
        else if (take(u"yyyy"))
            out += QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
        else if (take(u"dd"))
            out += twoDigits(date.day());
        else if (take(u"mm"))
            out += twoDigits(date.month());
        else if (take(u"hh"))
            out += twoDigits(hour);
        else if (take(u"h"))
            out += QString::number(hour);
        else if (take(u"nn"))
            out += twoDigits(time.minute());
        else
            out += p[i++];
    }
    return out;
}

} // namespace quorvo
