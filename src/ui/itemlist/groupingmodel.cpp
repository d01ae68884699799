#include "ui/itemlist/groupingmodel.h"

#include "core/translation.h"
#include "repository/appstate.h"
#include "ui/itemlist/itemcolumn.h"
#include "ui/itemlist/itemmodel.h"
#include "ui/itemlist/numberformat.h"
#include "ui/itemlist/relativedate.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace quorvo {

namespace {

// Pictures from FirstOwnPicture up are files or images with a picture of their own; as a
// group they are one kind, not one group per picture.
constexpr qint64 OwnPictureKind = FirstOwnPicture;

const char *const KindNames[] = {"Text", "File", "Folder",    "Image",
                                 "Link", "HTML", "Rich Text", "File or Image"};

int compareNumbers(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return int(std::isnan(b)) - int(std::isnan(a));
    return a < b ? -1 : (b < a ? 1 : 0);
}

int compareTexts(const QString &a, const QString &b)
{
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c : a.compare(b, Qt::CaseSensitive);
}

qint64 dayNumber(double days)
{
    return std::isfinite(days) ? qint64(std::floor(days)) : 0;
}

} // namespace

size_t qHash(const GroupingModel::GroupKey &key, size_t seed)
{
    return qHashMulti(seed, key.number, key.text);
}

struct GroupingModel::Node
{
    Node *parent = nullptr;
    int level = 0;    // 0 for the root; a group of the outermost column is level 1
    int position = 0; // in the parent's groups
    GroupKey key;
    QString label;
    int count = 0; // data rows beneath
    std::vector<std::unique_ptr<Node>> groups;
    std::vector<int> rows; // table rows, in a node of the innermost level
};

