#pragma once

#include "ui/itemlist/columnfilter.h"
#include "ui/itemlist/groupingmodel.h"
#include "ui/itemlist/matchhighlight.h"
#include "ui/itemlist/tablelayout.h"

#include <QMap>
#include <QModelIndex>
#include <QObject>
#include <QTimer>
#include <functional>

class QAbstractItemView;
class QKeyEvent;
class QStackedWidget;

namespace quorvo {

struct AppState;
class EmptyListNotice;
class ItemCardView;
class ItemModel;
class ItemTablePanel;
class ItemTableView;
class KnownGroups;
class TfrmMain;

// The main window's item list: the grid `cxGrid1` with its card and table views over the
// item table, the "Views" commands, the search box, the focus and refresh rules that other
// commands rely on, the saved table layout and the split between list and preview.
//
// What happens to a clicked item (its preview), the item menu and the deletion belong to
// other parts of the window; the list tells them through its signals.
class ItemList final : public QObject
{
    Q_OBJECT

public:
    enum class View { None, Cards, Table };
    enum class NavGroup { Actions, Views, Search };

    ItemList(AppState &state, TfrmMain &frm);
    ~ItemList() override;

    ItemModel &model() const { return *m_model; }
    GroupingModel &tableModel() const { return *m_tableModel; }
    GroupingModel &cardModel() const { return *m_cardModel; }
    QStackedWidget *cxGrid1() const { return m_grid; }
    ItemTablePanel *tablePanel() const { return m_tablePanel; }
    ItemTableView *cxGrid1DBTableView1() const;
    ItemCardView *cxGrid1DBCardView1() const { return m_cardView; }
    KnownGroups &groups() const { return *m_groups; }
    View shownView() const { return m_view; }
    // The view shown and its model; nullptr before the first view is picked.
    QAbstractItemView *shownGridView() const;
    GroupingModel *shownModel() const;
    // The table view's layout as designed, taken when the list was made.
    const TableLayout &OriginalLayout() const { return m_originalLayout; }

    // --- start-up and after the settings dialog
    // After every load of the item table: the known group names from "Groups" and the
    // saved table layout.
    void TableLoaded();
    // The view that "ActiveLevel" names, picked without a sender.
    void ShowStartView();
    // The display of `LastUsed` from the settings DateFormat and TimeFormat.
    void ApplyDateFormat();
    // The list's own texts after the window and the library texts were translated.
    void Retranslate();
    // The keyboard focus at the window's first showing: the view of items where it shows.
    void TakeStartFocus();
    // Closes every group of the table view and focuses the first record; an ungrouped table
    // view focuses its newest item, as at its opening.
    void CollapseGroupsAndFocusFirst();

    // --- the "Views" group; byUser false is a call without a sender
    void dxNavBar1DefaultClick(bool byUser);
    void dxNavBar1ResearchClick(bool byUser);
    void dxNavBar1SaveLayoutClick();
    void dxNavBar1DefaultLayoutClick();

    // --- search: button 0 searches for the box's text, button 1 clears
    void beFilterPropertiesButtonClick(int button);
    // A key pressed in the search box: Down goes into the results, Enter copies the focused
    // result back, Escape clears; true when the key was used.
    bool beFilterKeyDown(int key);
    // The search runs this long after the last change typed into the box.
    static constexpr int TypingPause = 200;
    // The text of the search in force, empty for none.
    QString searchText() const { return m_searchText; }
    const MatchHighlight &highlight() const { return m_highlight; }
    // What the list says in place of items (its title and hint on two lines), empty while it
    // shows some.
    QString emptyNotice() const;
    // A table view column's filter: an entry of its drop-down, no condition for "(All)".
    void setColumnFilter(int column, const std::optional<ColumnCondition> &condition);

    // --- focus and refresh
    // The first row or card; with intoGroups the table view's first item below the group
    // rows (their groups expanded), as after a search, a filter or a new grouping.
    void FocusFirstRecord(bool intoGroups = false);
    void RefreshFocusedItem();
    // After a capture: the item at the table's cursor (the new or found one) gets the focus
    // and a fresh preview; in the card view that is the first card, the newest.
    void FocusCapturedItem();
    // The item at that item-table row gets the focus in the view shown, its groups
    // expanded, and a fresh preview; false when the view does not show it.
    bool FocusTableRow(int tableRow);
    // The `ID` of the item next to the focused one in the view shown that is not among the
    // given table rows (below it, else above); 0 when there is none. Where the focus goes
    // after those rows are deleted.
    std::int32_t neighbourOutside(const QList<int> &tableRows) const;
    // The group rows of the table view that are expanded, as label paths, and expanding
    // those of them that exist again (after a change that rebuilt the groups).
    QStringList expandedGroups() const;
    void expandGroups(const QStringList &paths);
    void ClearSelection();
    // Writes an edit still open in the table view into its item.
    void CommitOpenEdit();
    void SetNavGroupEnabled(NavGroup group, bool enabled);
    int navGroupTag(NavGroup group) const;
    // The mouse-press rule; without a sender it acts as a press on a group row.
    void gridMousePress(bool bySender, const QModelIndex &index = {});
    // The known group names of the view shown go to "Groups" and the settings are saved.
    void SyncGroupLists();
    // The hourly look at the day: date groups move on when it has changed.
    void DayChangeTimerTick();

