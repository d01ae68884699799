#include "ui/itemlist/groupbybox.h"

#include "ui/itemlist/itemheaderview.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>

namespace quorvo {

namespace {

constexpr int Margin = 6;
constexpr int EntryGap = 14;
constexpr int ArrowRoom = 16;
constexpr int PanelHeight = 38;

} // namespace

GroupByBox::GroupByBox(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("cxGrid1GroupByBox"));
    setAcceptDrops(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void GroupByBox::setEmptyText(const QString &text)
{
    m_emptyText = text;
    update();
}

void GroupByBox::setEntries(const QList<Entry> &entries)
{
    m_entries = entries;
    update();
}

QSize GroupByBox::sizeHint() const
{
    return {200, PanelHeight};
}

QList<QRect> GroupByBox::entryRects() const
{
    QList<QRect> rects;
    const QFontMetrics fm(font());
    const int h = fm.height() + 10;
    int x = Margin;
    for (int i = 0; i < m_entries.size(); ++i) {
        const int w = fm.horizontalAdvance(m_entries.at(i).caption) + 16 + ArrowRoom;
        // Each further level sits a little lower, as a tree of groups reads.
        const int y = qMin(Margin + i * 3, height() - h - 2);
        rects.append(QRect(x, y, w, h));
        x += w + EntryGap;
    }
    return rects;
}

int GroupByBox::entryAt(const QPoint &pos) const
{
    const QList<QRect> rects = entryRects();
    for (int i = 0; i < rects.size(); ++i) {
        if (rects.at(i).contains(pos))
            return i;
    }
    return -1;
}

int GroupByBox::dropPosition(const QPoint &pos) const
{
    const QList<QRect> rects = entryRects();
    for (int i = 0; i < rects.size(); ++i) {
        if (pos.x() < rects.at(i).center().x())
            return i;
    }
    return int(rects.size());
}

void GroupByBox::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette pal = palette();
    p.fillRect(rect(),
               m_dropping ? pal.color(QPalette::AlternateBase) : pal.color(QPalette::Window));
    p.setPen(pal.color(QPalette::Mid));
    p.drawLine(rect().bottomLeft(), rect().bottomRight());
    if (m_entries.isEmpty()) {
        p.setPen(pal.color(QPalette::PlaceholderText));
        p.drawText(rect().adjusted(Margin + 4, 0, -Margin, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   m_emptyText);
        return;
    }
    const QList<QRect> rects = entryRects();
    for (int i = 0; i < rects.size(); ++i) {
        const QRect r = rects.at(i);
        if (i > 0) {
            // The connector from the outer group to the inner one.
            const QRect prev = rects.at(i - 1);
            p.setPen(pal.color(QPalette::Dark));
            p.drawLine(prev.right() + 1, prev.center().y(), r.left() - 1, prev.center().y());
        }
        QPainterPath box;
        box.addRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        p.fillPath(box, pal.color(QPalette::Button));
        p.setPen(pal.color(QPalette::Mid));
        p.drawPath(box);
        p.setPen(pal.color(QPalette::ButtonText));
        p.drawText(r.adjusted(8, 0, -ArrowRoom, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   m_entries.at(i).caption);
        const QPointF c(r.right() - ArrowRoom / 2.0 - 1, r.center().y() + 0.5);
        QPainterPath arrow;
        const double d = m_entries.at(i).descending ? 1 : -1;
        arrow.moveTo(c.x() - 3.5, c.y() - 2 * d);
        arrow.lineTo(c.x() + 3.5, c.y() - 2 * d);
        arrow.lineTo(c.x(), c.y() + 2 * d);
        arrow.closeSubpath();
        p.fillPath(arrow, pal.color(QPalette::Dark));
    }
}

void GroupByBox::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton ? entryAt(event->position().toPoint()) : -1;
    m_pressPos = event->position().toPoint();
    QFrame::mousePressEvent(event);
}

void GroupByBox::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressed < 0 || !(event->buttons() & Qt::LeftButton) ||
        (event->position().toPoint() - m_pressPos).manhattanLength() <
            QApplication::startDragDistance())
        return;
    const int column = m_entries.at(m_pressed).column;
    const QRect r = entryRects().at(m_pressed);
    m_pressed = -1;
    auto *drag = new QDrag(this);
    drag->setMimeData(ItemHeaderView::columnMimeData(column, ItemHeaderView::Origin::GroupByBox));
    drag->setPixmap(grab(r));
    drag->setHotSpot(m_pressPos - r.topLeft());
    drag->exec(Qt::MoveAction);
}

void GroupByBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressed >= 0 && m_pressed == entryAt(event->position().toPoint()))
        Q_EMIT groupOrderToggled(m_entries.at(m_pressed).column);
    m_pressed = -1;
    QFrame::mouseReleaseEvent(event);
}

void GroupByBox::contextMenuEvent(QContextMenuEvent *event)
{
    const int at = entryAt(event->pos());
    if (at < 0)
        return;
    const int column = m_entries.at(at).column;
    QMenu menu(this);
    menu.addAction(m_removeText, this, [this, column] { Q_EMIT ungroupRequested(column); });
    menu.exec(event->globalPos());
}

void GroupByBox::dragEnterEvent(QDragEnterEvent *event)
{
    int column = 0;
    ItemHeaderView::Origin origin{};
    if (ItemHeaderView::columnFromMimeData(event->mimeData(), &column, &origin)) {
        m_dropping = true;
        update();
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void GroupByBox::dragMoveEvent(QDragMoveEvent *event)
{
    event->acceptProposedAction();
}

void GroupByBox::dragLeaveEvent(QDragLeaveEvent *)
{
    m_dropping = false;
    update();
}

void GroupByBox::dropEvent(QDropEvent *event)
{
    m_dropping = false;
    update();
    int column = 0;
    ItemHeaderView::Origin origin{};
    if (!ItemHeaderView::columnFromMimeData(event->mimeData(), &column, &origin))
        return;
    event->acceptProposedAction();
    Q_EMIT groupRequested(column, dropPosition(event->position().toPoint()));
}

} // namespace quorvo