GroupingModel::GroupingModel(ItemModel &source, QObject *parent)
    : QAbstractProxyModel(parent), m_source(source), m_root(std::make_unique<Node>())
{
    QAbstractProxyModel::setSourceModel(&source);
    connect(&source, &QAbstractItemModel::rowsInserted, this, &GroupingModel::onRowsInserted);
    connect(&source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            &GroupingModel::onRowsAboutToBeRemoved);
    connect(&source, &QAbstractItemModel::rowsRemoved, this, &GroupingModel::onRowsRemoved);
    connect(&source, &QAbstractItemModel::dataChanged, this, &GroupingModel::onDataChanged);
    connect(&source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(&source, &QAbstractItemModel::modelReset, this, [this] {
        build();
        endResetModel();
    });
    connect(&source, &QAbstractItemModel::headerDataChanged, this,
            &QAbstractItemModel::headerDataChanged);
    build();
}

GroupingModel::~GroupingModel() = default;

// ---------------------------------------------------------------- settings

void GroupingModel::setRowFilter(RowFilter filter)
{
    rebuildAsLayoutChange([&] { m_filter = std::move(filter); });
    Q_EMIT filterChanged();
}

void GroupingModel::sort(int column, Qt::SortOrder order)
{
    if (column < -1 || column >= ItemColumnCount)
        column = -1;
    rebuildAsLayoutChange([&] {
        m_sortColumn = column;
        m_sortOrder = order;
    });
}

void GroupingModel::setGrouping(const QList<int> &columns)
{
    QList<int> kept;
    for (const int c : columns) {
        if (c >= 0 && c < ItemColumnCount && columnInfo(c).groupable && !kept.contains(c))
            kept.append(c);
    }
    if (kept == m_grouping)
        return;
    // A change of depth changes which nodes hold rows; nothing below the root survives it.
    beginResetModel();
    m_grouping = kept;
    build();
    endResetModel();
    Q_EMIT groupingChanged();
}

void GroupingModel::setGroupOrder(int column, Qt::SortOrder order)
{
    if (groupOrder(column) == order)
        return;
    if (!m_grouping.contains(column)) {
        m_groupOrders.insert(column, order);
        return;
    }
    rebuildAsLayoutChange([&] { m_groupOrders.insert(column, order); });
    Q_EMIT groupingChanged();
}

Qt::SortOrder GroupingModel::groupOrder(int column) const
{
    return m_groupOrders.value(column, Qt::AscendingOrder);
}

void GroupingModel::regroup()
{
    rebuildAsLayoutChange([] {});
}

void GroupingModel::setGroupSummaryFormat(const CountFormat &format)
{
    m_summaryFormat = format;
    if (isGrouped())
        regroup();
}

// ---------------------------------------------------------------- building

bool GroupingModel::accepts(int row) const
{
    return !m_filter || m_filter(row, m_source.table().at(row));
}

int GroupingModel::compareValues(int column, const ItemRecord &a, const ItemRecord &b) const
{
    switch (column) {
    case colContentType:
        return compareNumbers(a.ContentType, b.ContentType);
    case colProtected:
        return int(a.Protected) - int(b.Protected);
    case colCaption:
        return compareTexts(a.Caption, b.Caption);
    case colCopiedFrom:
        return compareTexts(a.CopiedFrom, b.CopiedFrom);
    case colApplicationName:
        return compareTexts(a.ApplicationName, b.ApplicationName);
    case colLastUsed:
        return compareNumbers(a.LastUsed, b.LastUsed);
    case colGroup:
        return compareTexts(a.Group, b.Group);
    case colItemSize:
        return compareNumbers(a.ItemSize, b.ItemSize);
    case colWithReminder:
        return compareNumbers(a.WithReminder, b.WithReminder);
    case colFavorite:
        return int(a.Favorite) - int(b.Favorite);
    case colID:
        return compareNumbers(a.ID, b.ID);
    case colReminderDate:
        return compareNumbers(a.ReminderDate, b.ReminderDate);
    default:
        break;
    }
    return 0;
}

// Rows of equal value keep the table's order in either direction.
bool GroupingModel::rowLess(int a, int b) const
{
    if (m_sortColumn >= 0) {
        const ItemTable &t = m_source.table();
        const int c = compareValues(m_sortColumn, t.at(a), t.at(b));
        if (c != 0)
            return m_sortOrder == Qt::AscendingOrder ? c < 0 : c > 0;
    }
    return a < b;
}

std::vector<int> GroupingModel::orderedRows() const
{
    const ItemTable &t = m_source.table();
    std::vector<int> rows;
    rows.reserve(size_t(t.size()));
    if (m_sortColumn == colLastUsed) {
        // The table keeps this order up to date as rows come and go.
        const std::vector<int> &newest = t.indexRows(ItemTable::Order::LastUsed);
        for (const int r : newest) {
            if (accepts(r))
                rows.push_back(r);
        }
        if (m_sortOrder == Qt::AscendingOrder) {
            // Reversing would also reverse equal dates; keep those in table order.
            std::stable_sort(rows.begin(), rows.end(),
                             [this](int a, int b) { return rowLess(a, b); });
        }
        return rows;
    }
    for (int r = 0; r < t.size(); ++r) {
        if (accepts(r))
            rows.push_back(r);
    }
    if (m_sortColumn >= 0)
        std::sort(rows.begin(), rows.end(), [this](int a, int b) { return rowLess(a, b); });
    return rows;
}

GroupingModel::GroupKey GroupingModel::keyOf(int column, const ItemRecord &r) const
{
    switch (column) {
    case colContentType:
        return {std::min<qint64>(r.ContentType, OwnPictureKind), {}};
    case colProtected:
        return {r.Protected, {}};
    case colFavorite:
        return {r.Favorite, {}};
    case colWithReminder:
        return {r.WithReminder == 4, {}};
    case colLastUsed:
    case colReminderDate: {
        const qint64 day = dayNumber(column == colLastUsed ? r.LastUsed : r.ReminderDate);
        auto it = m_dayKeys.constFind(day);
        if (it == m_dayKeys.cend()) {
            const QDate date = QDate(1899, 12, 30).addDays(day);
            it = m_dayKeys.insert(day, relativedate::groupKey(date, m_today, m_firstDayOfWeek));
        }
        return {*it, {}};
    }
    case colCaption:
        return {0, r.Caption};
    case colCopiedFrom:
        return {0, r.CopiedFrom};
    case colApplicationName:
        return {0, r.ApplicationName};
    case colGroup:
        return {0, r.Group};
    default:
        break;
    }
    return {};
}

bool GroupingModel::groupBefore(int column, const GroupKey &a, const GroupKey &b) const
{
    int c = a.number < b.number ? -1 : (b.number < a.number ? 1 : 0);
    if (c == 0)
        c = compareTexts(a.text, b.text);
    return groupOrder(column) == Qt::AscendingOrder ? c < 0 : c > 0;
}

QString GroupingModel::labelOf(int column, const GroupKey &key) const
{
    const AppState &state = m_source.state();
    const auto yesNo = [&](const char *caption, bool yes) {
        return Translate(state, QString::fromLatin1(caption)) + QStringLiteral(": ") +
               Translate(state, yes ? QStringLiteral("Yes") : QStringLiteral("No"));
    };
    switch (column) {
    case colProtected:
        return yesNo("Protected", key.number != 0);
    case colFavorite:
        return yesNo("Favorite", key.number != 0);
    case colWithReminder:
        return yesNo("Reminder", key.number != 0);
    case colContentType:
        return Translate(state,
                         QString::fromLatin1(KindNames[std::clamp<qint64>(key.number, 0, 7)]));
    default:
        break;
    }
    const QString caption =
        m_source.headerData(column, Qt::Horizontal, ItemModel::HeaderCaptionRole).toString();
    QString value = key.text;
    if (isDateColumn(column)) {
        const int k = int(key.number);
        value = relativedate::groupName(k, m_today, QLocale());
        if (!relativedate::isNamedDay(k))
            value = Translate(state, value);
    } else if (column == colGroup && value.isEmpty()) {
        // "Group: " alone reads as a fault; the items simply have none.
        value = Translate(state, QStringLiteral("(no group)"));
    }
    return caption + QStringLiteral(": ") + value;
}

void GroupingModel::sortGroups(Node *node)
{
    if (!holdsGroups(node))
        return;
    const int column = m_grouping.at(node->level);
    std::sort(node->groups.begin(), node->groups.end(),
              [&](const auto &a, const auto &b) { return groupBefore(column, a->key, b->key); });
    for (size_t i = 0; i < node->groups.size(); ++i) {
        node->groups[i]->position = int(i);
        sortGroups(node->groups[i].get());
    }
}

void GroupingModel::build()
{
    const ItemTable &t = m_source.table();
    m_today = m_source.state().clock ? m_source.state().clock->now().date() : QDate::currentDate();
    m_firstDayOfWeek = QLocale().firstDayOfWeek();
    m_dayKeys.clear();
    m_root = std::make_unique<Node>();
    m_nodeOfRow.assign(size_t(t.size()), nullptr);
    const std::vector<int> rows = orderedRows();
    if (m_grouping.isEmpty()) {
        m_root->rows = rows;
        m_root->count = int(rows.size());
        for (const int r : rows)
            m_nodeOfRow[size_t(r)] = m_root.get();
    } else {
        QHash<const Node *, QHash<GroupKey, Node *>> children;
        for (const int r : rows) {
            Node *node = m_root.get();
            ++node->count;
            for (int level = 0; level < m_grouping.size(); ++level) {
                const int column = m_grouping.at(level);
                const GroupKey key = keyOf(column, t.at(r));
                QHash<GroupKey, Node *> &known = children[node];
                Node *child = known.value(key);
                if (!child) {
                    auto made = std::make_unique<Node>();
                    made->parent = node;
                    made->level = level + 1;
                    made->key = key;
                    made->label = labelOf(column, key);
                    child = made.get();
                    node->groups.push_back(std::move(made));
                    known.insert(key, child);
                }
                node = child;
                ++node->count;
            }
            node->rows.push_back(r);
            m_nodeOfRow[size_t(r)] = node;
        }
        sortGroups(m_root.get());
    }
    invalidateCaches();
}

void GroupingModel::rebuildAsLayoutChange(const std::function<void()> &change)
{
    Q_EMIT layoutAboutToBeChanged();
    // What each persistent index points at: a table row, or a path of group keys.
    struct Ref
    {
        int row = -1;
        int column = 0;
        std::vector<GroupKey> path;
    };
    const QModelIndexList before = persistentIndexList();
    std::vector<Ref> refs;
    refs.reserve(size_t(before.size()));
    for (const QModelIndex &i : before) {
        Ref ref;
        ref.column = i.column();
        ref.row = tableRow(i);
        if (ref.row < 0 && isGroupRow(i)) {
            for (const Node *n = nodeOf(i); n && n->parent; n = n->parent)
                ref.path.insert(ref.path.begin(), n->key);
        }
        refs.push_back(std::move(ref));
    }
    change();
    build();
    QModelIndexList after;
    after.reserve(before.size());
    for (const Ref &ref : refs) {
        if (ref.row >= 0) {
            after.append(indexOfTableRow(ref.row, ref.column));
            continue;
        }
        const Node *node = m_root.get();
        for (const GroupKey &key : ref.path) {
            const Node *next = nullptr;
            if (holdsGroups(node)) {
                for (const auto &g : node->groups) {
                    if (g->key == key) {
                        next = g.get();
                        break;
                    }
                }
            }
            node = next;
            if (!node)
                break;
        }
        after.append(node && node != m_root.get()
                         ? createIndex(node->position, ref.column, node->parent)
                         : QModelIndex());
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged();
}

// ---------------------------------------------------------------- structure

bool GroupingModel::holdsGroups(const Node *node) const
{
    return node->level < m_grouping.size();
}

int GroupingModel::childCount(const Node *node) const
{
    return int(holdsGroups(node) ? node->groups.size() : node->rows.size());
}

// The node whose children the index's children are: the root for an invalid index, the
// group's own node for a group row, nullptr for a data row.
GroupingModel::Node *GroupingModel::nodeOf(const QModelIndex &index) const
{
    if (!index.isValid())
        return m_root.get();
    auto *parentNode = static_cast<Node *>(index.internalPointer());
    if (!holdsGroups(parentNode) || index.row() >= int(parentNode->groups.size()))
        return nullptr;
    return parentNode->groups[size_t(index.row())].get();
}

QModelIndex GroupingModel::indexOfNode(const Node *node) const
{
    if (!node || node == m_root.get())
        return {};
    return createIndex(node->position, 0, node->parent);
}

bool GroupingModel::isGroupRow(const QModelIndex &index) const
{
    return index.isValid() && index.model() == this &&
           holdsGroups(static_cast<const Node *>(index.internalPointer()));
}

int GroupingModel::tableRow(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this)
        return -1;
    const auto *node = static_cast<const Node *>(index.internalPointer());
    if (holdsGroups(node) || index.row() >= int(node->rows.size()))
        return -1;
    return node->rows[size_t(index.row())];
}

QModelIndex GroupingModel::indexOfTableRow(int row, int column) const
{
    if (row < 0 || row >= int(m_nodeOfRow.size()))
        return {};
    Node *node = m_nodeOfRow[size_t(row)];
    if (!node)
        return {};
    return createIndex(positionOf(row), column, node);
}

int GroupingModel::positionOf(int row) const
{
    if (!m_positionsValid) {
        m_positions.assign(m_nodeOfRow.size(), -1);
        std::vector<const Node *> stack{m_root.get()};
        while (!stack.empty()) {
            const Node *n = stack.back();
            stack.pop_back();
            if (holdsGroups(n)) {
                for (const auto &g : n->groups)
                    stack.push_back(g.get());
            } else {
                for (size_t i = 0; i < n->rows.size(); ++i)
                    m_positions[size_t(n->rows[i])] = int(i);
            }
        }
        m_positionsValid = true;
    }
    return m_positions[size_t(row)];
}

int GroupingModel::dataRowCount() const
{
    return m_root->count;
}

double GroupingModel::itemSizeSum() const
{
    if (!m_sizeSumValid) {
        double sum = 0;
        const ItemTable &t = m_source.table();
        for (size_t r = 0; r < m_nodeOfRow.size(); ++r) {
            if (m_nodeOfRow[r])
                sum += t.at(int(r)).ItemSize;
        }
        m_sizeSum = sum;
        m_sizeSumValid = true;
    }
    return m_sizeSum;
}

void GroupingModel::invalidateCaches()
{
    m_positionsValid = false;
    m_sizeSumValid = false;
}

QModelIndex GroupingModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= ItemColumnCount || parent.column() > 0)
        return {};
    Node *node = nodeOf(parent);
    if (!node || row >= childCount(node))
        return {};
    return createIndex(row, column, node);
}