    // Asked before the preview is rebuilt for another item or cleared, which would drop an
    // edit in it; false keeps the focus on the item shown and its preview as it is.
    void setLeaveGuard(std::function<bool()> guard) { m_leaveGuard = std::move(guard); }

    // The item table row of the focused data row or card; -1 for a group row or none.
    int focusedTableRow() const;
    // One index per selected row or card of the view shown, group rows included, in
    // selection order.
    QModelIndexList selectedEntries() const;
    // The item table rows of the selected data rows or cards, in selection order.
    QList<int> selectedTableRows() const;

Q_SIGNALS:
    // The click handler of the preview: show the item table row tableRow, which is the
    // focusedIndex-th row or card of the view shown. The handler keeps fCurrentSelectedRow.
    void itemClicked(int focusedIndex, int tableRow);
    void clearPreview();
    // A press in the grid (after the leave guard let it through).
    void gridPressed();
    void deleteSelectedRequested();
    void itemMenuRequested(const QPoint &globalPos);
    // Enter on an item: what a double click on it does.
    void itemActivated();
    // A left press on the `Protected` or `Favorite` value of a data row or card, before the
    // click builds the preview.
    void flagCellPressed(int tableRow, int column);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Focuses the table row of the item used last that the table shows; false when none.
    bool focusNewestInTable();
    void showView(View view);
    void fitTableWidth();
    void cellClick(const QModelIndex &index);
    void dispatchFlagCell(const QModelIndex &index, int column);
    void enableItemCommands(int tableRow);
    void setItemCommandsEnabled(bool enabled);
    void setLayoutCommandsEnabled(bool enabled);
    void writeActiveLevel(int level);
    bool storeLayout(const TableLayout &layout);
    void splitterMoved();
    void showColumnFilter(int column, const QPoint &globalPos);
    void applyTableFilter();
    void wireNavBar();
    // The preview and the item commands follow the focus however it moved (keys, a search,
    // a filter, a grouping, a deletion); several moves in one go give one refresh.
    void followFocus();
    void applySearch(const QString &text);
    void searchTyped();
    // The count under the search box, the notice of an empty list and the item commands
    // after the rows shown or the focus changed.
    void updateListState();
    bool handleKey(QAbstractItemView *view, const QKeyEvent &key);
    void clearShownItem();
    // Whether the preview may be rebuilt for target (invalid: cleared). When the guard
    // refuses, the focus goes back to the item shown.
    bool mayLeavePreview(const QModelIndex &target);

    AppState &m_state;
    TfrmMain &m_frm;
    KnownGroups *m_groups = nullptr;
    ItemModel *m_model = nullptr;
    GroupingModel *m_tableModel = nullptr;
    GroupingModel *m_cardModel = nullptr;
    QStackedWidget *m_grid = nullptr;
    // The window's list and preview splitter, whose size the table view follows.
    QObject *m_splitter = nullptr;
    ItemTablePanel *m_tablePanel = nullptr;
    ItemCardView *m_cardView = nullptr;
    View m_view = View::None;
    TableLayout m_originalLayout;
    int m_navTags[3] = {1, 1, 1};
    bool m_filtering = false;
    // The card field under the left button's last press, -1 for none; the card view reports
    // the pressed card without the position.
    int m_cardPressField = -1;
    // The table view's filter: the search (when one is in force) and the column conditions.
    GroupingModel::RowFilter m_search;
    QMap<int, ColumnCondition> m_conditions;
    QTimer m_dayTimer;
    QTimer m_focusFollower;
    QTimer m_typing;
    QString m_searchText;
    MatchHighlight m_highlight;
    EmptyListNotice *m_cardNotice = nullptr;
    EmptyListNotice *m_tableNotice = nullptr;
    QPersistentModelIndex m_previewed; // the row or card the preview was last built for
    bool m_keyRepeating = false;
    std::function<bool()> m_leaveGuard;
};

} // namespace quorvo
