#include "ui/itemlist/itemtableview.h"

#include "ui/itemlist/groupingmodel.h"
#include "ui/itemlist/itemcolumn.h"
#include "ui/itemlist/itemheaderview.h"
#include "ui/itemlist/itemmodel.h"
#include "ui/itemlist/knowngroups.h"
#include "ui/itemlist/matchhighlight.h"
#include "ui/itemlist/searchfilter.h"
#include "ui/mainwindow/look.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

namespace quorvo {

namespace {

constexpr int GroupIndent = 18;
constexpr int CellPadding = 4;

} // namespace

// ---------------------------------------------------------------- delegate

ItemTableDelegate::ItemTableDelegate(KnownGroups &groups, QObject *parent)
    : QStyledItemDelegate(parent), m_groups(groups)
{}

void ItemTableDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    if (!columnInfo(index.column()).iconOnly) {
        QStyleOptionViewItem opt = option;
        opt.rect = option.rect.adjusted(CellPadding / 2, 0, -CellPadding / 2, 0);
        QStyledItemDelegate::paint(painter, opt, index);
        if (m_highlight && m_highlight->isActive() && SearchFilter::searchesColumn(index.column()))
            paintFind(painter, opt, index);
        return;
    }
    // A picture column: the cell's ground, then the picture in the middle at its own size.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.icon = QIcon();
    opt.features &= ~QStyleOptionViewItem::HasDecoration;
    opt.text.clear();
    const QWidget *w = option.widget;
    QStyle *style = w ? w->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
    const QVariant deco = index.data(Qt::DecorationRole);
    QPixmap pm;
    if (deco.userType() == QMetaType::QPixmap)
        pm = deco.value<QPixmap>();
    else if (deco.userType() == QMetaType::QIcon)
        pm = deco.value<QIcon>().pixmap(QSize(16, 16), painter->device()->devicePixelRatioF());
    if (pm.isNull())
        return;
    const QSize size = pm.deviceIndependentSize().toSize();
    const QRect target = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, option.rect);
    if ((option.state & QStyle::State_Selected) && index.column() != colContentType) {
        // The flag pictures are drawn in the highlight's own blue; a light disc keeps them
        // readable on a selected row.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(255, 255, 255, 230));
        painter->drawEllipse(QRectF(target).adjusted(-2.5, -2.5, 2.5, 2.5));
        painter->restore();
    }
    painter->drawPixmap(target, pm);
}

void ItemTableDelegate::paintFind(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    // Over the cell as the style drew it: where its text is and how much of it is shown.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget *w = option.widget;
    QStyle *style = w ? w->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
    const QRect text =
        style->subElementRect(QStyle::SE_ItemViewItemText, &opt, w).adjusted(margin, 0, -margin, 0);
    const QString shown = opt.fontMetrics.elidedText(opt.text, opt.textElideMode, text.width());
    painter->save();
    painter->setClipRect(option.rect);
    m_highlight->paintGround(painter, text, opt.fontMetrics, shown);
    painter->restore();
}

QSize ItemTableDelegate::sizeHint(const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    return {QStyledItemDelegate::sizeHint(option, index).width(), ItemTableView::RowHeight};
}

QWidget *ItemTableDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const
{
    if (index.column() == colGroup)
        return m_groups.createEditor(parent);
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void ItemTableDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (index.column() == colGroup)
        KnownGroups::setEditorData(editor, index);
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void ItemTableDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                     const QModelIndex &index) const
{
    if (index.column() == colGroup)
        m_groups.commitEditor(editor, model, index);
}

// ---------------------------------------------------------------- view

