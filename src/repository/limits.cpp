#include "repository/limits.h"

#include "core/settingkeys.h"
#include "repository/appstate.h"
#include "repository/contentfiles.h"
#include "repository/filesize.h"
#include "repository/itemtraces.h"
#include "repository/journal.h"
#include "repository/repositoryfile.h"
#include "repository/tablepacket.h"

#include <algorithm>

namespace quorvo {

namespace {

// Suspends the display and switches the table to an order for the time of one routine,
// restoring both on every way out.
class TableScope final
{
public:
    TableScope(ItemTable &table, ItemTable::Order order) : m_table(table)
    {
        m_table.beginUpdate();
        m_table.setOrder(order);
    }
    ~TableScope()
    {
        m_table.setOrder(ItemTable::Order::Natural);
        m_table.endUpdate();
    }
    TableScope(const TableScope &) = delete;
    TableScope &operator=(const TableScope &) = delete;

private:
    ItemTable &m_table;
};

// What the data folder will occupy once the table is written: the repository file counts at
// the size the table has now, not at the size of its last save, and the journal (whose
// changes the next checkpoint folds into that file) not at all.
std::int64_t dataFolderSizeKB(const AppState &state, std::int64_t limit)
{
    const Folders &folders = state.folders;
    const QString repository = folders.SettingsFolder + QLatin1String(RepositoryFileName);
    if (!repository.startsWith(folders.DataFolder))
        return FolderSizeKB(folders.DataFolder, limit);
    const QString journal = folders.SettingsFolder + QLatin1String(JournalFileName);
    const std::int64_t saved = std::max<std::int64_t>(FileSizeKB(repository), 0) +
                               std::max<std::int64_t>(FileSizeKB(journal), 0);
    // A sum that passes the limit with the saved files taken out is over it whatever the
    // table's size, so the count may still stop early.
    const std::int64_t measured = FolderSizeKB(folders.DataFolder, limit > 0 ? limit + saved : 0);
    return measured - saved + BytesToKB(tablePacketSize(state.cdsClipboardData));
}

} // namespace

OpResult CheckLimits(AppState &state)
{
    const int maxItems = readSetting(*state.Settings, keys::LimitItems);
    const int maxKB = readSetting(*state.Settings, keys::LimitKB);
    if (maxItems <= 0 && maxKB <= 0)
        return {};

    ItemTable &table = state.cdsClipboardData;
    TableScope scope(table, ItemTable::Order::CheckLimits);
    const auto exceeded = [&] {
        // Counting against N leaves room for the item about to be added.
        if (maxItems > 0 && table.size() >= maxItems)
            return true;
        return maxKB > 0 && dataFolderSizeKB(state, maxKB) > maxKB;
    };
    for (table.First(); !table.Eof();) {
        if (!exceeded())
            break;
        while (!table.Eof() && table.current()->Protected)
            table.Next();
        if (table.Eof())
            break; // only protected items are left, and they are never removed
        const ItemRecord oldest = *table.current();
        const OpResult removed = DeleteContentFiles(state, oldest.ContentType, oldest.Caption);
        if (!removed)
            return removed;
        table.Delete(); // saved at once; the cursor moves to the next in the order
        ForgetItemTraces(state, {oldest});
    }
    return {};
}

OpResult DeleteOldItems(AppState &state)
{
    const int days = readSetting(*state.Settings, keys::OlderThanDays);
    if (days <= 0)
        return {};
    const QDate today = state.clock ? state.clock->now().date() : QDate::currentDate();
    const double cutOff = dateToDays(today.addDays(-days));

    ItemTable &table = state.cdsClipboardData;
    OpResult result;
    std::vector<int> gone;
    std::vector<ItemRecord> records;
    for (int row = 0; row < table.size(); ++row) {
        const ItemRecord &r = table.at(row);
        if (r.Protected || !(r.LastUsed < cutOff))
            continue;
        result = DeleteContentFiles(state, r.ContentType, r.Caption);
        if (!result)
            break;
        gone.push_back(row);
        records.push_back(r);
    }
    if (gone.empty())
        return result;
    // One step for all records, and one save instead of one per deletion.
    table.beginUpdate();
    const bool deleteSaves = table.afterDeleteEnabled();
    table.setAfterDeleteEnabled(false);
    table.deleteRows(std::move(gone));
    table.setAfterDeleteEnabled(deleteSaves);
    table.endUpdate();
    state.Saver.SaveChanges();
    ForgetItemTraces(state, records);
    return result;
}

} // namespace quorvo