QModelIndex GroupingModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return {};
    return indexOfNode(static_cast<const Node *>(child.internalPointer()));
}

QModelIndex GroupingModel::sibling(int row, int column, const QModelIndex &idx) const
{
    if (!idx.isValid() || row < 0 || column < 0 || column >= ItemColumnCount)
        return {};
    const auto *node = static_cast<const Node *>(idx.internalPointer());
    if (row >= childCount(node))
        return {};
    return createIndex(row, column, idx.internalPointer());
}

int GroupingModel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    const Node *node = nodeOf(parent);
    return node ? childCount(node) : 0;
}

int GroupingModel::columnCount(const QModelIndex &) const
{
    return ItemColumnCount;
}

bool GroupingModel::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0;
}

QModelIndex GroupingModel::mapToSource(const QModelIndex &proxyIndex) const
{
    const int row = tableRow(proxyIndex);
    return row < 0 ? QModelIndex() : m_source.index(row, proxyIndex.column());
}

QModelIndex GroupingModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid())
        return {};
    return indexOfTableRow(sourceIndex.row(), sourceIndex.column());
}

QVariant GroupingModel::data(const QModelIndex &index, int role) const
{
    if (!isGroupRow(index))
        return role == IsGroupRole ? QVariant(false) : QAbstractProxyModel::data(index, role);
    const Node *node = nodeOf(index);
    switch (role) {
    case IsGroupRole:
        return true;
    case GroupLabelRole:
        return node->label;
    case GroupCountRole:
        return node->count;
    case Qt::DisplayRole:
        if (index.column() != 0)
            return {};
        return node->label + QStringLiteral("  (") + m_summaryFormat.text(node->count) +
               u')';
    case Qt::DecorationRole:
        if (index.column() == 0 && m_grouping.at(node->level - 1) == colContentType)
            return m_source.contentTypePicture(int(node->key.number));
        return {};
    default:
        break;
    }
    return {};
}

