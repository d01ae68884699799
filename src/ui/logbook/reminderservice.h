#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <optional>

namespace quorvo {

class CalendarStorage;
class Clock;

// The reminders of the items: one timer set to the next due `ReminderDate`, never a round
// over the items at intervals. The reminders due now are "shown" until the user dismisses
// them (the flag goes, the date stays) or snoozes them (a new date); each comes due once
// for its date, however often the timer is set again.
class ReminderService final : public QObject
{
    Q_OBJECT

public:
    // Qt timers hold about 24 days at most; a later reminder is reached in waits of a day,
    // each of which only sets the timer again.
    static constexpr qint64 LongestWaitMs = 24LL * 60 * 60 * 1000;
    // The choices of the snooze button, in minutes.
    static constexpr int SnoozeMinutes[] = {5, 10, 15, 30, 60};

    ReminderService(CalendarStorage &storage, const Clock &clock, QObject *parent = nullptr);

    // Shows what came due while the program was not running and sets the timer; from here
    // on the service follows the table's changes.
    void Start();
    // Looks at the reminders again: shows those that have come due and sets the timer to
    // the next one. Run by the timer, after changes of the table, and when the wall clock
    // jumped (set by hand, or after the machine woke from sleep).
    void Rearm();

    // The reminders shown now, earliest first.
    const QList<std::int32_t> &dueReminders() const { return m_due; }
    // When the next reminder that is not shown yet comes due; nothing when none is set.
    std::optional<QDateTime> nextDue() const { return m_next; }
    // The timer's wait in milliseconds, -1 when it is not running.
    int armedInterval() const { return m_timer.isActive() ? m_timer.interval() : -1; }

    // The caption of the item a reminder belongs to.
    QString captionOf(std::int32_t id) const;

    void Dismiss(std::int32_t id);
    void DismissAll();
    void Snooze(std::int32_t id, int minutes);

Q_SIGNALS:
    // These reminders have just come due, earliest first.
    void remindersDue(const QList<std::int32_t> &ids);
    // The list of the reminders shown has changed.
    void dueChanged();

private:
    CalendarStorage &m_storage;
    const Clock &m_clock;
    QTimer m_timer;
    // Changes of the table come one row at a time (a flag set on thousands of rows); they
    // are looked at once, when the event loop is next free.
    QTimer m_changed;
    bool m_started = false;
    // The reminders shown, each with the date it came due for.
    QHash<std::int32_t, double> m_shownFor;
    QList<std::int32_t> m_due;
    std::optional<QDateTime> m_next;
};

} // namespace quorvo