ItemTableView::ItemTableView(GroupingModel &model, KnownGroups &groups, QWidget *parent)
    : QTreeView(parent), m_model(model)
{
    setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    setAccessibleName(QStringLiteral("Items"));
    setAccessibleDescription(
        QStringLiteral("The kept items by column; Enter copies the focused one back"));
    m_header = new ItemHeaderView(this);
    setHeader(m_header);
    setModel(&model);
    setItemDelegate(new ItemTableDelegate(groups, this));
    setUniformRowHeights(true);
    setRootIsDecorated(false);
    setIndentation(0);
    setItemsExpandable(true);
    setExpandsOnDoubleClick(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    setIconSize(QSize(24, 24));
    setTextElideMode(Qt::ElideRight);
    setWordWrap(false);
    setAlternatingRowColors(true);
    // The focused row stays marked as selected when the list loses the focus.
    QPalette pal = palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight,
                 pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 pal.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(pal);

    m_header->setSortIndicator(-1, Qt::AscendingOrder);
    setSortingEnabled(true);
    applyLayout(designedLayout());

    connect(m_header, &ItemHeaderView::filterButtonClicked, this,
            &ItemTableView::columnFilterRequested);
    connect(m_header, &ItemHeaderView::ungroupDropped, this, &ItemTableView::ungroup);
    connect(m_header, &QWidget::customContextMenuRequested, this, &ItemTableView::showHeaderMenu);
    connect(m_header, &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (m_fitting)
            return;
        if (column == colCaption)
            m_captionWidth = size;
        else
            fitCaption();
    });
    // Translated captions may need more room.
    connect(&model, &QAbstractItemModel::headerDataChanged, this, &ItemTableView::fitFixedColumns);
}

TableLayout ItemTableView::designedLayout()
{
    TableLayout layout;
    for (int c = 0; c < ItemColumnCount; ++c) {
        layout.order.append(c);
        layout.widths.append(columnInfo(c).width);
        layout.hidden.append(!columnInfo(c).customizable);
    }
    return layout;
}

TableLayout ItemTableView::currentLayout() const
{
    TableLayout layout;
    for (int v = 0; v < ItemColumnCount; ++v)
        layout.order.append(m_header->logicalIndex(v));
    for (int c = 0; c < ItemColumnCount; ++c) {
        layout.widths.append(m_header->sectionSize(c) > 0 ? m_header->sectionSize(c)
                                                          : columnInfo(c).width);
        layout.hidden.append(m_header->isSectionHidden(c));
    }
    layout.widths[colCaption] = m_captionWidth;
    for (const int c : m_model.grouping()) {
        layout.grouping.append(c);
        layout.groupDescending.append(m_model.groupOrder(c) == Qt::DescendingOrder);
    }
    layout.sortColumn = m_model.sortColumn();
    layout.sortDescending = m_model.sortOrder() == Qt::DescendingOrder;
    return layout;
}

