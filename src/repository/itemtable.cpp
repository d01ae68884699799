#include "repository/itemtable.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

namespace quorvo {

namespace {

// A strict order over doubles that a damaged file cannot break: NaN sorts first.
bool lessDays(double a, double b)
{
    if (std::isnan(a))
        return !std::isnan(b);
    if (std::isnan(b))
        return false;
    return a < b;
}

// Key order of an index, ties in storage order, so that a plain sort is stable.
bool before(ItemTable::Order order, const ItemRecord &a, int rowA, const ItemRecord &b, int rowB)
{
    switch (order) {
    case ItemTable::Order::CheckLimits:
        if (lessDays(a.LastUsed, b.LastUsed))
            return true;
        if (lessDays(b.LastUsed, a.LastUsed))
            return false;
        break;
    case ItemTable::Order::LastUsed:
        if (lessDays(b.LastUsed, a.LastUsed))
            return true;
        if (lessDays(a.LastUsed, b.LastUsed))
            return false;
        break;
    case ItemTable::Order::MostUsed:
        if (b.TimesUsed < a.TimesUsed)
            return true;
        if (a.TimesUsed < b.TimesUsed)
            return false;
        break;
    case ItemTable::Order::Natural:
        break;
    }
    return rowA < rowB;
}

// Any seed but 0 lets Qt hash with the processor's AES instructions where it has them,
// several times as fast as its portable hash over a copy of megabytes. The hash never
// leaves the process, so a fixed seed changes nothing stored.
size_t contentHash(const QString &content)
{
    return qHash(content, size_t(0x9E3779B97F4A7C15u));
}

const ItemTable::Order IndexOrders[3] = {ItemTable::Order::CheckLimits, ItemTable::Order::LastUsed,
                                         ItemTable::Order::MostUsed};

} // namespace

ItemTable::ItemTable(Layout layout, QObject *parent)
    : QObject(parent), m_hasFields(layout == Layout::Designed)
{}

void ItemTable::CreateDataSet()
{
    takeData({}, 1);
}

void ItemTable::takeData(std::vector<ItemRecord> rows, std::int32_t nextId)
{
    beforeBulkChange();
    m_rows = std::move(rows);
    m_nextId = nextId;
    ensureFreshIds();
    m_hasFields = true;
    invalidateAfterRemoval();
    for (Index &i : m_indexes)
        i.valid = false;
    m_contentIndexValid = false;
    m_contentIndex.clear();
    m_changed.clear();
    m_deleted.clear();
    afterBulkChange();
    First();
}

// New items must never get an `ID` a row holds, and the counter must never run past the
// field's largest value into negative numbers.
void ItemTable::ensureFreshIds()
{
    qint64 next = std::max<qint64>(m_nextId, 1);
    for (const ItemRecord &r : m_rows)
        next = std::max<qint64>(next, qint64(r.ID) + 1);
    if (next < std::numeric_limits<std::int32_t>::max()) {
        m_nextId = std::int32_t(next);
        return;
    }
    std::int32_t id = 0;
    for (ItemRecord &r : m_rows)
        r.ID = ++id;
    m_nextId = id + 1;
}

ItemTable::Changes ItemTable::takeChanges()
{
    Changes c;
    c.changed.assign(m_changed.cbegin(), m_changed.cend());
    c.deleted.assign(m_deleted.cbegin(), m_deleted.cend());
    m_changed.clear();
    m_deleted.clear();
    return c;
}

void ItemTable::restoreChanges(const Changes &changes)
{
    for (const std::int32_t id : changes.changed)
        m_changed.insert(id);
    for (const std::int32_t id : changes.deleted)
        m_deleted.insert(id);
}

// ---------------------------------------------------------------- lookup

int ItemTable::rowOfId(std::int32_t id) const
{
    if (!m_idToRowValid) {
        m_idToRow.clear();
        m_idToRow.reserve(size());
        for (int row = 0; row < size(); ++row) {
            const std::int32_t id = m_rows[static_cast<size_t>(row)].ID;
            if (!m_idToRow.contains(id)) // the first of two equal IDs wins, as a walk finds it
                m_idToRow.insert(id, row);
        }
        m_idToRowValid = true;
    }
    return m_idToRow.value(id, -1);
}

int ItemTable::findContent(const QString &content) const
{
    if (!m_contentIndexValid) {
        m_contentIndex.clear();
        m_contentIndex.reserve(size());
        for (int row = 0; row < size(); ++row)
            addToContentIndex(row);
        m_contentIndexValid = true;
    }
    int best = -1;
    const size_t h = contentHash(content);
    for (auto it = m_contentIndex.constFind(h); it != m_contentIndex.cend() && it.key() == h;
         ++it) {
        const int row = rowOfId(it.value());
        if (row >= 0 && (best < 0 || row < best) && at(row).TheContent == content)
            best = row;
    }
    return best;
}

void ItemTable::addToContentIndex(int row) const
{
    const ItemRecord &r = at(row);
    m_contentIndex.insert(contentHash(r.TheContent), r.ID);
}

void ItemTable::removeFromContentIndex(int row)
{
    if (m_contentIndexValid)
        m_contentIndex.remove(contentHash(at(row).TheContent), at(row).ID);
}

// ---------------------------------------------------------------- changes

std::int32_t ItemTable::Append(ItemRecord record)
{
    if (m_nextId == std::numeric_limits<std::int32_t>::max()) {
        // Two thousand million items later: renumber rather than wrap.
        beforeBulkChange();
        ensureFreshIds();
        invalidateAfterRemoval();
        m_contentIndexValid = false;
        m_contentIndex.clear();
        afterBulkChange();
    }
    record.ID = m_nextId++;
    cutToWidths(record);
    const int row = size();
    if (rowSignalsLive())
        Q_EMIT rowAboutToBeInserted(row);
    else
        noteSuspendedChange();
    m_rows.push_back(std::move(record));
    for (const Order o : IndexOrders) {
        Index &i = index(o);
        if (!i.valid)
            continue;
        const auto pos = std::lower_bound(i.rows.begin(), i.rows.end(), row, [&](int a, int b) {
            return before(o, at(a), a, at(b), b);
        });
        i.rows.insert(pos, row);
    }
    m_filteredValid = false;
    if (m_idToRowValid && !m_idToRow.contains(m_rows.back().ID))
        m_idToRow.insert(m_rows.back().ID, row);
    if (m_contentIndexValid)
        addToContentIndex(row);
    const std::int32_t id = m_rows.back().ID;
    m_changed.insert(id);
    if (rowSignalsLive())
        Q_EMIT rowInserted(row);
    positionOn(row);
    runAfterPost();
    return id;
}

void ItemTable::Edit(int row, const std::function<void(ItemRecord &)> &change)
{
    if (row < 0 || row >= size())
        return;
    ItemRecord updated = at(row);
    change(updated);
    updated.ID = at(row).ID;
    cutToWidths(updated);
    const int cursorRow = currentRow();
    if (!rowSignalsLive())
        noteSuspendedChange();
    ItemRecord &old = m_rows[static_cast<size_t>(row)];
    if (old.LastUsed != updated.LastUsed) {
        index(Order::CheckLimits).valid = false;
        index(Order::LastUsed).valid = false;
    }
    if (old.TimesUsed != updated.TimesUsed)
        index(Order::MostUsed).valid = false;
    const bool contentChanged = old.TheContent != updated.TheContent;
    if (contentChanged)
        removeFromContentIndex(row);
    old = std::move(updated);
    m_changed.insert(old.ID);
    if (contentChanged && m_contentIndexValid)
        addToContentIndex(row);
    m_filteredValid = false;
    if (rowSignalsLive())
        Q_EMIT rowChanged(row);
    if (cursorRow >= 0)
        positionOn(cursorRow);
    runAfterPost();
}

void ItemTable::Delete()
{
    const int row = currentRow();
    if (row >= 0)
        deleteRow(row);
}

void ItemTable::deleteRow(int row)
{
    if (row < 0 || row >= size())
        return;
    const int cursorRow = currentRow();
    const int cursorPos = m_pos;
    if (rowSignalsLive())
        Q_EMIT rowAboutToBeRemoved(row);
    else
        noteSuspendedChange();
    removeFromContentIndex(row);
    removeFromIndexes(row);
    m_deleted.insert(at(row).ID);
    m_rows.erase(m_rows.begin() + row);
    invalidateAfterRemoval();
    if (rowSignalsLive())
        Q_EMIT rowRemoved(row);

    if (cursorRow == row) {
        // The next row in the current order has moved up into the cursor's position.
        const int n = sequenceSize();
        if (n == 0) {
            m_pos = -1;
            m_eof = m_bof = true;
        } else if (cursorPos < n) {
            m_pos = cursorPos;
            m_eof = false;
        } else {
            m_pos = n - 1;
            m_eof = true;
        }
    } else if (cursorRow >= 0) {
        positionOn(cursorRow > row ? cursorRow - 1 : cursorRow);
    }
    runAfterDelete();
}

void ItemTable::deleteRows(std::vector<int> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::erase_if(rows, [this](int r) { return r < 0 || r >= size(); });
    if (rows.empty())
        return;
    const int cursorRow = currentRow();
    beforeBulkChange();
    std::vector<bool> gone(m_rows.size(), false);
    for (const int r : rows) {
        gone[static_cast<size_t>(r)] = true;
        m_deleted.insert(at(r).ID);
    }
    int newCursorRow = -1;
    size_t out = 0;
    for (size_t in = 0; in < m_rows.size(); ++in) {
        if (gone[in])
            continue;
        if (static_cast<int>(in) == cursorRow)
            newCursorRow = static_cast<int>(out);
        if (out != in)
            m_rows[out] = std::move(m_rows[in]);
        ++out;
    }
    m_rows.resize(out);
    for (Index &i : m_indexes)
        i.valid = false;
    m_contentIndexValid = false;
    m_contentIndex.clear();
    invalidateAfterRemoval();
    afterBulkChange();
    if (newCursorRow >= 0)
        positionOn(newCursorRow);
    else
        First();
    runAfterDelete();
}

void ItemTable::removeFromIndexes(int row)
{
    for (Index &i : m_indexes) {
        if (!i.valid)
            continue;
        const auto it = std::find(i.rows.begin(), i.rows.end(), row);
        if (it != i.rows.end())
            i.rows.erase(it);
        for (int &r : i.rows) {
            if (r > row)
                --r;
        }
    }
}

void ItemTable::invalidateAfterRemoval()
{
    m_idToRowValid = false;
    m_idToRow.clear();
    m_filteredValid = false;
}

void ItemTable::runAfterPost()
{
    if (!m_afterPostEnabled || !m_afterPost)
        return;
    if (m_deferDepth > 0)
        m_postPending = true;
    else
        m_afterPost();
}

void ItemTable::runAfterDelete()
{
    if (!m_afterDeleteEnabled || !m_afterDelete)
        return;
    if (m_deferDepth > 0)
        m_deletePending = true;
    else
        m_afterDelete();
}

void ItemTable::endDeferredHooks()
{
    if (m_deferDepth == 0 || --m_deferDepth > 0)
        return;
    if (std::exchange(m_postPending, false) && m_afterPost)
        m_afterPost();
    if (std::exchange(m_deletePending, false) && m_afterDelete)
        m_afterDelete();
}

// ---------------------------------------------------------------- cursor

void ItemTable::First()
{
    const int n = sequenceSize();
    m_pos = n > 0 ? 0 : -1;
    m_bof = true;
    m_eof = n == 0;
}

void ItemTable::Last()
{
    const int n = sequenceSize();
    m_pos = n - 1;
    m_eof = true;
    m_bof = n == 0;
}

void ItemTable::Next()
{
    if (m_pos >= 0 && m_pos + 1 < sequenceSize()) {
        ++m_pos;
        m_bof = false;
        m_eof = false;
    } else {
        m_eof = true;
    }
}

void ItemTable::Prior()
{
    if (m_pos > 0) {
        --m_pos;
        m_bof = false;
        m_eof = false;
    } else {
        m_bof = true;
    }
}

int ItemTable::currentRow() const
{
    if (m_pos < 0 || m_pos >= sequenceSize())
        return -1;
    return sequenceRow(m_pos);
}

const ItemRecord *ItemTable::current() const
{
    const int row = currentRow();
    return row >= 0 ? &at(row) : nullptr;
}

bool ItemTable::Locate(std::int32_t id)
{
    return setCurrentRow(rowOfId(id));
}

bool ItemTable::setCurrentRow(int row)
{
    if (row < 0 || row >= size())
        return false;
    const int pos = sequencePosition(row);
    if (pos < 0)
        return false;
    m_pos = pos;
    m_eof = m_bof = false;
    return true;
}

void ItemTable::positionOn(int row)
{
    if (!setCurrentRow(row))
        First();
}

int ItemTable::RecordCount() const
{
    return sequenceSize();
}

// ---------------------------------------------------------------- orders and filter

bool ItemTable::setIndexName(const QString &name)
{
    if (name.isEmpty())
        setOrder(Order::Natural);
    else if (name == QLatin1String("checklimits"))
        setOrder(Order::CheckLimits);
    else if (name == QLatin1String("lastused"))
        setOrder(Order::LastUsed);
    else if (name == QLatin1String("mostused"))
        setOrder(Order::MostUsed);
    else
        return false;
    return true;
}

QString ItemTable::indexName() const
{
    switch (m_order) {
    case Order::CheckLimits:
        return QStringLiteral("checklimits");
    case Order::LastUsed:
        return QStringLiteral("lastused");
    case Order::MostUsed:
        return QStringLiteral("mostused");
    case Order::Natural:
        break;
    }
    return {};
}

void ItemTable::setOrder(Order order)
{
    const int row = currentRow();
    m_order = order;
    m_filteredValid = false;
    positionOn(row);
}

const std::vector<int> &ItemTable::indexRows(Order order) const
{
    if (order == Order::Natural) {
        // The natural order as a permutation, for callers that want one shape for all orders.
        m_natural.resize(m_rows.size());
        std::iota(m_natural.begin(), m_natural.end(), 0);
        return m_natural;
    }
    Index &i = index(order);
    if (!i.valid)
        buildIndex(order);
    return i.rows;
}

void ItemTable::setFilter(std::function<bool(const ItemRecord &)> filter)
{
    m_filter = std::move(filter);
    m_filteredValid = false;
    First();
}

ItemTable::Index &ItemTable::index(Order order) const
{
    return m_indexes[static_cast<int>(order) - 1];
}

void ItemTable::buildIndex(Order order) const
{
    Index &i = index(order);
    i.rows.resize(m_rows.size());
    std::iota(i.rows.begin(), i.rows.end(), 0);
    std::sort(i.rows.begin(), i.rows.end(),
              [&](int a, int b) { return before(order, at(a), a, at(b), b); });
    i.valid = true;
}

const std::vector<int> *ItemTable::sequence() const
{
    if (m_filter) {
        if (!m_filteredValid) {
            m_filtered.clear();
            if (m_order == Order::Natural) {
                for (int row = 0; row < size(); ++row) {
                    if (m_filter(at(row)))
                        m_filtered.push_back(row);
                }
            } else {
                for (const int row : indexRows(m_order)) {
                    if (m_filter(at(row)))
                        m_filtered.push_back(row);
                }
            }
            m_filteredValid = true;
        }
        return &m_filtered;
    }
    if (m_order != Order::Natural)
        return &indexRows(m_order);
    return nullptr;
}

int ItemTable::sequenceSize() const
{
    const std::vector<int> *seq = sequence();
    return seq ? static_cast<int>(seq->size()) : size();
}

int ItemTable::sequenceRow(int pos) const
{
    const std::vector<int> *seq = sequence();
    return seq ? (*seq)[static_cast<size_t>(pos)] : pos;
}

int ItemTable::sequencePosition(int row) const
{
    const std::vector<int> *seq = sequence();
    if (!seq)
        return row >= 0 && row < size() ? row : -1;
    const auto it = std::find(seq->begin(), seq->end(), row);
    return it == seq->end() ? -1 : static_cast<int>(it - seq->begin());
}

// ---------------------------------------------------------------- display updates

void ItemTable::beginUpdate()
{
    ++m_updateDepth;
}

void ItemTable::endUpdate()
{
    if (m_updateDepth == 0)
        return;
    if (--m_updateDepth == 0 && m_resetPending) {
        m_resetPending = false;
        Q_EMIT resetDone();
    }
}

void ItemTable::noteSuspendedChange()
{
    if (!m_resetPending) {
        m_resetPending = true;
        Q_EMIT aboutToReset();
    }
}

void ItemTable::beforeBulkChange()
{
    if (rowSignalsLive())
        Q_EMIT aboutToReset();
    else
        noteSuspendedChange();
}

void ItemTable::afterBulkChange()
{
    if (rowSignalsLive())
        Q_EMIT resetDone();
}

} // namespace quorvo
