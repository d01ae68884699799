#include "ui/logbook/reminderservice.h"

#include "core/clock.h"
#include "repository/itemtable.h"
#include "ui/logbook/calendarstorage.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace quorvo {

ReminderService::ReminderService(CalendarStorage &storage, const Clock &clock, QObject *parent)
    : QObject(parent), m_storage(storage), m_clock(clock)
{
    setObjectName(QStringLiteral("ReminderService"));
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &ReminderService::Rearm);
    m_changed.setSingleShot(true);
    m_changed.setInterval(0);
    connect(&m_changed, &QTimer::timeout, this, &ReminderService::Rearm);
}

void ReminderService::Start()
{
    if (m_started)
        return;
    m_started = true;
    connect(&m_storage, &CalendarStorage::changed, &m_changed, qOverload<>(&QTimer::start));
    Rearm();
}

void ReminderService::Rearm()
{
    const QDateTime nowTime = m_clock.now();
    const double now = dateTimeToDays(nowTime);
    const ItemTable &table = m_storage.table();
    std::vector<std::pair<double, std::int32_t>> due;
    std::optional<double> next;
    for (const ItemRecord &r : table.rows()) {
        if (!CalendarStorage::hasPendingReminder(r))
            continue;
        if (r.ReminderDate <= now)
            due.emplace_back(r.ReminderDate, r.ID);
        else if (!next || r.ReminderDate < *next)
            next = r.ReminderDate;
    }
    std::sort(due.begin(), due.end());

    QList<std::int32_t> shown;
    QList<std::int32_t> fresh;
    QHash<std::int32_t, double> shownFor;
    for (const auto &[date, id] : due) {
        shown.append(id);
        shownFor.insert(id, date);
        const auto before = m_shownFor.constFind(id);
        if (before == m_shownFor.cend() || *before != date)
            fresh.append(id);
    }
    // Dismissed, snoozed, cancelled and deleted reminders leave the list here.
    m_shownFor = std::move(shownFor);
    const bool listChanged = shown != m_due;
    m_due = std::move(shown);

    m_changed.stop();
    m_timer.stop();
    m_next.reset();
    if (next) {
        // The wait is real time between the two moments: day counts are local wall-clock
        // time, which a change to or from daylight saving time moves by an hour.
        m_next = daysToDateTime(*next);
        const qint64 wait = nowTime.msecsTo(*m_next);
        m_timer.start(int(std::clamp<qint64>(wait, 0, LongestWaitMs)));
    }
    if (listChanged)
        Q_EMIT dueChanged();
    if (!fresh.isEmpty())
        Q_EMIT remindersDue(fresh);
}

QString ReminderService::captionOf(std::int32_t id) const
{
    const ItemTable &table = m_storage.table();
    const int row = table.rowOfId(id);
    return row >= 0 ? table.at(row).Caption : QString();
}

// The window that asked sees its list change at once.
void ReminderService::Dismiss(std::int32_t id)
{
    m_storage.dismissReminder(id);
    Rearm();
}

void ReminderService::DismissAll()
{
    {
        // One save for all of them.
        const DeferredHooks oneSave(m_storage.table());
        for (const std::int32_t id : QList<std::int32_t>(m_due))
            m_storage.dismissReminder(id);
    }
    Rearm();
}

void ReminderService::Snooze(std::int32_t id, int minutes)
{
    m_storage.moveReminder(id, m_clock.now().addSecs(qint64(minutes) * 60));
    Rearm();
}

} // namespace quorvo