int ItemTableView::fixedWidth(int column) const
{
    // At least the designed width; more where the caption, the filter button and the sort
    // arrow need it in this font and language, and for the date in the "Last Used" column.
    const ItemColumnInfo &info = columnInfo(column);
    const QFontMetrics fm = m_header->fontMetrics();
    int width = info.width;
    if (column != colContentType) {
        const QString caption =
            m_model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        width = qMax(width, fm.horizontalAdvance(caption) + 24 +
                                (info.filterable ? ItemHeaderView::FilterButtonWidth : 0));
    }
    if (column == colLastUsed)
        width =
            qMax(width, fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00:00")) + 14);
    return width;
}

void ItemTableView::fitFixedColumns()
{
    for (int c = 0; c < ItemColumnCount; ++c) {
        if (columnInfo(c).fixedWidth)
            m_header->resizeSection(c, fixedWidth(c));
    }
}

void ItemTableView::applyLayout(const TableLayout &layout)
{
    for (int v = 0; v < ItemColumnCount && v < layout.order.size(); ++v) {
        const int from = m_header->visualIndex(layout.order.at(v));
        if (from != v)
            m_header->moveSection(from, v);
    }
    for (int c = 0; c < ItemColumnCount; ++c) {
        const ItemColumnInfo &info = columnInfo(c);
        // Fixed columns keep their width whatever a layout says.
        const int width = info.fixedWidth ? fixedWidth(c) : layout.widths.value(c, info.width);
        m_header->setSectionResizeMode(c, info.fixedWidth ? QHeaderView::Fixed
                                                          : QHeaderView::Interactive);
        m_header->resizeSection(c, qMax(width, 20));
        m_header->setSectionHidden(c, !info.customizable || layout.hidden.value(c, false));
    }
    m_captionWidth = m_header->sectionSize(colCaption);
    fitCaption();
    for (int i = 0; i < layout.grouping.size(); ++i)
        m_model.setGroupOrder(layout.grouping.at(i), layout.groupDescending.value(i)
                                                         ? Qt::DescendingOrder
                                                         : Qt::AscendingOrder);
    m_model.setGrouping(layout.grouping);
    const Qt::SortOrder order = layout.sortDescending ? Qt::DescendingOrder : Qt::AscendingOrder;
    // The header's indicator sorts the model when it changes; otherwise sort here.
    m_header->setSortIndicator(layout.sortColumn, order);
    if (m_model.sortColumn() != layout.sortColumn || m_model.sortOrder() != order)
        m_model.sort(layout.sortColumn, order);
}

void ItemTableView::groupBy(int column, int position)
{
    if (column < 0 || column >= ItemColumnCount || !columnInfo(column).groupable)
        return;
    QList<int> grouping = m_model.grouping();
    const qsizetype old = grouping.indexOf(column);
    if (old >= 0) {
        grouping.removeAt(old);
        if (position > old)
            --position;
    }
    if (position < 0 || position > grouping.size())
        position = int(grouping.size());
    grouping.insert(position, column);
    m_model.setGrouping(grouping);
}

void ItemTableView::ungroup(int column)
{
    QList<int> grouping = m_model.grouping();
    if (grouping.removeAll(column) > 0)
        m_model.setGrouping(grouping);
}

void ItemTableView::setColumnShown(int column, bool shown)
{
    if (column >= 0 && column < ItemColumnCount && columnInfo(column).customizable)
        m_header->setSectionHidden(column, !shown);
    fitCaption();
}

int ItemTableView::naturalWidth() const
{
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < ItemColumnCount; ++c) {
        if (!m_header->isSectionHidden(c))
            width += c == colCaption ? m_captionWidth : m_header->sectionSize(c);
    }
    return width;
}

void ItemTableView::fitCaption()
{
    if (m_fitting || m_header->isSectionHidden(colCaption))
        return;
    int others = 0;
    for (int c = 0; c < ItemColumnCount; ++c) {
        if (c != colCaption && !m_header->isSectionHidden(c))
            others += m_header->sectionSize(c);
    }
    const int width = qMax(m_captionWidth, viewport()->width() - others);
    if (width == m_header->sectionSize(colCaption))
        return;
    m_fitting = true;
    m_header->resizeSection(colCaption, width);
    m_fitting = false;
}

void ItemTableView::resizeEvent(QResizeEvent *event)
{
    QTreeView::resizeEvent(event);
    fitCaption();
}

int ItemTableView::levelOf(const QModelIndex &index) const
{
    int level = 0;
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
        ++level;
    return level;
}

int ItemTableView::visualRowOf(const QModelIndex &index) const
{
    if (!index.isValid())
        return -1;
    const QModelIndex row = index.siblingAtColumn(0);
    if (!m_model.isGrouped())
        return row.row();
    // Rows above it: for every ancestor level, the earlier siblings with what they show.
    const auto shownBelow = [this](const QModelIndex &i, const auto &self) -> int {
        if (!isExpanded(i))
            return 0;
        int n = m_model.rowCount(i);
        if (m_model.isGroupRow(m_model.index(0, 0, i))) {
            for (int r = 0; r < m_model.rowCount(i); ++r)
                n += self(m_model.index(r, 0, i), self);
        }
        return n;
    };
    int count = 0;
    for (QModelIndex i = row; i.isValid(); i = i.parent()) {
        for (int r = 0; r < i.row(); ++r)
            count += 1 + shownBelow(m_model.index(r, 0, i.parent()), shownBelow);
        if (i.parent().isValid())
            count += 1;
    }
    return count;
}

QRect ItemTableView::groupArrowRect(const QModelIndex &index, const QRect &row) const
{
    return QRect(row.left() + (levelOf(index)) * GroupIndent + 2, row.top(), GroupIndent,
                 row.height());
}

