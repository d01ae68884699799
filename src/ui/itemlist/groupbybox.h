#pragma once

#include <QFrame>
#include <QList>

namespace quorvo {

// The grouping panel above the table view's header. Empty, it asks for a column header to
// be dragged onto it; otherwise it shows one button per grouped column, outermost first.
// A click on a button turns its group order round; dragging it back to the header (or the
// button's menu) ends the grouping by that column.
class GroupByBox final : public QFrame
{
    Q_OBJECT

public:
    struct Entry
    {
        int column = 0;
        QString caption;
        bool descending = false;
    };

    explicit GroupByBox(QWidget *parent = nullptr);

    void setEmptyText(const QString &text);
    QString emptyText() const { return m_emptyText; }
    // The text of the button menu's one entry.
    void setRemoveText(const QString &text) { m_removeText = text; }
    void setEntries(const QList<Entry> &entries);
    const QList<Entry> &entries() const { return m_entries; }

    QSize sizeHint() const override;

Q_SIGNALS:
    // A column header was dropped at this grouping position.
    void groupRequested(int column, int position);
    void ungroupRequested(int column);
    void groupOrderToggled(int column);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QList<QRect> entryRects() const;
    int entryAt(const QPoint &pos) const;
    int dropPosition(const QPoint &pos) const;

    QString m_emptyText;
    QString m_removeText = QStringLiteral("Remove grouping");
    QList<Entry> m_entries;
    int m_pressed = -1;
    QPoint m_pressPos;
    bool m_dropping = false;
};

} // namespace quorvo
