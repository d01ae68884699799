#pragma once

#include <QSet>
#include <QString>
#include <atomic>
#include <functional>
#include <mutex>

namespace quorvo {

// What the data check, the import and the storage conversion share: how far a run has come
// and the user's wish to stop it. A run reports each item before it starts on it, from
// whatever thread it works on; the window reads the state from the user-interface thread.
// A run stops only between items, so that every item is left whole.
class MaintenanceProgress final
{
public:
    struct State
    {
        int done = 0;
        int total = 0;
        QString item; // the item being worked on
    };

    void setTotal(int total);
    // The run is about to work on item; false when it is to stop instead.
    bool next(const QString &item);
    void cancel() { m_cancelled = true; }
    bool cancelled() const { return m_cancelled; }
    State state() const;

    // Runs before each item with the number of items started so far; where a person would
    // click Cancel at a given moment, a test cancels from here.
    std::function<void(int started)> beforeItem;

private:
    mutable std::mutex m_mutex;
    State m_state;
    std::atomic_bool m_cancelled{false};
};

// Names of content that items own, compared without regard to letter case: a file whose
// name matches a caption in another case is kept rather than risk an item's only copy. The
// user-interface thread adds the captions of items stored while a run works on the disk.
class OwnedNames final
{
public:
    void add(const QString &caption);
    bool contains(const QString &name) const;

private:
    mutable std::mutex m_mutex;
    QSet<QString> m_names;
};

} // namespace quorvo
