#include "ui/logbook/calendarstorage.h"

#include "repository/itemtable.h"

#include <algorithm>

namespace quorvo {

CalendarStorage::CalendarStorage(ItemTable &table, QObject *parent)
    : QObject(parent), m_table(table)
{
    setObjectName(QStringLiteral("sdbsCalendar"));
    for (const auto signal :
         {&ItemTable::rowInserted, &ItemTable::rowRemoved, &ItemTable::rowChanged})
        connect(&table, signal, this, &CalendarStorage::changed);
    connect(&table, &ItemTable::resetDone, this, &CalendarStorage::changed);
}

CalendarEvent CalendarStorage::event(const ItemRecord &r)
{
    CalendarEvent e;
    e.ID = r.ID;
    e.Caption = r.Caption;
    e.Start = daysToDateTime(r.LastUsed);
    e.Finish = e.Start;
    e.Location = r.CopiedFrom;
    e.Message = r.TheContent;
    e.EventType = r.EventType;
    e.Options = r.WithReminder;
    if (r.ReminderDate != 0)
        e.ReminderDate = daysToDateTime(r.ReminderDate);
    e.ResourceID = r.ContentType;
    return e;
}

std::vector<int> CalendarStorage::eventsOn(const QDate &day) const
{
    const double from = dateToDays(day);
    const double to = dateToDays(day.addDays(1));
    std::vector<int> rows;
    const std::vector<ItemRecord> &all = m_table.rows();
    for (int row = 0; row < int(all.size()); ++row) {
        const double at = all[size_t(row)].LastUsed;
        if (at >= from && at < to)
            rows.push_back(row);
    }
    std::stable_sort(rows.begin(), rows.end(), [&all](int a, int b) {
        const ItemRecord &x = all[size_t(a)];
        const ItemRecord &y = all[size_t(b)];
        return x.LastUsed != y.LastUsed ? x.LastUsed < y.LastUsed : x.ID < y.ID;
    });
    return rows;
}

bool CalendarStorage::hasPendingReminder(const ItemRecord &r)
{
    return r.WithReminder == ReminderOption && r.ReminderDate != 0 &&
           isCalendarDays(r.ReminderDate);
}

void CalendarStorage::dismissReminder(std::int32_t id)
{
    const int row = m_table.rowOfId(id);
    if (row >= 0)
        m_table.Edit(row, [](ItemRecord &r) { r.WithReminder = 0; });
}

void CalendarStorage::moveReminder(std::int32_t id, const QDateTime &when)
{
    const int row = m_table.rowOfId(id);
    if (row >= 0)
        m_table.Edit(row, [&when](ItemRecord &r) { r.ReminderDate = dateTimeToDays(when); });
}

void CalendarStorage::FullRefresh()
{
    Q_EMIT changed();
}

} // namespace quorvo
