#include "repository/itemrecord.h"

#include <array>
#include <cmath>

namespace quorvo {

namespace {

const QDate &dayZero()
{
    static const QDate zero(1899, 12, 30);
    return zero;
}

constexpr double MSecsPerDay = 86400000.0;
// 0100-01-01 and the day after 9999-12-31; before day zero the fraction runs forward, so the
// whole of the first day lies above its negative day count minus one.
constexpr double FirstCalendarDay = -657434.0;
constexpr double EndOfCalendar = 2958466.0;

} // namespace

std::span<const FieldDef> designedFields()
{
    static const std::array<FieldDef, FieldCount> fields{{
        {QStringLiteral("ID"), FieldType::AutoInc, 0},
        {QStringLiteral("Caption"), FieldType::WideString, CaptionWidth},
        {QStringLiteral("TheContent"), FieldType::WideMemo, 0},
        {QStringLiteral("LastUsed"), FieldType::DateTime, 0},
        {QStringLiteral("CopiedFrom"), FieldType::WideString, CopiedFromWidth},
        {QStringLiteral("Group"), FieldType::WideString, GroupWidth},
        {QStringLiteral("ContentType"), FieldType::Integer, 0},
        {QStringLiteral("Protected"), FieldType::Boolean, 0},
        {QStringLiteral("Favorite"), FieldType::Boolean, 0},
        {QStringLiteral("TimesUsed"), FieldType::LargeInt, 0},
        {QStringLiteral("ApplicationName"), FieldType::WideString, ApplicationNameWidth},
        {QStringLiteral("ReminderDate"), FieldType::DateTime, 0},
        {QStringLiteral("ItemSize"), FieldType::Float, 0},
        {QStringLiteral("WithReminder"), FieldType::Integer, 0},
        {QStringLiteral("EventType"), FieldType::Integer, 0},
    }};
    return fields;
}

QString cutToWidth(const QString &text, int width)
{
    if (text.size() <= width)
        return text;
    qsizetype n = width;
    // Half a surrogate pair is not a character any reader can show.
    if (n > 0 && text.at(n - 1).isHighSurrogate())
        --n;
    return text.left(n);
}

void cutToWidths(ItemRecord &record)
{
    if (record.Caption.size() > CaptionWidth)
        record.Caption = cutToWidth(record.Caption, CaptionWidth);
    if (record.CopiedFrom.size() > CopiedFromWidth)
        record.CopiedFrom = cutToWidth(record.CopiedFrom, CopiedFromWidth);
    if (record.Group.size() > GroupWidth)
        record.Group = cutToWidth(record.Group, GroupWidth);
    if (record.ApplicationName.size() > ApplicationNameWidth)
        record.ApplicationName = cutToWidth(record.ApplicationName, ApplicationNameWidth);
}

double dateTimeToDays(const QDateTime &dateTime)
{
    const QDateTime local = dateTime.toLocalTime();
    const double days = static_cast<double>(dayZero().daysTo(local.date()));
    const double fraction = local.time().msecsSinceStartOfDay() / MSecsPerDay;
    // Before day zero the integer part counts back and the fraction still runs forward.
    return days >= 0 ? days + fraction : days - fraction;
}

bool isCalendarDays(double days)
{
    // NaN fails both comparisons.
    return days > FirstCalendarDay - 1 && days < EndOfCalendar;
}

QDateTime daysToDateTime(double days)
{
    if (!isCalendarDays(days))
        return {};
    const double whole = std::trunc(days);
    auto msecs = static_cast<qint64>(std::llround(std::fabs(days - whole) * MSecsPerDay));
    auto dayCount = static_cast<qint64>(whole);
    if (msecs >= static_cast<qint64>(MSecsPerDay)) {
        msecs -= static_cast<qint64>(MSecsPerDay);
        dayCount += days >= 0 ? 1 : -1;
    }
    return QDateTime(dayZero().addDays(dayCount),
                     QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs)));
}

double dateToDays(const QDate &date)
{
    return static_cast<double>(dayZero().daysTo(date));
}

} // namespace quorvo
