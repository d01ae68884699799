#include "ui/quickaccess/quicklists.h"

#include "repository/itemtable.h"

#include <cmath>

namespace quorvo {

namespace {

constexpr int QuickCaptionLength = 50;

QuickEntry entryOf(const ItemRecord &item)
{
    return QuickEntry{item.Caption.left(QuickCaptionLength), item.Caption, item.ID,
                      item.ContentType};
}

bool sameKey(ItemTable::Order order, const ItemRecord &a, const ItemRecord &b)
{
    if (order == ItemTable::Order::MostUsed)
        return a.TimesUsed == b.TimesUsed;
    return a.LastUsed == b.LastUsed || (std::isnan(a.LastUsed) && std::isnan(b.LastUsed));
}

QList<QuickEntry> counted(const ItemTable &table, ItemTable::Order order, int count)
{
    QList<QuickEntry> entries;
    if (count <= 0)
        return entries;
    const std::vector<int> &rows = table.indexRows(order);
    size_t first = 0;
    while (first < rows.size() && entries.size() < count) {
        size_t end = first + 1;
        while (end < rows.size() && sameKey(order, table.at(rows[first]), table.at(rows[end])))
            ++end;
        // The index keeps ties in storage order; the newest of them is listed first.
        for (size_t k = end; k > first && entries.size() < count; --k)
            entries.append(entryOf(table.at(rows[k - 1])));
        first = end;
    }
    return entries;
}

} // namespace

QuickLists BuildQuickLists(const ItemTable &table, int lastUsedCount, int mostUsedCount)
{
    QuickLists lists;
    lists.lastUsed = counted(table, ItemTable::Order::LastUsed, lastUsedCount);
    lists.mostUsed = counted(table, ItemTable::Order::MostUsed, mostUsedCount);
    for (const ItemRecord &item : table.rows()) {
        if (item.Favorite)
            lists.favorites.append(entryOf(item));
    }
    return lists;
}

} // namespace quorvo
