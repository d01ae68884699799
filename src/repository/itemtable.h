#pragma once

#include "repository/itemrecord.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <functional>
#include <vector>

namespace quorvo {

// The item table `cdsClipboardData`: the rows in storage order, the auto-increment `ID`, a
// cursor that is "the current row", the three indexes, an optional filter, suspended display
// updates and the after-post / after-delete hooks through which every change is saved.
// Qt models adapt it for the views; they read the rows here and never copy them.
//
// Row numbers are storage positions and shift down when an earlier row is deleted; `ID`s
// never change. The indexes are permutations of row numbers, kept up to date as rows come
// and go, so that 100,000 rows stay cheap to change.
class ItemTable final : public QObject
{
    Q_OBJECT

public:
    // A table for the import starts without fields and takes whatever layout it loads.
    enum class Layout { Designed, NoFields };
    // The orders the cursor can walk; Natural is storage order.
    enum class Order { Natural, CheckLimits, LastUsed, MostUsed };

    explicit ItemTable(Layout layout = Layout::Designed, QObject *parent = nullptr);

    bool hasFields() const { return m_hasFields; }
    // Empty, with the designed fields and the next `ID` 1.
    void CreateDataSet();
    // Takes loaded rows (storage order) and the next `ID` as one reset. A next `ID` that is not
    // above every row's `ID` is raised; when no `ID` is left above the largest one held, the
    // rows are numbered again 1, 2, … in storage order.
    void takeData(std::vector<ItemRecord> rows, std::int32_t nextId);

