#include "ui/itemlist/itemheaderview.h"

#include "ui/itemlist/itemcolumn.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionHeader>

namespace quorvo {

namespace {

const QString ColumnMime = QStringLiteral("application/x-quorvo-column");

} // namespace

ItemHeaderView::ItemHeaderView(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setObjectName(QStringLiteral("cxGrid1DBTableView1Header"));
    setSectionsClickable(true);
    // Moving is done by this class's own drag, which can also leave the header.
    setSectionsMovable(false);
    setHighlightSections(false);
    setSortIndicatorShown(true);
    setSortIndicatorClearable(true);
    setStretchLastSection(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setContextMenuPolicy(Qt::CustomContextMenu);
    viewport()->setAcceptDrops(true);
}

QMimeData *ItemHeaderView::columnMimeData(int column, Origin origin)
{
    auto *data = new QMimeData;
    data->setData(ColumnMime,
                  QByteArray::number(column) + (origin == Origin::Header ? " h" : " g"));
    return data;
}

bool ItemHeaderView::columnFromMimeData(const QMimeData *data, int *column, Origin *origin)
{
    if (!data || !data->hasFormat(ColumnMime))
        return false;
    const QList<QByteArray> parts = data->data(ColumnMime).split(' ');
    bool ok = false;
    const int c = parts.value(0).toInt(&ok);
    if (!ok || c < 0 || c >= ItemColumnCount || parts.size() != 2)
        return false;
    *column = c;
    *origin = parts.at(1) == "h" ? Origin::Header : Origin::GroupByBox;
    return true;
}

void ItemHeaderView::setFilteredColumns(const QSet<int> &columns)
{
    m_filtered = columns;
    viewport()->update();
}

bool ItemHeaderView::hasFilterButton(int logicalIndex) const
{
    return logicalIndex >= 0 && logicalIndex < ItemColumnCount &&
           columnInfo(logicalIndex).filterable;
}

QRect ItemHeaderView::filterButtonRect(int logicalIndex) const
{
    if (!hasFilterButton(logicalIndex) || isSectionHidden(logicalIndex))
        return {};
    const int right = sectionViewportPosition(logicalIndex) + sectionSize(logicalIndex);
    return QRect(right - FilterButtonWidth, 0, FilterButtonWidth, height());
}

void ItemHeaderView::initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    // Qt draws an ascending sort as a downward arrow; the arrow points up for A to Z here,
    // as in the desktop's file managers.
    if (option->sortIndicator == QStyleOptionHeader::SortDown)
        option->sortIndicator = QStyleOptionHeader::SortUp;
    else if (option->sortIndicator == QStyleOptionHeader::SortUp)
        option->sortIndicator = QStyleOptionHeader::SortDown;
}

void ItemHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    // Styles place the sort arrow beside the title and may reach past a narrow section into
    // the next column's title: nothing of a section is drawn outside it.
    painter->setClipRect(rect, Qt::IntersectClip);
    if (!hasFilterButton(logicalIndex) || rect.width() <= 2 * FilterButtonWidth) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    // The section proper, then the drop-down button as a narrow part of its own.
    const QRect button(rect.right() - FilterButtonWidth + 1, rect.top(), FilterButtonWidth,
                       rect.height());
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = button;
    opt.section = logicalIndex;
    opt.position = QStyleOptionHeader::End;
    style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
    painter->save();
    QHeaderView::paintSection(painter, rect.adjusted(0, 0, -FilterButtonWidth, 0), logicalIndex);
    painter->restore();

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const bool active = m_filtered.contains(logicalIndex);
    const QColor color =
        active ? palette().color(QPalette::Highlight) : palette().color(QPalette::Dark);
    const QPointF c = QRectF(button).center();
    QPainterPath arrow;
    arrow.moveTo(c.x() - 3.5, c.y() - 1.5);
    arrow.lineTo(c.x() + 3.5, c.y() - 1.5);
    arrow.lineTo(c.x(), c.y() + 2.5);
    arrow.closeSubpath();
    painter->fillPath(arrow, color);
    painter->restore();
}

bool ItemHeaderView::onResizeHandle(const QPoint &pos) const
{
    const int grip = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
    const int section = logicalIndexAt(pos);
    if (section < 0)
        return true;
    const int left = sectionViewportPosition(section);
    const int right = left + sectionSize(section);
    return pos.x() - left < grip || right - pos.x() <= grip;
}

void ItemHeaderView::mousePressEvent(QMouseEvent *event)
{
    m_pressed = -1;
    m_filterPress = false;
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        const int section = logicalIndexAt(pos);
        if (filterButtonRect(section).contains(pos)) {
            // The button is not part of the section's click: it must not sort.
            m_filterPress = true;
            Q_EMIT filterButtonClicked(section,
                                       mapToGlobal(filterButtonRect(section).bottomLeft()));
            event->accept();
            return;
        }
        if (!onResizeHandle(pos)) {
            m_pressed = section;
            m_pressPos = pos;
        }
    }
    QHeaderView::mousePressEvent(event);
}

void ItemHeaderView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressed >= 0 && (event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - m_pressPos).manhattanLength() >=
            QApplication::startDragDistance()) {
        const int column = m_pressed;
        m_pressed = -1;
        startColumnDrag(column);
        return;
    }
    QHeaderView::mouseMoveEvent(event);
}

void ItemHeaderView::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressed = -1;
    if (m_filterPress) {
        m_filterPress = false;
        event->accept();
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}

void ItemHeaderView::startColumnDrag(int column)
{
    auto *drag = new QDrag(this);
    drag->setMimeData(columnMimeData(column, Origin::Header));
    const QRect section(sectionViewportPosition(column), 0, sectionSize(column), height());
    drag->setPixmap(viewport()->grab(section));
    drag->setHotSpot(m_pressPos - section.topLeft());
    drag->exec(Qt::MoveAction);
    // The drag took the release; end the press the header still holds, away from any
    // section so that it does not count as a click.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(-1, -1), QPointF(-1, -1),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QHeaderView::mouseReleaseEvent(&release);
}

int ItemHeaderView::dropVisualIndex(const QPoint &pos) const
{
    const int logical = logicalIndexAt(pos);
    if (logical < 0)
        return pos.x() < 0 ? 0 : count();
    const int visual = visualIndex(logical);
    const int middle = sectionViewportPosition(logical) + sectionSize(logical) / 2;
    return pos.x() < middle ? visual : visual + 1;
}

void ItemHeaderView::dragEnterEvent(QDragEnterEvent *event)
{
    dragMoveEvent(event);
}

void ItemHeaderView::dragMoveEvent(QDragMoveEvent *event)
{
    int column = 0;
    Origin origin{};
    if (columnFromMimeData(event->mimeData(), &column, &origin))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ItemHeaderView::dropEvent(QDropEvent *event)
{
    int column = 0;
    Origin origin{};
    if (!columnFromMimeData(event->mimeData(), &column, &origin)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    if (origin == Origin::GroupByBox) {
        Q_EMIT ungroupDropped(column);
        return;
    }
    const int from = visualIndex(column);
    int to = dropVisualIndex(event->position().toPoint());
    if (to > from)
        --to;
    if (to != from && to >= 0 && to < count())
        moveSection(from, to);
}

} // namespace quorvo
