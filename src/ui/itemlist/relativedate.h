#pragma once

#include <QDate>
#include <QString>

namespace quorvo {

// The groups of a date column grouped relative to today: the days of the current week by
// name, and beyond them weeks, months and the rest, in the past and in the future. The key
// grows with the date, so sorting by key sorts the groups by time.
namespace relativedate {

// The group of date, seen on today with weeks starting on firstDayOfWeek.
int groupKey(const QDate &date, const QDate &today, Qt::DayOfWeek firstDayOfWeek);

// The group's name, before translation ("Today", "Last Week" …). Days of the current week
// other than yesterday, today and tomorrow are named by the locale's day name.
QString groupName(int key, const QDate &today, const QLocale &locale);

// Does the group's name need translating (the day names come translated by the locale)?
bool isNamedDay(int key);

} // namespace relativedate

} // namespace quorvo