    // --- rows, in storage order
    int size() const { return static_cast<int>(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    const ItemRecord &at(int row) const { return m_rows[static_cast<size_t>(row)]; }
    const std::vector<ItemRecord> &rows() const { return m_rows; }
    std::int32_t nextId() const { return m_nextId; }
    // Row of the item with that `ID`, -1 when there is none.
    int rowOfId(std::int32_t id) const;
    // First row in storage order whose `TheContent` equals content exactly, -1 when none.
    int findContent(const QString &content) const;

    // --- changes; each one is posted at once and runs the matching hook when enabled
    // Appends the record with a new `ID` (strings cut to their widths), moves the cursor to
    // it and returns the `ID`.
    std::int32_t Append(ItemRecord record);
    // Changes one row in place; its `ID` stays. Strings are cut to their widths.
    void Edit(int row, const std::function<void(ItemRecord &)> &change);
    // Deletes the row at the cursor; the cursor moves to the next row in the current order.
    void Delete();
    void deleteRow(int row);
    // Deletes several rows in one step (one reset, the after-delete hook once).
    void deleteRows(std::vector<int> rows);

    // --- the cursor, walking the current order and filter
    void First();
    void Last();
    void Next();
    void Prior();
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    // Storage row at the cursor, -1 when the current order has no rows.
    int currentRow() const;
    const ItemRecord *current() const;
    // Moves the cursor to the item with that `ID` when the current filter shows it.
    bool Locate(std::int32_t id);
    bool setCurrentRow(int row);
    // Rows the current filter lets through.
    int RecordCount() const;

    // --- orders and filter
    // "" for the natural order, "checklimits", "lastused" or "mostused"; false when unknown.
    bool setIndexName(const QString &name);
    QString indexName() const;
    void setOrder(Order order);
    Order order() const { return m_order; }
    // Storage rows in the given order, all rows, no filter.
    const std::vector<int> &indexRows(Order order) const;
    // An empty function removes the filter. The cursor goes to the first row.
    void setFilter(std::function<bool(const ItemRecord &)> filter);
    bool isFiltered() const { return static_cast<bool>(m_filter); }

    // --- display updates; nested calls count. Changes made meanwhile reach the views as one
    // reset when the outermost endUpdate() runs.
    void beginUpdate();
    void endUpdate();
    bool updatesSuspended() const { return m_updateDepth > 0; }

    // --- the hooks that save the repository
    void setAfterPost(std::function<void()> hook) { m_afterPost = std::move(hook); }
    void setAfterDelete(std::function<void()> hook) { m_afterDelete = std::move(hook); }
    void setAfterPostEnabled(bool enabled) { m_afterPostEnabled = enabled; }
    void setAfterDeleteEnabled(bool enabled) { m_afterDeleteEnabled = enabled; }
    bool afterPostEnabled() const { return m_afterPostEnabled; }
    bool afterDeleteEnabled() const { return m_afterDeleteEnabled; }
    // Posts and deletes made until the matching endDeferredHooks() run their hooks once, at
    // its end, instead of once each: several changes of one piece of work are saved together.
    // Nested calls count.
    void beginDeferredHooks() { ++m_deferDepth; }
    void endDeferredHooks();

    // --- what has changed since the last takeChanges() (or load): the `ID`s of rows added
    // or changed and of rows deleted, each once, so that a save can write only those.
    struct Changes
    {
        std::vector<std::int32_t> changed;
        std::vector<std::int32_t> deleted;
        bool empty() const { return changed.empty() && deleted.empty(); }
    };
    bool hasChanges() const { return !m_changed.isEmpty() || !m_deleted.isEmpty(); }
    Changes takeChanges();
    // Gives back changes that could not be saved, to be saved with the next ones.
    void restoreChanges(const Changes &changes);

Q_SIGNALS:
    // Row signals come only while updates are not suspended.
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    void rowChanged(int row);
    // Around a change of many rows at once (a load, a bulk delete, suspended updates).
    void aboutToReset();
    void resetDone();

private:
    struct Index
    {
        std::vector<int> rows;
        bool valid = false;
    };
    Index &index(Order order) const;
    void buildIndex(Order order) const;
    const std::vector<int> *sequence() const; // nullptr for natural order without filter
    int sequenceSize() const;
    int sequenceRow(int pos) const;
    int sequencePosition(int row) const;
    void positionOn(int row);

    void beforeBulkChange();
    void afterBulkChange();
    bool rowSignalsLive() const { return m_updateDepth == 0; }
    void noteSuspendedChange();
    void invalidateAfterRemoval();
    void ensureFreshIds();
    void removeFromIndexes(int row);
    void addToContentIndex(int row) const;
    void removeFromContentIndex(int row);
    void runAfterPost();
    void runAfterDelete();

    std::vector<ItemRecord> m_rows;
    std::int32_t m_nextId = 1;
    bool m_hasFields = true;

    Order m_order = Order::Natural;
    std::function<bool(const ItemRecord &)> m_filter;
    mutable Index m_indexes[3];
    mutable std::vector<int> m_natural;
    mutable std::vector<int> m_filtered;
    mutable bool m_filteredValid = false;
    int m_pos = -1;
    bool m_eof = true;
    bool m_bof = true;

    mutable QHash<std::int32_t, int> m_idToRow;
    mutable bool m_idToRowValid = false;
    mutable QMultiHash<size_t, std::int32_t> m_contentIndex;
    mutable bool m_contentIndexValid = false;

    int m_updateDepth = 0;
    bool m_resetPending = false;

    std::function<void()> m_afterPost;
    std::function<void()> m_afterDelete;
    bool m_afterPostEnabled = true;
    bool m_afterDeleteEnabled = true;
    int m_deferDepth = 0;
    QSet<std::int32_t> m_changed;
    QSet<std::int32_t> m_deleted;
    bool m_postPending = false;
    bool m_deletePending = false;
};

// The hooks of the table deferred for as long as it lives.
class DeferredHooks
{
public:
    explicit DeferredHooks(ItemTable &table) : m_table(table) { m_table.beginDeferredHooks(); }
    ~DeferredHooks() { m_table.endDeferredHooks(); }
    DeferredHooks(const DeferredHooks &) = delete;
    DeferredHooks &operator=(const DeferredHooks &) = delete;

private:
    ItemTable &m_table;
};

} // namespace quorvo
