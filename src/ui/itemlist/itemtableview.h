#pragma once

#include "ui/itemlist/tablelayout.h"

#include <QMenu>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <memory>

namespace quorvo {

class GroupingModel;
class ItemHeaderView;
class KnownGroups;
class MatchHighlight;

// The table view `cxGrid1DBTableView1`: one row of 28 pixels per item, group rows across
// the whole width when grouped, several rows selectable, sorting by a click on a header,
// hints for cells whose text does not fit and for the reminder column.
class ItemTableView final : public QTreeView
{
    Q_OBJECT

public:
    ItemTableView(GroupingModel &model, KnownGroups &groups, QWidget *parent = nullptr);

    GroupingModel &groupingModel() const { return m_model; }
    ItemHeaderView *itemHeader() const { return m_header; }

    // The arrangement as designed (taken before anything changes it) and as it is now.
    static TableLayout designedLayout();
    TableLayout currentLayout() const;
    void applyLayout(const TableLayout &layout);

    // Groups by column at position (outermost 0; -1 innermost), or ends that grouping.
    void groupBy(int column, int position = -1);
    void ungroup(int column);
    void setColumnShown(int column, bool shown);

    // The width the shown columns take at their own widths, the view's frame and scroll
    // bar included: what the view needs to show every column without stretching.
    int naturalWidth() const;

    // The row's place from the top of the list as it is shown (groups opened or closed).
    int visualRowOf(const QModelIndex &index) const;

    static constexpr int RowHeight = 28;

    // The header menu's own entries, in the user's language.
    void setHeaderMenuTexts(const QString &removeGrouping, const QString &groupBy);
    // The menu a right click on the header over column opens (-1: beside every column).
    std::unique_ptr<QMenu> headerMenu(int column);

Q_SIGNALS:
    void columnFilterRequested(int column, const QPoint &globalPos);

protected:
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                 const QModelIndex &index) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    int fixedWidth(int column) const;
    // The caption takes the room the other columns leave, never less than its own width.
    void fitCaption();
    void fitFixedColumns();
    void showHeaderMenu(const QPoint &pos);
    QRect groupArrowRect(const QModelIndex &index, const QRect &row) const;
    int levelOf(const QModelIndex &index) const;

    GroupingModel &m_model;
    ItemHeaderView *m_header = nullptr;
    int m_captionWidth = 0; // as laid out or set by the user, before it is stretched
    bool m_fitting = false;
    QString m_removeGroupingText = QStringLiteral("Remove grouping");
    QString m_groupByText = QStringLiteral("Group By This Column");
};

// Cells of the table view: pictures centred in the picture columns, the `Group` editor.
class ItemTableDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    ItemTableDelegate(KnownGroups &groups, QObject *parent = nullptr);
    // The search whose finds the cells mark; none when nullptr.
    void setHighlight(const MatchHighlight *highlight) { m_highlight = highlight; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

private:
    void paintFind(QPainter *painter, const QStyleOptionViewItem &option,
                   const QModelIndex &index) const;

    KnownGroups &m_groups;
    const MatchHighlight *m_highlight = nullptr;
};

} // namespace quorvo