void ItemTableView::drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const
{
    if (!m_model.isGroupRow(index)) {
        QTreeView::drawRow(painter, option, index);
        return;
    }
    const QRect row(0, option.rect.top(), viewport()->width(), option.rect.height());
    const QPalette pal = palette();
    const bool selected = selectionModel()->isSelected(index);
    painter->save();
    painter->fillRect(row, selected ? pal.color(QPalette::Highlight) : itemcolors::groupRow());
    painter->setPen(pal.color(QPalette::Midlight).darker(110));
    painter->drawLine(row.bottomLeft(), row.bottomRight());

    QStyleOption arrow;
    arrow.rect = groupArrowRect(index, row).adjusted(3, 7, -3, -7);
    arrow.palette = pal;
    arrow.palette.setColor(QPalette::ButtonText, selected ? pal.color(QPalette::HighlightedText)
                                                          : pal.color(QPalette::Text));
    style()->drawPrimitive(isExpanded(index) ? QStyle::PE_IndicatorArrowDown
                                             : QStyle::PE_IndicatorArrowRight,
                           &arrow, painter, this);
    int x = groupArrowRect(index, row).right() + 4;
    const QPixmap picture = index.data(Qt::DecorationRole).value<QPixmap>();
    if (!picture.isNull()) {
        painter->drawPixmap(x, row.top() + (row.height() - 24) / 2, picture);
        x += 28;
    }
    QFont bold = font();
    bold.setBold(true);
    painter->setFont(bold);
    painter->setPen(selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
    painter->drawText(QRect(x, row.top(), row.right() - x - 4, row.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
    if (currentIndex().siblingAtColumn(0) == index.siblingAtColumn(0) && hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.rect = row.adjusted(1, 1, -1, -1);
        focus.palette = pal;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, this);
    }
    painter->restore();
}

void ItemTableView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && m_model.isGroupRow(index)) {
        const QRect row(0, visualRect(index).top(), viewport()->width(),
                        visualRect(index).height());
        if (groupArrowRect(index, row).contains(event->position().toPoint()))
            setExpanded(index, !isExpanded(index));
    }
    QTreeView::mousePressEvent(event);
}

bool ItemTableView::viewportEvent(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QTreeView::viewportEvent(event);
    auto *help = static_cast<QHelpEvent *>(event);
    const QModelIndex index = indexAt(help->pos());
    QString hint = index.data(Qt::ToolTipRole).toString();
    if (hint.isEmpty() && index.isValid()) {
        // A cell whose text is cut off shows it whole.
        const QString text = index.data(Qt::DisplayRole).toString();
        const int room = m_model.isGroupRow(index)
                             ? viewport()->width() - 60
                             : visualRect(index).width() - 2 * CellPadding - 4;
        if (fontMetrics().horizontalAdvance(text) > room)
            hint = text;
    }
    if (hint.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), hint, viewport(), visualRect(index));
    return true;
}

void ItemTableView::setHeaderMenuTexts(const QString &removeGrouping, const QString &groupBy)
{
    m_removeGroupingText = removeGrouping;
    m_groupByText = groupBy;
}

void ItemTableView::showHeaderMenu(const QPoint &pos)
{
    headerMenu(m_header->logicalIndexAt(pos))->exec(m_header->mapToGlobal(pos));
}

std::unique_ptr<QMenu> ItemTableView::headerMenu(int column)
{
    auto menu = std::make_unique<QMenu>(this);
    if (column >= 0 && columnInfo(column).groupable) {
        if (m_model.grouping().contains(column))
            menu->addAction(m_removeGroupingText, this, [this, column] { ungroup(column); });
        else
            menu->addAction(m_groupByText, this, [this, column] { groupBy(column); });
        menu->addSeparator();
    }
    for (int c = 0; c < ItemColumnCount; ++c) {
        if (!columnInfo(c).customizable)
            continue;
        const QString caption =
            m_model.headerData(c, Qt::Horizontal, ItemModel::HeaderCaptionRole).toString();
        QAction *a = menu->addAction(caption);
        a->setCheckable(true);
        a->setChecked(!m_header->isSectionHidden(c));
        connect(a, &QAction::toggled, this, [this, c](bool on) { setColumnShown(c, on); });
    }
    return menu;
}

} // namespace quorvo
