#pragma once

#include <QDateTime>
#include <cstdint>
#include <optional>

namespace quorvo {

struct AppState;
struct ItemRecord;
class CalendarStorage;

// Who picks the reminder time: the reminder dialog, or a script in tests. nullopt when the
// user cancels.
class ReminderAsker
{
public:
    virtual ~ReminderAsker() = default;
    virtual std::optional<QDateTime> askReminderTime(const QDateTime &proposed) = 0;
};

// The time the reminder dialog starts with: the item's earlier reminder date, also when it
// has passed, else ten minutes from now.
QDateTime ProposedReminderTime(const ItemRecord &item, const QDateTime &now);

// The "Reminder" cell command on the item with that `ID`: a set reminder is cancelled at
// once (its date stays), a missing one is set through the asker. The change is posted, and
// so saved, before the storage is refreshed.
void ToggleReminder(AppState &state, CalendarStorage &storage, std::int32_t id,
                    ReminderAsker &asker);

} // namespace quorvo