Qt::ItemFlags GroupingModel::flags(const QModelIndex &index) const
{
    if (isGroupRow(index))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return QAbstractProxyModel::flags(index);
}

QVariant GroupingModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return m_source.headerData(section, orientation, role);
}

bool GroupingModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                                  int role)
{
    return m_source.setHeaderData(section, orientation, value, role);
}

// ---------------------------------------------------------------- following the table

void GroupingModel::changeCounts(Node *leaf, int delta)
{
    for (Node *n = leaf; n; n = n->parent) {
        n->count += delta;
        if (n != m_root.get()) {
            const QModelIndex i = indexOfNode(n);
            Q_EMIT dataChanged(i, i);
        }
    }
    m_sizeSumValid = false;
}

void GroupingModel::insertRow(int row)
{
    if (!accepts(row))
        return;
    const ItemRecord &record = m_source.table().at(row);
    Node *node = m_root.get();
    for (int level = 0; level < m_grouping.size(); ++level) {
        const int column = m_grouping.at(level);
        const GroupKey key = keyOf(column, record);
        auto found = std::find_if(node->groups.begin(), node->groups.end(),
                                  [&](const auto &g) { return g->key == key; });
        if (found == node->groups.end()) {
            found = std::lower_bound(
                node->groups.begin(), node->groups.end(), key,
                [&](const auto &g, const GroupKey &k) { return groupBefore(column, g->key, k); });
            const int pos = int(found - node->groups.begin());
            beginInsertRows(indexOfNode(node), pos, pos);
            auto made = std::make_unique<Node>();
            made->parent = node;
            made->level = level + 1;
            made->key = key;
            made->label = labelOf(column, key);
            found = node->groups.insert(found, std::move(made));
            for (size_t i = size_t(pos); i < node->groups.size(); ++i)
                node->groups[i]->position = int(i);
            endInsertRows();
        }
        node = found->get();
    }
    const auto at = std::upper_bound(node->rows.begin(), node->rows.end(), row,
                                     [this](int a, int b) { return rowLess(a, b); });
    const int pos = int(at - node->rows.begin());
    beginInsertRows(indexOfNode(node), pos, pos);
    node->rows.insert(at, row);
    m_nodeOfRow[size_t(row)] = node;
    m_positionsValid = false;
    endInsertRows();
    changeCounts(node, 1);
}

