#include "ui/logbook/dayview.h"

#include "repository/itemtable.h"
#include "ui/logbook/calendarstorage.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <utility>

namespace quorvo {

namespace {
constexpr int IconSize = 16;
constexpr int SlotsPerHour = 60 / DayView::SlotMinutes;
// Narrower than this an event is a coloured bar without picture or caption.
constexpr int ShortestLabelledWidth = 40;
} // namespace

DayView::DayView(CalendarStorage &storage, PictureSource pictures, QWidget *parent)
    : QAbstractScrollArea(parent), m_storage(storage), m_pictures(std::move(pictures))
{
    setObjectName(QStringLiteral("sCalendarDayView"));
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_slotHeight = std::max(22, fontMetrics().height() + 6);
    m_changed.setSingleShot(true);
    m_changed.setInterval(0);
    connect(&m_changed, &QTimer::timeout, this, &DayView::Refresh);
    connect(&storage, &CalendarStorage::changed, &m_changed, qOverload<>(&QTimer::start));
}

void DayView::setDate(const QDate &day)
{
    if (day == m_day)
        return;
    m_day = day;
    Refresh();
}

void DayView::Refresh()
{
    m_changed.stop();
    m_rows = m_storage.eventsOn(m_day);
    m_slotStart.assign(SlotCount + 1, int(m_rows.size()));
    for (int i = int(m_rows.size()) - 1; i >= 0; --i)
        m_slotStart[size_t(slotOf(m_rows[size_t(i)]))] = i;
    for (int s = SlotCount - 1; s >= 0; --s)
        m_slotStart[size_t(s)] = std::min(m_slotStart[size_t(s)], m_slotStart[size_t(s) + 1]);

    // Events that left the day, or the table, leave the selection.
    QList<std::int32_t> kept;
    for (const std::int32_t id : std::as_const(m_selected)) {
        const int row = m_storage.table().rowOfId(id);
        if (row >= 0 && std::find(m_rows.cbegin(), m_rows.cend(), row) != m_rows.cend())
            kept.append(id);
    }
    updateScrollBar();
    viewport()->update();
    if (kept != m_selected) {
        m_selected = kept;
        Q_EMIT selectionChanged();
    }
}

int DayView::slotOf(int row) const
{
    // A day count holds 10:00 as 9:59:59.99…; whole seconds first, so a time on a slot's
    // edge falls into the slot it names.
    const double days = m_storage.table().at(row).LastUsed - dateToDays(m_day);
    const int minute = int(std::llround(days * 24 * 60 * 60) / 60);
    return std::clamp(minute / SlotMinutes, 0, SlotCount - 1);
}

void DayView::setSelectedIds(const QList<std::int32_t> &ids)
{
    if (ids == m_selected)
        return;
    m_selected = ids;
    viewport()->update();
    Q_EMIT selectionChanged();
}

int DayView::rulerWidth() const
{
    return fontMetrics().horizontalAdvance(QStringLiteral("00:00")) + 24;
}

QRect DayView::slotEventRect(int slot, int index, int count) const
{
    const int left = rulerWidth() + 2;
    const int width = std::max(1, viewport()->width() - left - 2);
    const int x0 = left + width * index / count;
    const int x1 = left + width * (index + 1) / count;
    const int top = slot * m_slotHeight - verticalScrollBar()->value();
    return QRect(x0, top + 1, std::max(1, x1 - x0 - 1), m_slotHeight - 2);
}

std::int32_t DayView::eventAt(const QPoint &pos) const
{
    const int slot = (pos.y() + verticalScrollBar()->value()) / m_slotHeight;
    if (slot < 0 || slot >= SlotCount || m_slotStart.empty())
        return 0;
    const int begin = m_slotStart[size_t(slot)];
    const int count = m_slotStart[size_t(slot) + 1] - begin;
    for (int i = 0; i < count; ++i) {
        if (slotEventRect(slot, i, count).contains(pos))
            return m_storage.table().at(m_rows[size_t(begin + i)]).ID;
    }
    return 0;
}

QRect DayView::eventRect(std::int32_t id) const
{
    const int row = m_storage.table().rowOfId(id);
    const auto it = std::find(m_rows.cbegin(), m_rows.cend(), row);
    if (row < 0 || it == m_rows.cend())
        return {};
    const int slot = slotOf(row);
    const int begin = m_slotStart[size_t(slot)];
    return slotEventRect(slot, int(it - m_rows.cbegin()) - begin,
                         m_slotStart[size_t(slot) + 1] - begin);
}

void DayView::scrollToSlot(int slot)
{
    verticalScrollBar()->setValue(slot * m_slotHeight);
}

void DayView::updateScrollBar()
{
    QScrollBar *bar = verticalScrollBar();
    bar->setRange(0, std::max(0, SlotCount * m_slotHeight - viewport()->height()));
    bar->setPageStep(viewport()->height());
    bar->setSingleStep(m_slotHeight);
}

const QPixmap &DayView::picture(int contentType) const
{
    auto it = m_scaled.find(contentType);
    if (it == m_scaled.end()) {
        const QPixmap full = m_pictures ? m_pictures(contentType) : QPixmap();
        it = m_scaled.insert(contentType, full.isNull()
                                              ? full
                                              : full.scaled(IconSize, IconSize, Qt::KeepAspectRatio,
                                                            Qt::SmoothTransformation));
    }
    return *it;
}

void DayView::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), palette().base());
    if (m_slotStart.empty())
        return;
    const int offset = verticalScrollBar()->value();
    const int first = std::clamp(offset / m_slotHeight, 0, SlotCount - 1);
    const int last = std::clamp((offset + viewport()->height()) / m_slotHeight, 0, SlotCount - 1);
    paintRuler(p, first, last);
    for (int slot = first; slot <= last; ++slot)
        paintSlotEvents(p, slot);
}

