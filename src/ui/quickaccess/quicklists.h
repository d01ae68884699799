#pragma once

#include <QList>
#include <QString>
#include <cstdint>

namespace quorvo {

class ItemTable;

// One entry of a quick list, in the hot-key menu or the sidebar.
struct QuickEntry
{
    QString caption; // the first 50 characters of the item's caption
    QString hint;    // the whole caption
    std::int32_t id = 0;
    std::int32_t contentType = 0; // the image index into the item icons
};

// The three lists the hot-key menu and the sidebar show.
struct QuickLists
{
    QList<QuickEntry> lastUsed;  // latest LastUsed first, at most LastUsedCount
    QList<QuickEntry> mostUsed;  // highest TimesUsed first, at most MostUsedCount
    QList<QuickEntry> favorites; // every favorite, in storage order
};

// The lists over the whole table, whatever order or filter its views use. A count of 0 or
// less gives an empty list. Among items with equal LastUsed or TimesUsed the newest stored
// comes first. The counted lists stop after their count (or the end of the ties at the
// limit), so a large table is not walked for them.
QuickLists BuildQuickLists(const ItemTable &table, int lastUsedCount, int mostUsedCount);

} // namespace quorvo
