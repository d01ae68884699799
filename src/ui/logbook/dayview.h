#pragma once

#include <QAbstractScrollArea>
#include <QDate>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <vector>

namespace quorvo {

class CalendarStorage;

// The logbook's day: a time scale of 5-minute slots down the left, and each item used on
// the day as a read-only event in the slot of its `LastUsed` time, with the picture of its
// content type. Events of one slot share its width. Only the slots in sight are painted,
// so a day of many thousand items scrolls as lightly as a quiet one.
class DayView final : public QAbstractScrollArea
{
    Q_OBJECT

public:
    static constexpr int SlotMinutes = 5;
    static constexpr int SlotCount = 24 * 60 / SlotMinutes;

    using PictureSource = std::function<QPixmap(int contentType)>;
    DayView(CalendarStorage &storage, PictureSource pictures, QWidget *parent = nullptr);

    void setDate(const QDate &day);
    // Reads the day's events again now; changes of the table are read once the event loop
    // is free, however many rows they touched.
    void Refresh();
    QDate date() const { return m_day; }
    // The table rows of the day's events, by time.
    const std::vector<int> &eventRows() const { return m_rows; }

    // The selected events' `ID`s in the order they were picked.
    const QList<std::int32_t> &selectedIds() const { return m_selected; }
    void setSelectedIds(const QList<std::int32_t> &ids);

    // The event under a point of the viewport, 0 for none.
    std::int32_t eventAt(const QPoint &pos) const;
    // Where an event of the day is drawn, in viewport coordinates; empty when it is not.
    QRect eventRect(std::int32_t id) const;
    int slotHeight() const { return m_slotHeight; }
    void scrollToSlot(int slot);

Q_SIGNALS:
    void selectionChanged();
    // A right click on an event, which is selected by then.
    void eventContextMenu(std::int32_t id, const QPoint &globalPos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void updateScrollBar();
    int slotOf(int row) const;
    int rulerWidth() const;
    QRect slotEventRect(int slot, int index, int count) const;
    const QPixmap &picture(int contentType) const;
    void paintRuler(QPainter &p, int firstSlot, int lastSlot) const;
    void paintSlotEvents(QPainter &p, int slot) const;

    CalendarStorage &m_storage;
    PictureSource m_pictures;
    QDate m_day;
    std::vector<int> m_rows;
    // For each slot, where its events begin in m_rows; one more entry marks the end.
    std::vector<int> m_slotStart;
    QList<std::int32_t> m_selected;
    QTimer m_changed;
    int m_slotHeight = 22;
    mutable QHash<int, QPixmap> m_scaled;
};

} // namespace quorvo
