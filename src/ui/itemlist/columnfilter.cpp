#include "ui/itemlist/columnfilter.h"

#include "repository/appstate.h"
#include "ui/itemlist/itemcolumn.h"
#include "ui/itemlist/itemmodel.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace quorvo {

namespace {

// The relative ranges a date column offers; those in the future are left out, since no
// item is used in the future.
const LibraryText DateRanges[] = {
    LibraryText::RangeYesterday,  LibraryText::RangeToday,      LibraryText::RangeLast7Days,
    LibraryText::RangeLastWeek,   LibraryText::RangeLast14Days, LibraryText::RangeLastTwoWeeks,
    LibraryText::RangeLast30Days, LibraryText::RangeLastMonth,  LibraryText::RangeLastYear,
    LibraryText::RangePast,       LibraryText::RangeThisWeek,   LibraryText::RangeThisMonth,
    LibraryText::RangeThisYear,
};

QDate dayOf(double days)
{
    return std::isfinite(days) ? QDate(1899, 12, 30).addDays(qint64(std::floor(days))) : QDate();
}

double dateValue(int column, const ItemRecord &r)
{
    return column == colLastUsed ? r.LastUsed : r.ReminderDate;
}

QDate weekStart(const QDate &date, Qt::DayOfWeek first)
{
    return date.addDays(-((date.dayOfWeek() - int(first) + 7) % 7));
}

// Day ranges as [from, to], both included. "Last n days" are the n days that end today.
bool inRange(const QDate &d, LibraryText range, const QDate &today, Qt::DayOfWeek first)
{
    const QDate week = weekStart(today, first);
    const QDate month(today.year(), today.month(), 1);
    const auto between = [&d](const QDate &from, const QDate &to) { return d >= from && d <= to; };
    switch (range) {
    case LibraryText::RangeYesterday:
        return d == today.addDays(-1);
    case LibraryText::RangeToday:
        return d == today;
    case LibraryText::RangeLast7Days:
        return between(today.addDays(-6), today);
    case LibraryText::RangeLast14Days:
        return between(today.addDays(-13), today);
    case LibraryText::RangeLast30Days:
        return between(today.addDays(-29), today);
    case LibraryText::RangeLastWeek:
        return between(week.addDays(-7), week.addDays(-1));
    case LibraryText::RangeLastTwoWeeks:
        return between(week.addDays(-14), week.addDays(-1));
    case LibraryText::RangeThisWeek:
        return between(week, week.addDays(6));
    case LibraryText::RangeLastMonth:
        return between(month.addMonths(-1), month.addDays(-1));
    case LibraryText::RangeThisMonth:
        return between(month, month.addMonths(1).addDays(-1));
    case LibraryText::RangeLastYear:
        return d.year() == today.year() - 1;
    case LibraryText::RangeThisYear:
        return d.year() == today.year();
    case LibraryText::RangePast:
        return d < today;
    default:
        break;
    }
    return false;
}

QString textOf(int column, int row, const ItemModel &model)
{
    if (isDateColumn(column)) {
        const QDate d = dayOf(dateValue(column, model.table().at(row)));
        return d.isValid() && dateValue(column, model.table().at(row)) != 0
                   ? d.toString(Qt::ISODate)
                   : QString();
    }
    return model.displayText(row, column);
}

} // namespace

bool ColumnCondition::accepts(int column, int row, const ItemModel &model, const QDate &today,
                              Qt::DayOfWeek firstDayOfWeek) const
{
    if (isDateColumn(column) && kind == Kind::DateRange) {
        const double days = dateValue(column, model.table().at(row));
        return days != 0 && inRange(dayOf(days), range, today, firstDayOfWeek);
    }
    const QString text = textOf(column, row, model);
    switch (kind) {
    case Kind::Blanks:
        return text.isEmpty();
    case Kind::NonBlanks:
        return !text.isEmpty();
    case Kind::Value:
        return text == value;
    case Kind::DateRange:
        break;
    }
    return false;
}

QList<ColumnFilterEntry> columnFilterEntries(int column, const ItemModel &model,
                                             const LibraryTexts &texts, int maxValues)
{
    using Kind = ColumnCondition::Kind;
    QList<ColumnFilterEntry> entries{
        {texts.text(LibraryText::FilterAll), std::nullopt},
        {texts.text(LibraryText::FilterBlanks), ColumnCondition{Kind::Blanks, {}, {}}},
        {texts.text(LibraryText::FilterNonBlanks), ColumnCondition{Kind::NonBlanks, {}, {}}},
    };
    if (isDateColumn(column)) {
        for (const LibraryText range : DateRanges)
            entries.append({texts.text(range), ColumnCondition{Kind::DateRange, {}, range}});
    }
    QSet<QString> seen;
    QStringList values;
    for (int row = 0; row < model.table().size(); ++row) {
        const QString text = textOf(column, row, model);
        if (!text.isEmpty() && !seen.contains(text)) {
            seen.insert(text);
            values.append(text);
        }
    }
    if (isDateColumn(column))
        std::sort(values.begin(), values.end(), std::greater<>()); // the newest day first
    else
        std::sort(values.begin(), values.end(), [](const QString &a, const QString &b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
    for (const QString &v : values.mid(0, maxValues)) {
        const QString shown =
            isDateColumn(column) ? model.dayText(QDate::fromString(v, Qt::ISODate)) : v;
        entries.append({shown, ColumnCondition{Kind::Value, v, {}}});
    }
    return entries;
}

} // namespace quorvo
