#include "ui/logbook/remindercommand.h"

#include "repository/appstate.h"
#include "ui/logbook/calendarstorage.h"

namespace quorvo {

namespace {
constexpr qint64 DefaultLeadSeconds = 10 * 60;
} // namespace

QDateTime ProposedReminderTime(const ItemRecord &item, const QDateTime &now)
{
    if (item.ReminderDate != 0) {
        const QDateTime earlier = daysToDateTime(item.ReminderDate);
        if (earlier.isValid())
            return earlier;
    }
    return now.addSecs(DefaultLeadSeconds);
}

void ToggleReminder(AppState &state, CalendarStorage &storage, std::int32_t id,
                    ReminderAsker &asker)
{
    ItemTable &table = state.cdsClipboardData;
    int row = table.rowOfId(id);
    if (row < 0)
        return;
    std::int32_t value = table.at(row).WithReminder != CalendarStorage::ReminderOption
                             ? CalendarStorage::ReminderOption
                             : 0;
    std::optional<QDateTime> when;
    if (value != 0) {
        when = asker.askReminderTime(ProposedReminderTime(table.at(row), state.clock->now()));
        // Captures handled while the dialog was open move rows, and a deletion may have
        // taken the item.
        row = table.rowOfId(id);
        if (row < 0)
            return;
        if (!when || !when->isValid())
            value = 0;
    }
    table.Edit(row, [&](ItemRecord &r) {
        if (value != 0)
            r.ReminderDate = dateTimeToDays(*when);
        r.WithReminder = value;
    });
    storage.FullRefresh();
}

} // namespace quorvo
