#pragma once

#include "ui/itemlist/numberformat.h"

#include <QAbstractProxyModel>
#include <QDate>
#include <QHash>
#include <functional>
#include <memory>
#include <vector>

namespace quorvo {

class ItemModel;
struct ItemRecord;

// One view's arrangement of the item model: the rows that pass the view's filter, in the
// view's sort order, under group rows when the view groups by one or more columns. Group
// rows carry a label ("Favorite: Yes") and the number of items beneath them. The model
// keeps table row numbers only; every value is read from the item table when needed.
//
// Table changes arrive one row at a time and move just that row. A change of filter, sort
// or grouping rebuilds the arrangement as a layout change, so that selection, focus and
// expanded groups that still exist stay where they are.
class GroupingModel final : public QAbstractProxyModel
{
    Q_OBJECT

public:
    enum Role {
        IsGroupRole = Qt::UserRole + 20,
        GroupLabelRole, // "Favorite: Yes"
        GroupCountRole, // items beneath the group row
    };
    // Is the item at this item table row shown?
    using RowFilter = std::function<bool(int tableRow, const ItemRecord &)>;

    explicit GroupingModel(ItemModel &source, QObject *parent = nullptr);
    ~GroupingModel() override;

    ItemModel &itemModel() const { return m_source; }
    // The column a view shows each item in as a whole (a card): a screen reader names its
    // cells by the item's caption rather than by the column's own text. -1 for none.
    void setWholeItemColumn(int column) { m_wholeItemColumn = column; }

    // An empty filter lets every row through.
    void setRowFilter(RowFilter filter);
    bool hasRowFilter() const { return static_cast<bool>(m_filter); }

    // Column -1 is the table's own order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    // Groups by these columns, outermost first; columns that cannot be grouped are left out.
    void setGrouping(const QList<int> &columns);
    const QList<int> &grouping() const { return m_grouping; }
    bool isGrouped() const { return !m_grouping.isEmpty(); }
    void setGroupOrder(int column, Qt::SortOrder order);
    Qt::SortOrder groupOrder(int column) const;
    // Builds the groups anew, for date groups that move on with the day.
    void regroup();
    // The item count's display format in group rows (",0 Items").
    void setGroupSummaryFormat(const CountFormat &format);

    bool isGroupRow(const QModelIndex &index) const;
    // The item table row behind a data row, -1 for a group row or an invalid index.
    int tableRow(const QModelIndex &index) const;
    QModelIndex indexOfTableRow(int row, int column = 0) const;
    // Rows that pass the filter, and the sum of their `ItemSize`.
    int dataRowCount() const;
    double itemSizeSum() const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex &idx) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role) override;

Q_SIGNALS:
    void filterChanged();
    void groupingChanged();

public:
    struct GroupKey
    {
        qint64 number = 0;
        QString text;
        bool operator==(const GroupKey &) const = default;
    };

private:
    struct Node;

    Node *nodeOf(const QModelIndex &parent) const;
    QModelIndex indexOfNode(const Node *node) const;
    bool holdsGroups(const Node *node) const;
    int childCount(const Node *node) const;

    void rebuildAsLayoutChange(const std::function<void()> &change);
    void build();
    std::vector<int> orderedRows() const;
    bool rowLess(int a, int b) const;
    int compareValues(int column, const ItemRecord &a, const ItemRecord &b) const;
    GroupKey keyOf(int column, const ItemRecord &record) const;
    bool groupBefore(int column, const GroupKey &a, const GroupKey &b) const;
    QString labelOf(int column, const GroupKey &key) const;
    void sortGroups(Node *node);
    bool accepts(int row) const;

    void insertRow(int row);
    void removeRow(int row);
    void updateRow(int row);
    void changeCounts(Node *leaf, int delta);
    void onRowsInserted(const QModelIndex &parent, int first, int last);
    void onRowsAboutToBeRemoved(const QModelIndex &parent, int first, int last);
    void onRowsRemoved(const QModelIndex &parent, int first, int last);
    void onDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void shiftRows(int from, int delta);
    void invalidateCaches();
    int positionOf(int row) const;

    ItemModel &m_source;
    std::unique_ptr<Node> m_root;
    std::vector<Node *> m_nodeOfRow; // per table row, the node that lists it, or nullptr
    RowFilter m_filter;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QList<int> m_grouping;
    QHash<int, Qt::SortOrder> m_groupOrders;
    CountFormat m_summaryFormat;
    QDate m_today;
    Qt::DayOfWeek m_firstDayOfWeek = Qt::Monday;
    mutable QHash<qint64, int> m_dayKeys;
    mutable std::vector<int> m_positions;
    mutable bool m_positionsValid = false;
    mutable double m_sizeSum = 0;
    mutable bool m_sizeSumValid = false;
    int m_wholeItemColumn = -1;
};

size_t qHash(const GroupingModel::GroupKey &key, size_t seed = 0);

} // namespace quorvo