void DayView::paintRuler(QPainter &p, int firstSlot, int lastSlot) const
{
    const int ruler = rulerWidth();
    const int offset = verticalScrollBar()->value();
    p.fillRect(QRect(0, 0, ruler, viewport()->height()), palette().window());
    const QColor line = palette().color(QPalette::Mid);
    const QColor faint = palette().color(QPalette::Midlight);
    for (int slot = firstSlot; slot <= lastSlot; ++slot) {
        const int top = slot * m_slotHeight - offset;
        const bool hour = slot % SlotsPerHour == 0;
        p.setPen(hour ? line : faint);
        p.drawLine(hour ? 0 : ruler - 8, top, viewport()->width(), top);
        p.setPen(palette().color(QPalette::WindowText));
        const int minute = slot % SlotsPerHour * SlotMinutes;
        if (hour) {
            p.drawText(QRect(4, top, ruler - 8, m_slotHeight), Qt::AlignLeft | Qt::AlignVCenter,
                       QTime(slot / SlotsPerHour, 0).toString(QStringLiteral("HH:mm")));
        } else if (minute % 15 == 0) {
            QFont small = p.font();
            small.setPointSizeF(small.pointSizeF() * 0.8);
            p.save();
            p.setFont(small);
            p.drawText(QRect(0, top, ruler - 10, m_slotHeight), Qt::AlignRight | Qt::AlignVCenter,
                       QString::number(minute));
            p.restore();
        }
    }
    p.setPen(line);
    p.drawLine(ruler, 0, ruler, viewport()->height());
}

void DayView::paintSlotEvents(QPainter &p, int slot) const
{
    const int begin = m_slotStart[size_t(slot)];
    const int count = m_slotStart[size_t(slot) + 1] - begin;
    const QColor fill = palette().color(QPalette::AlternateBase);
    const QColor chosen = palette().color(QPalette::Highlight);
    const QColor border = palette().color(QPalette::Mid);
    for (int i = 0; i < count; ++i) {
        const ItemRecord &item = m_storage.table().at(m_rows[size_t(begin + i)]);
        const QRect r = slotEventRect(slot, i, count);
        const bool selected = m_selected.contains(item.ID);
        p.fillRect(r, selected ? chosen : fill);
        if (r.width() < ShortestLabelledWidth)
            continue;
        p.setPen(border);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        const QPixmap &icon = picture(item.ContentType);
        int textLeft = r.left() + 4;
        if (!icon.isNull()) {
            p.drawPixmap(textLeft, r.top() + (r.height() - icon.height()) / 2, icon);
            textLeft += IconSize + 4;
        }
        p.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
        const QRect textRect(textLeft, r.top(), r.right() - textLeft - 2, r.height());
        QString caption = item.Caption.left(200);
        caption.replace(u'\n', u' ').replace(u'\r', u' ');
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(caption, Qt::ElideRight, textRect.width()));
    }
}

void DayView::mousePressEvent(QMouseEvent *event)
{
    const std::int32_t id = eventAt(event->position().toPoint());
    if (event->button() == Qt::RightButton) {
        // A right click selects the event under the mouse; on empty time it does nothing.
        if (id != 0 && !m_selected.contains(id))
            setSelectedIds({id});
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    if (event->modifiers() & Qt::ControlModifier) {
        if (id == 0)
            return;
        QList<std::int32_t> ids = m_selected;
        if (!ids.removeOne(id))
            ids.append(id);
        setSelectedIds(ids);
    } else {
        setSelectedIds(id != 0 ? QList<std::int32_t>{id} : QList<std::int32_t>{});
    }
}

void DayView::contextMenuEvent(QContextMenuEvent *event)
{
    // Only events have a menu; empty time and the ruler offer none.
    const std::int32_t id = eventAt(viewport()->mapFromGlobal(event->globalPos()));
    if (id != 0 && m_selected.contains(id))
        Q_EMIT eventContextMenu(id, event->globalPos());
    event->accept();
}

void DayView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBar();
}

void DayView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        m_slotHeight = std::max(22, fontMetrics().height() + 6);
        updateScrollBar();
    }
    QAbstractScrollArea::changeEvent(event);
}

} // namespace quorvo
