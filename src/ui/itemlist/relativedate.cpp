#include "ui/itemlist/relativedate.h"

#include <QLocale>

namespace quorvo::relativedate {

namespace {

// Keys of the groups outside the current week; those inside it are DayBase + days from today.
enum : int {
    Older = 0,
    LastMonth = 10,
    EarlierThisMonth = 20,
    ThreeWeeksAgo = 30,
    TwoWeeksAgo = 40,
    LastWeek = 50,
    DayBase = 100,
    NextWeek = 150,
    TwoWeeksAway = 160,
    ThreeWeeksAway = 170,
    LaterThisMonth = 180,
    NextMonth = 190,
    BeyondNextMonth = 200,
};

QDate weekStart(const QDate &date, Qt::DayOfWeek first)
{
    return date.addDays(-((date.dayOfWeek() - int(first) + 7) % 7));
}

int monthIndex(const QDate &date)
{
    return date.year() * 12 + date.month() - 1;
}

} // namespace

int groupKey(const QDate &date, const QDate &today, Qt::DayOfWeek firstDayOfWeek)
{
    if (!date.isValid())
        return Older;
    const qint64 days = today.daysTo(date);
    const qint64 weeks =
        weekStart(today, firstDayOfWeek).daysTo(weekStart(date, firstDayOfWeek)) / 7;
    if (weeks == 0 || (days >= -1 && days <= 1))
        return DayBase + int(days);
    const int months = monthIndex(date) - monthIndex(today);
    if (days < 0) {
        if (weeks == -1)
            return LastWeek;
        if (weeks == -2)
            return TwoWeeksAgo;
        if (weeks == -3)
            return ThreeWeeksAgo;
        if (months == 0)
            return EarlierThisMonth;
        return months == -1 ? LastMonth : Older;
    }
    if (weeks == 1)
        return NextWeek;
    if (weeks == 2)
        return TwoWeeksAway;
    if (weeks == 3)
        return ThreeWeeksAway;
    if (months == 0)
        return LaterThisMonth;
    return months == 1 ? NextMonth : BeyondNextMonth;
}

bool isNamedDay(int key)
{
    return key >= DayBase - 6 && key <= DayBase + 6 && key != DayBase - 1 && key != DayBase &&
           key != DayBase + 1;
}

QString groupName(int key, const QDate &today, const QLocale &locale)
{
    switch (key) {
    case Older:
        return QStringLiteral("Older");
    case LastMonth:
        return QStringLiteral("Last Month");
    case EarlierThisMonth:
        return QStringLiteral("Earlier this Month");
    case ThreeWeeksAgo:
        return QStringLiteral("Three Weeks Ago");
    case TwoWeeksAgo:
        return QStringLiteral("Two Weeks Ago");
    case LastWeek:
        return QStringLiteral("Last Week");
    case DayBase - 1:
        return QStringLiteral("Yesterday");
    case DayBase:
        return QStringLiteral("Today");
    case DayBase + 1:
        return QStringLiteral("Tomorrow");
    case NextWeek:
        return QStringLiteral("Next Week");
    case TwoWeeksAway:
        return QStringLiteral("Two Weeks Away");
    case ThreeWeeksAway:
        return QStringLiteral("Three Weeks Away");
    case LaterThisMonth:
        return QStringLiteral("Later this Month");
    case NextMonth:
        return QStringLiteral("Next Month");
    case BeyondNextMonth:
        return QStringLiteral("Beyond Next Month");
    default:
        break;
    }
    return locale.dayName(today.addDays(key - DayBase).dayOfWeek());
}

} // namespace quorvo::relativedate