void GroupingModel::removeRow(int row)
{
    Node *node = m_nodeOfRow[size_t(row)];
    if (!node)
        return;
    const auto at = std::find(node->rows.begin(), node->rows.end(), row);
    const int pos = int(at - node->rows.begin());
    beginRemoveRows(indexOfNode(node), pos, pos);
    node->rows.erase(at);
    m_nodeOfRow[size_t(row)] = nullptr;
    m_positionsValid = false;
    endRemoveRows();
    // Groups left without items go with their last item.
    Node *counted = node;
    while (node != m_root.get() && node->count == 1) {
        Node *parent = node->parent;
        const int gpos = node->position;
        beginRemoveRows(indexOfNode(parent), gpos, gpos);
        parent->groups.erase(parent->groups.begin() + gpos);
        for (size_t i = size_t(gpos); i < parent->groups.size(); ++i)
            parent->groups[i]->position = int(i);
        endRemoveRows();
        node = parent;
        counted = parent;
    }
    changeCounts(counted, -1);
}

void GroupingModel::updateRow(int row)
{
    Node *node = m_nodeOfRow[size_t(row)];
    if (node && accepts(row)) {
        // Unchanged groups and order: a plain change of the row's values.
        bool same = true;
        const ItemRecord &record = m_source.table().at(row);
        for (const Node *n = node; n->parent && same; n = n->parent)
            same = keyOf(m_grouping.at(n->level - 1), record) == n->key;
        const int pos = positionOf(row);
        if (same && pos > 0)
            same = rowLess(node->rows[size_t(pos - 1)], row);
        if (same && pos + 1 < int(node->rows.size()))
            same = rowLess(row, node->rows[size_t(pos + 1)]);
        if (same) {
            m_sizeSumValid = false;
            Q_EMIT dataChanged(createIndex(pos, 0, node),
                               createIndex(pos, ItemColumnCount - 1, node));
            return;
        }
    }
    removeRow(row);
    insertRow(row);
}

