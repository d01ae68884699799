#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <cstdint>
#include <vector>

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

// The storage rows of a table's favorite items in storage order, kept up to date through the
// table's change signals, so that listing the favorites does not walk a large table. After
// a change of many rows at once (a load, suspended updates) they are looked for again.
class FavoriteRows final : public QObject
{
public:
    explicit FavoriteRows(const ItemTable &table);
    const std::vector<int> &rows() const;

private:
    void inserted(int row);
    void changed(int row);
    void removed(int row);

    const ItemTable &m_table;
    mutable std::vector<int> m_rows;
    mutable bool m_valid = false;
};

// The lists over the whole table, whatever order or filter its views use. A count of 0 or
// less gives an empty list. Among items with equal LastUsed or TimesUsed the newest stored
// comes first. The counted lists stop after their count (or the end of the ties at the
// limit), so a large table is not walked for them; nor for the favorites when favorites
// follows the table.
QuickLists BuildQuickLists(const ItemTable &table, int lastUsedCount, int mostUsedCount,
                           const FavoriteRows *favorites = nullptr);

// The entries of the lists whose whole caption holds text (ignoring case), each item once,
// in the order the menu shows the lists: last used, most used, favorites. Empty text: none.
QList<QuickEntry> SearchQuickLists(const QuickLists &lists, const QString &text);

// A caption as the text of a menu entry: its first line cut to at most maxLength characters
// (an ellipsis marks the cut), with "&" shown as itself rather than taken for a mnemonic.
QString MenuCaption(const QString &caption, int maxLength);
// A text as a menu entry shows it: "&" as itself rather than taken for a mnemonic.
QString MenuText(QString text);

} // namespace quorvo
