#pragma once

#include <QHeaderView>
#include <QSet>

class QMimeData;

namespace quorvo {

// The table view's column header. A header dragged along the header moves its column; one
// dragged onto the grouping panel above groups by it. Filterable columns carry a drop-down
// button at their right edge. A click elsewhere on a section sorts by it.
class ItemHeaderView final : public QHeaderView
{
    Q_OBJECT

public:
    explicit ItemHeaderView(QWidget *parent = nullptr);

    static constexpr int FilterButtonWidth = 14;

    // The drag data of a column, and back; origin tells the header and the grouping panel
    // apart.
    enum class Origin { Header, GroupByBox };
    static QMimeData *columnMimeData(int column, Origin origin);
    static bool columnFromMimeData(const QMimeData *data, int *column, Origin *origin);

    // Columns whose filter is in force show their button highlighted.
    void setFilteredColumns(const QSet<int> &columns);
    QRect filterButtonRect(int logicalIndex) const;

Q_SIGNALS:
    void filterButtonClicked(int column, const QPoint &globalPos);
    // A grouped column was dragged back from the grouping panel.
    void ungroupDropped(int column);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool hasFilterButton(int logicalIndex) const;
    bool onResizeHandle(const QPoint &pos) const;
    int dropVisualIndex(const QPoint &pos) const;
    void startColumnDrag(int column);

    QSet<int> m_filtered;
    int m_pressed = -1;
    QPoint m_pressPos;
    bool m_filterPress = false;
};

} // namespace quorvo