void GroupingModel::shiftRows(int from, int delta)
{
    std::vector<Node *> stack{m_root.get()};
    while (!stack.empty()) {
        Node *n = stack.back();
        stack.pop_back();
        for (const auto &g : n->groups)
            stack.push_back(g.get());
        for (int &r : n->rows) {
            if (r >= from)
                r += delta;
        }
    }
    invalidateCaches();
}

void GroupingModel::onRowsInserted(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid())
        return;
    const int n = last - first + 1;
    if (first < int(m_nodeOfRow.size()))
        shiftRows(first, n);
    m_nodeOfRow.insert(m_nodeOfRow.begin() + first, size_t(n), nullptr);
    for (int r = first; r <= last; ++r)
        insertRow(r);
}

void GroupingModel::onRowsAboutToBeRemoved(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid())
        return;
    for (int r = last; r >= first; --r)
        removeRow(r);
}

void GroupingModel::onRowsRemoved(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid())
        return;
    m_nodeOfRow.erase(m_nodeOfRow.begin() + first, m_nodeOfRow.begin() + last + 1);
    shiftRows(last + 1, -(last - first + 1));
}

void GroupingModel::onDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    if (!topLeft.isValid())
        return;
    // A change over many rows (a new date format) is cheaper to take as one new arrangement.
    if (bottomRight.row() - topLeft.row() > 64) {
        regroup();
        return;
    }
    for (int r = topLeft.row(); r <= bottomRight.row(); ++r)
        updateRow(r);
}

} // namespace quorvo
