#include "repository/maintenance.h"

namespace quorvo {

void MaintenanceProgress::setTotal(int total)
{
    const std::lock_guard lock(m_mutex);
    m_state.total = total;
}

bool MaintenanceProgress::next(const QString &item)
{
    int started = 0;
    {
        const std::lock_guard lock(m_mutex);
        started = m_state.done;
    }
    if (beforeItem)
        beforeItem(started);
    if (m_cancelled)
        return false;
    const std::lock_guard lock(m_mutex);
    ++m_state.done;
    m_state.item = item;
    return true;
}

MaintenanceProgress::State MaintenanceProgress::state() const
{
    const std::lock_guard lock(m_mutex);
    return m_state;
}

void OwnedNames::add(const QString &caption)
{
    const std::lock_guard lock(m_mutex);
    m_names.insert(caption.toCaseFolded());
}

bool OwnedNames::contains(const QString &name) const
{
    const std::lock_guard lock(m_mutex);
    return m_names.contains(name.toCaseFolded());
}

} // namespace quorvo
