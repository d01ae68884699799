#include "ui/quickaccess/quicklists.h"

#include "repository/itemtable.h"

#include <QSet>
#include <algorithm>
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
        // The index is sorted by the key, so equal keys form one run; its end is found by
        // halving rather than by walking a run that may cover most of a large table.
        const ItemRecord &key = table.at(rows[first]);
        const size_t end = size_t(
            std::partition_point(rows.begin() + first, rows.end(),
                                 [&](int row) { return sameKey(order, key, table.at(row)); }) -
            rows.begin());
        // The index keeps ties in storage order; the newest of them is listed first.
        for (size_t k = end; k > first && entries.size() < count; --k)
            entries.append(entryOf(table.at(rows[k - 1])));
        first = end;
    }
    return entries;
}

} // namespace

FavoriteRows::FavoriteRows(const ItemTable &table) : m_table(table)
{
    connect(&table, &ItemTable::rowInserted, this, &FavoriteRows::inserted);
    connect(&table, &ItemTable::rowChanged, this, &FavoriteRows::changed);
    connect(&table, &ItemTable::rowRemoved, this, &FavoriteRows::removed);
    const auto forget = [this] { m_valid = false; };
    connect(&table, &ItemTable::aboutToReset, this, forget);
    connect(&table, &ItemTable::resetDone, this, forget);
}

const std::vector<int> &FavoriteRows::rows() const
{
    if (!m_valid) {
        m_rows.clear();
        for (int row = 0; row < m_table.size(); ++row) {
            if (m_table.at(row).Favorite)
                m_rows.push_back(row);
        }
        m_valid = true;
    }
    return m_rows;
}

void FavoriteRows::inserted(int row)
{
    if (!m_valid)
        return;
    auto pos = std::lower_bound(m_rows.begin(), m_rows.end(), row);
    for (auto it = pos; it != m_rows.end(); ++it)
        ++*it;
    if (m_table.at(row).Favorite)
        m_rows.insert(pos, row);
}

void FavoriteRows::changed(int row)
{
    if (!m_valid)
        return;
    const auto pos = std::lower_bound(m_rows.begin(), m_rows.end(), row);
    const bool listed = pos != m_rows.end() && *pos == row;
    if (m_table.at(row).Favorite && !listed)
        m_rows.insert(pos, row);
    else if (!m_table.at(row).Favorite && listed)
        m_rows.erase(pos);
}

void FavoriteRows::removed(int row)
{
    if (!m_valid)
        return;
    auto pos = std::lower_bound(m_rows.begin(), m_rows.end(), row);
    if (pos != m_rows.end() && *pos == row)
        pos = m_rows.erase(pos);
    for (auto it = pos; it != m_rows.end(); ++it)
        --*it;
}

QuickLists BuildQuickLists(const ItemTable &table, int lastUsedCount, int mostUsedCount,
                           const FavoriteRows *favorites)
{
    QuickLists lists;
    lists.lastUsed = counted(table, ItemTable::Order::LastUsed, lastUsedCount);
    lists.mostUsed = counted(table, ItemTable::Order::MostUsed, mostUsedCount);
    if (favorites) {
        for (const int row : favorites->rows())
            lists.favorites.append(entryOf(table.at(row)));
        return lists;
    }
    for (const ItemRecord &item : table.rows()) {
        if (item.Favorite)
            lists.favorites.append(entryOf(item));
    }
    return lists;
}

QList<QuickEntry> SearchQuickLists(const QuickLists &lists, const QString &text)
{
    QList<QuickEntry> hits;
    const QString wanted = text.trimmed();
    if (wanted.isEmpty())
        return hits;
    QSet<std::int32_t> seen;
    for (const QList<QuickEntry> *list : {&lists.lastUsed, &lists.mostUsed, &lists.favorites}) {
        for (const QuickEntry &entry : *list) {
            if (!seen.contains(entry.id) && entry.hint.contains(wanted, Qt::CaseInsensitive)) {
                seen.insert(entry.id);
                hits.append(entry);
            }
        }
    }
    return hits;
}

QString MenuCaption(const QString &caption, int maxLength)
{
    QString text = caption.section(u'\n', 0, 0).trimmed();
    if (text.size() > maxLength) {
        text.truncate(std::max(maxLength - 1, 0));
        // A cut between the halves of a surrogate pair would leave half a character.
        if (!text.isEmpty() && text.back().isHighSurrogate())
            text.chop(1);
        text += QChar(0x2026);
    }
    return MenuText(text);
}

QString MenuText(QString text)
{
    return text.replace(u'&', QStringLiteral("&&"));
}

} // namespace quorvo
