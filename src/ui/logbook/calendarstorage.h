#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <cstdint>
#include <vector>

namespace quorvo {

class ItemTable;
struct ItemRecord;

// An item seen as a calendar event. Every event lasts no time: it starts and finishes
// when the item was last used.
struct CalendarEvent
{
    std::int32_t ID = 0;
    QString Caption;
    QDateTime Start;
    QDateTime Finish;
    QString Location; // `CopiedFrom`
    QString Message;  // `TheContent`
    std::int32_t EventType = 0;
    std::int32_t Options = 0;    // `WithReminder`: the reminder bit or nothing
    QDateTime ReminderDate;      // invalid for no date
    std::int32_t ResourceID = 0; // `ContentType`, which picks the event's icon
};

// The scheduler storage `sdbsCalendar`: the item table read as calendar events and
// reminders. It holds no copy of the rows; it reads them where they are and passes the
// table's changes on, so the logbook and the reminders follow every post and delete.
class CalendarStorage final : public QObject
{
    Q_OBJECT

public:
    // The option bit that marks an event with a reminder; the value `WithReminder` holds.
    static constexpr std::int32_t ReminderOption = 4;

    explicit CalendarStorage(ItemTable &table, QObject *parent = nullptr);

    ItemTable &table() const { return m_table; }
    static CalendarEvent event(const ItemRecord &record);
    // The table rows of the events that start on day, by start time (ties in `ID` order).
    std::vector<int> eventsOn(const QDate &day) const;
    // A reminder that can come due: the flag set and a date on the calendar.
    static bool hasPendingReminder(const ItemRecord &record);

    // --- what the reminders change, written back through the field mapping
    // The flag goes; the date stays for the next time a reminder is set.
    void dismissReminder(std::int32_t id);
    void moveReminder(std::int32_t id, const QDateTime &when);

    // Tells every view to read the events again.
    void FullRefresh();

Q_SIGNALS:
    // Any change of the table: rows posted, added or deleted, a reload.
    void changed();

private:
    ItemTable &m_table;
};

} // namespace quorvo
