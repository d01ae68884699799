#include "ui/itemlist/itemlist.h"

#include "core/settingkeys.h"
#include "core/settingsfile.h"
#include "core/translation.h"
#include "repository/appstate.h"
#include "repository/gridlayout.h"
#include "ui/itemlist/carddelegate.h"
#include "ui/itemlist/emptylistnotice.h"
#include "ui/itemlist/groupbybox.h"
#include "ui/itemlist/groupingmodel.h"
#include "ui/itemlist/itemcardview.h"
#include "ui/itemlist/itemheaderview.h"
#include "ui/itemlist/itemmodel.h"
#include "ui/itemlist/itemtablepanel.h"
#include "ui/itemlist/itemtableview.h"
#include "ui/itemlist/knowngroups.h"
#include "ui/itemlist/searchfilter.h"
#include "ui/itemlist/summaryfooter.h"
#include "ui/mainwindow/fMain.h"
#include "ui/mainwindow/navbar.h"

#include <QAction>
#include <QItemSelection>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QSet>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace quorvo {

namespace {

// One search applied to both views tests each row once: the second view takes the first
// one's answers. Rows that come or change later are tested afresh.
class SharedSearch
{
public:
    SharedSearch(const QString &text, int rows) : m_filter(text), m_memo(size_t(rows), -1) {}

    bool accepts(int row, const ItemRecord &record)
    {
        if (row < 0 || size_t(row) >= m_memo.size())
            return m_filter.accepts(record);
        qint8 &known = m_memo[size_t(row)];
        if (known < 0)
            known = m_filter.accepts(record) ? 1 : 0;
        return known != 0;
    }
    void forget() { m_memo = {}; }

private:
    SearchFilter m_filter;
    std::vector<qint8> m_memo;
};

constexpr int DayCheckInterval = 3600000;
constexpr int ResearchLevel = 1;
constexpr int DefaultLevel = 2;

const char *const GroupHeaders[] = {"dxNavBar1Group1", "dxNavBar1Group2", "dxNavBar1Group3"};
const QStringList ActionItems = {
    QStringLiteral("dxNavBar1CopyClipboard"), QStringLiteral("dxNavBar1Delete"),
    QStringLiteral("dxNavBar1OpenEdit"),      QStringLiteral("dxNavBar1AddText"),
    QStringLiteral("dxNavBar1AddImage"),      QStringLiteral("dxNavBar1SaveItem"),
    QStringLiteral("dxNavBar1Detach")};
const QStringList ViewItems = {
    QStringLiteral("dxNavBar1Default"),    QStringLiteral("dxNavBar1Logbook"),
    QStringLiteral("dxNavBar1Wizard"),     QStringLiteral("dxNavBar1Research"),
    QStringLiteral("dxNavBar1SaveLayout"), QStringLiteral("dxNavBar1DefaultLayout")};
// The commands that work on the focused item; a group row has none.
const QStringList ItemCommands = {
    QStringLiteral("dxNavBar1Delete"), QStringLiteral("dxNavBar1CopyClipboard"),
    QStringLiteral("dxNavBar1OpenEdit"), QStringLiteral("dxNavBar1SaveItem"),
    QStringLiteral("dxNavBar1Detach")};

// Visits the group rows below parent with the path of labels down to each, going into a
// group when visit says so.
void walkGroups(const GroupingModel &model, const QModelIndex &parent, const QString &path,
                const std::function<bool(const QModelIndex &, const QString &)> &visit)
{
    for (int r = 0; r < model.rowCount(parent); ++r) {
        const QModelIndex i = model.index(r, 0, parent);
        if (!model.isGroupRow(i))
            continue;
        const QString here = path + u'\x1f' + i.data(GroupingModel::GroupLabelRole).toString();
        if (visit(i, here))
            walkGroups(model, i, here, visit);
    }
}

// The item table row shown by model that was used last (the later row of equal ones), -1
// when it shows none.
int newestShownRow(const GroupingModel &model, const ItemTable &table)
{
    int newest = -1;
    for (int row = 0; row < table.size(); ++row) {
        if ((newest < 0 || table.at(row).LastUsed >= table.at(newest).LastUsed) &&
            model.indexOfTableRow(row).isValid())
            newest = row;
    }
    return newest;
}

} // namespace

ItemList::ItemList(AppState &state, TfrmMain &frm) : QObject(&frm), m_state(state), m_frm(frm)
{
    setObjectName(QStringLiteral("ItemList"));
    m_groups = new KnownGroups(this);
    m_model = new ItemModel(state, this);
    m_tableModel = new GroupingModel(*m_model, this);
    m_cardModel = new GroupingModel(*m_model, this);
    m_cardModel->setWholeItemColumn(colGroup);
    // A row is entered at its first cell, the kind's picture: it names the item.
    m_tableModel->setWholeItemColumn(colContentType);
    // The newest item comes first in the card view.
    m_cardModel->sort(colLastUsed, Qt::DescendingOrder);

    m_grid = new QStackedWidget(frm.Panel1());
    m_grid->setObjectName(QStringLiteral("cxGrid1"));
    m_cardView = new ItemCardView(*m_cardModel, *m_groups, m_grid);
    m_tablePanel = new ItemTablePanel(*m_tableModel, *m_groups, m_grid);
    m_grid->addWidget(m_cardView);
    m_grid->addWidget(m_tablePanel);
    QLayout *panel = frm.Panel1()->layout();
    if (!panel) {
        panel = new QVBoxLayout(frm.Panel1());
        panel->setContentsMargins(0, 0, 0, 0);
    }
    panel->addWidget(m_grid);
    m_originalLayout = cxGrid1DBTableView1()->currentLayout();

    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(cxGrid1DBTableView1()),
                                    static_cast<QAbstractItemView *>(m_cardView)}) {
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
        const auto follow = [this](const auto *sender, auto signal) {
            connect(sender, signal, &m_focusFollower, qOverload<>(&QTimer::start));
        };
        const QItemSelectionModel *selection = view->selectionModel();
        follow(selection, &QItemSelectionModel::currentChanged);
        follow(selection, &QItemSelectionModel::selectionChanged);
        const QAbstractItemModel *model = view->model();
        follow(model, &QAbstractItemModel::modelReset);
        follow(model, &QAbstractItemModel::rowsRemoved);
        follow(model, &QAbstractItemModel::rowsInserted);
        follow(model, &QAbstractItemModel::layoutChanged);
    }
    m_cardView->cardDelegate()->setHighlight(&m_highlight);
    if (auto *cells = qobject_cast<ItemTableDelegate *>(cxGrid1DBTableView1()->itemDelegate()))
        cells->setHighlight(&m_highlight);
    m_cardNotice = new EmptyListNotice(*m_cardView);
    m_tableNotice = new EmptyListNotice(*cxGrid1DBTableView1());
    m_focusFollower.setSingleShot(true);
    m_focusFollower.setInterval(0);
    connect(&m_focusFollower, &QTimer::timeout, this, &ItemList::followFocus);
    // Ctrl+F goes to the search box from anywhere in the window.
    auto *find = new QShortcut(QKeySequence::Find, &m_frm);
    connect(find, &QShortcut::activated, &m_frm, &TfrmMain::ShowSearchBox);
    // The search follows the typing once it pauses, so that a fast typist's letters never
    // wait for a search of a text already left behind.
    m_typing.setSingleShot(true);
    m_typing.setInterval(TypingPause);
    connect(&m_typing, &QTimer::timeout, this, &ItemList::searchTyped);
    connect(cxGrid1DBTableView1(), &QAbstractItemView::clicked, this, [this](const QModelIndex &i) {
        if (m_tableModel->isGroupRow(i))
            return;
        dispatchFlagCell(i, i.column());
        cellClick(i);
    });
    connect(m_cardView, &QAbstractItemView::pressed, this, [this](const QModelIndex &i) {
        dispatchFlagCell(i, std::exchange(m_cardPressField, -1));
        cellClick(i);
    });
    connect(m_tableModel, &GroupingModel::groupingChanged, this,
            [this] { FocusFirstRecord(true); });
    connect(cxGrid1DBTableView1(), &ItemTableView::columnFilterRequested, this,
            &ItemList::showColumnFilter);
    connect(m_groups, &KnownGroups::entered, this, &ItemList::SyncGroupLists, Qt::QueuedConnection);
    connect(frm.cxSplitter1(), &QSplitter::splitterMoved, this, &ItemList::splitterMoved);
    m_splitter = frm.cxSplitter1();
    m_splitter->installEventFilter(this);
    wireNavBar();

    m_dayTimer.setInterval(DayCheckInterval);
    connect(&m_dayTimer, &QTimer::timeout, this, &ItemList::DayChangeTimerTick);
    m_dayTimer.start();
}

ItemList::~ItemList() = default;

ItemTableView *ItemList::cxGrid1DBTableView1() const
{
    return m_tablePanel->view();
}

void ItemList::wireNavBar()
{
    NavBar *nav = m_frm.dxNavBar1();
    const auto onTrigger = [&](const char *name, auto handler) {
        if (QAction *a = nav->item(QString::fromLatin1(name)))
            connect(a, &QAction::triggered, this, handler);
    };
    onTrigger("dxNavBar1Default", [this] { dxNavBar1DefaultClick(true); });
    onTrigger("dxNavBar1Research", [this] { dxNavBar1ResearchClick(true); });
    onTrigger("dxNavBar1SaveLayout", [this] { dxNavBar1SaveLayoutClick(); });
    onTrigger("dxNavBar1DefaultLayout", [this] { dxNavBar1DefaultLayoutClick(); });
    // The Logbook and Wizard panels are not part of the list: their entries cannot be
    // picked until the panel's owner wires them.
    for (const char *name : {"dxNavBar1Logbook", "dxNavBar1Wizard"}) {
        if (QAction *a = nav->item(QString::fromLatin1(name))) {
            a->setEnabled(false);
            a->setToolTip(QStringLiteral("Not part of this build yet"));
        }
    }
    connect(nav->filterButton(0), &QAction::triggered, this,
            [this] { beFilterPropertiesButtonClick(0); });
    connect(nav->filterButton(1), &QAction::triggered, this,
            [this] { beFilterPropertiesButtonClick(1); });
    connect(nav->beFilter(), &QLineEdit::textEdited, &m_typing, qOverload<>(&QTimer::start));
    nav->beFilter()->installEventFilter(this);
    setLayoutCommandsEnabled(false);
}

// ---------------------------------------------------------------- start-up

void ItemList::TableLoaded()
{
    m_groups->readFrom(*m_state.Settings);
    if (const std::optional<QByteArray> saved = LoadGridLayout(m_state)) {
        if (const std::optional<TableLayout> layout = TableLayout::fromBytes(*saved))
            cxGrid1DBTableView1()->applyLayout(*layout);
    }
}

void ItemList::ShowStartView()
{
    if (readSetting(*m_state.Settings, keys::ActiveLevel) == ResearchLevel)
        dxNavBar1ResearchClick(false);
    else
        dxNavBar1DefaultClick(false);
}

void ItemList::ApplyDateFormat()
{
    m_model->setDateFormats(readSetting(*m_state.Settings, keys::DateFormat),
                            readSetting(*m_state.Settings, keys::TimeFormat));
}

void ItemList::Retranslate()
{
    m_cardView->cardDelegate()->retranslate(m_state);
    m_tablePanel->groupByBox()->setEmptyText(m_frm.libraryTexts().text(LibraryText::GroupByBox));
    const QString removeGrouping = Translate(m_state, QStringLiteral("Remove grouping"));
    m_tablePanel->groupByBox()->setRemoveText(removeGrouping);
    cxGrid1DBTableView1()->setHeaderMenuTexts(
        removeGrouping, Translate(m_state, QStringLiteral("Group By This Column")));
    m_tablePanel->footer()->setCountFormat(m_frm.footerSummaryFormat());
    m_tableModel->setGroupSummaryFormat(m_frm.groupSummaryFormat());
    m_cardView->viewport()->update();
}

void ItemList::TakeStartFocus()
{
    // Never the "Active" switch, which comes first in the window: a Space typed into a
    // window that has just opened would turn capture off.
    QAbstractItemView *view = shownGridView();
    if (view && view->isVisibleTo(&m_frm))
        view->setFocus(Qt::OtherFocusReason);
}

void ItemList::CollapseGroupsAndFocusFirst()
{
    cxGrid1DBTableView1()->collapseAll();
    if (m_view == View::Table && !m_tableModel->isGrouped() && focusNewestInTable())
        return;
    FocusFirstRecord();
}

// ---------------------------------------------------------------- views

QAbstractItemView *ItemList::shownGridView() const
{
    switch (m_view) {
    case View::Cards:
        return m_cardView;
    case View::Table:
        return cxGrid1DBTableView1();
    case View::None:
        break;
    }
    return nullptr;
}

GroupingModel *ItemList::shownModel() const
{
    switch (m_view) {
    case View::Cards:
        return m_cardModel;
    case View::Table:
        return m_tableModel;
    case View::None:
        break;
    }
    return nullptr;
}

void ItemList::showView(View view)
{
    m_view = view;
    m_grid->setCurrentWidget(view == View::Table ? static_cast<QWidget *>(m_tablePanel)
                                                 : static_cast<QWidget *>(m_cardView));
    fitTableWidth();
    updateListState();
    m_focusFollower.start();
}

void ItemList::fitTableWidth()
{
    // The table's columns want more room than cards: beside the preview the list widens up
    // to what they need, and the preview keeps a third of the width. It never narrows here,
    // and only the user's own moves of the handle are saved.
    QSplitter *splitter = m_frm.cxSplitter1();
    if (m_view != View::Table || splitter->orientation() != Qt::Horizontal ||
        splitter->count() < 2 || !splitter->isVisible())
        return;
    const QList<int> sizes = splitter->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    // What lies around the table view in the list panel: frames, the panel's margins.
    const int around = qMax(m_frm.Panel1()->width() - cxGrid1DBTableView1()->width(), 0);
    const int wanted =
        qMin(cxGrid1DBTableView1()->naturalWidth() + around,
             total - qMax(total / 3, splitter->widget(1)->minimumSizeHint().width()));
    if (wanted > sizes.value(0))
        splitter->setSizes({wanted, total - wanted});
}

void ItemList::writeActiveLevel(int level)
{
    writeSetting(*m_state.Settings, keys::ActiveLevel, level);
    SaveSettings(m_state);
}

void ItemList::setLayoutCommandsEnabled(bool enabled)
{
    for (const char *name : {"dxNavBar1SaveLayout", "dxNavBar1DefaultLayout"}) {
        if (QAction *a = m_frm.dxNavBar1()->item(QString::fromLatin1(name)))
            a->setEnabled(enabled);
    }
}

void ItemList::dxNavBar1DefaultClick(bool byUser)
{
    SetNavGroupEnabled(NavGroup::Actions, true);
    // Coming back from a panel, the grid under it may already show this view.
    setLayoutCommandsEnabled(false);
    if (m_view == View::Cards)
        return;
    if (byUser)
        writeActiveLevel(DefaultLevel);
    showView(View::Cards);
    // Both views draw the pictures from the one icon list, so there is nothing to hand
    // over to the table view here.
    if (m_cardModel->rowCount() > 0) {
        const QModelIndex first = m_cardModel->index(0, colGroup);
        m_cardView->selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect);
        RefreshFocusedItem();
    }
}

void ItemList::dxNavBar1ResearchClick(bool byUser)
{
    SetNavGroupEnabled(NavGroup::Actions, true);
    setLayoutCommandsEnabled(true);
    if (m_view == View::Table)
        return;
    if (byUser)
        writeActiveLevel(ResearchLevel);
    m_state.cdsClipboardData.setIndexName(QString());
    showView(View::Table);
    focusNewestInTable();
}

bool ItemList::focusNewestInTable()
{
    // The table opens on the item used last, as the card view does with its first card.
    const int newest = newestShownRow(*m_tableModel, m_state.cdsClipboardData);
    return newest >= 0 && FocusTableRow(newest);
}

bool ItemList::storeLayout(const TableLayout &layout)
{
    const OpResult saved = SaveGridLayout(m_state, layout.toBytes());
    if (!saved.ok && m_state.prompter)
        m_state.prompter->messageBox(saved.message, MessageButtons::Ok, MessageKind::Error);
    return saved.ok;
}

void ItemList::dxNavBar1SaveLayoutClick()
{
    if (m_view != View::Table)
        return;
    if (storeLayout(cxGrid1DBTableView1()->currentLayout()))
        m_frm.cxLabel1()->setText(Translate(m_state, QStringLiteral("Data layout was saved")));
}

void ItemList::dxNavBar1DefaultLayoutClick()
{
    cxGrid1DBTableView1()->applyLayout(m_originalLayout);
    // The designed layout has no column conditions; a search stays in force.
    if (!m_conditions.isEmpty()) {
        m_conditions.clear();
        cxGrid1DBTableView1()->itemHeader()->setFilteredColumns({});
        applyTableFilter();
    }
    storeLayout(m_originalLayout);
}

// ---------------------------------------------------------------- search

void ItemList::beFilterPropertiesButtonClick(int button)
{
    QLineEdit *box = m_frm.dxNavBar1()->beFilter();
    if (button != 0 && button != 1)
        return;
    m_typing.stop();
    const bool search = button == 0 && !SearchFilter::isBlank(box->text());
    if (!search)
        box->clear();
    applySearch(search ? box->text() : QString());
}

void ItemList::searchTyped()
{
    // Blanks typed so far search for nothing, but stay in the box to be typed on.
    const QString text = m_frm.dxNavBar1()->beFilter()->text();
    applySearch(SearchFilter::isBlank(text) ? QString() : text);
}

void ItemList::applySearch(const QString &text)
{
    GroupingModel::RowFilter filter;
    std::shared_ptr<SharedSearch> search;
    if (!text.isEmpty()) {
        search = std::make_shared<SharedSearch>(text, m_state.cdsClipboardData.size());
        filter = [search](int row, const ItemRecord &r) { return search->accepts(row, r); };
    }
    // The search replaces the whole filter, column conditions included. Both views take it
    // before the focus moves, so that it lands on a row of the new filter whichever view is
    // shown.
    m_searchText = text;
    m_highlight.setText(text);
    m_search = filter;
    m_conditions.clear();
    cxGrid1DBTableView1()->itemHeader()->setFilteredColumns({});
    m_filtering = true;
    m_tableModel->setRowFilter(filter);
    m_cardModel->setRowFilter(filter);
    if (search)
        search->forget();
    m_filtering = false;
    m_state.fCurrentSelectedRow = -1;
    FocusFirstRecord(true);
    updateListState();
}

void ItemList::setColumnFilter(int column, const std::optional<ColumnCondition> &condition)
{
    if (condition)
        m_conditions.insert(column, *condition);
    else
        m_conditions.remove(column);
    QSet<int> filtered;
    for (auto it = m_conditions.cbegin(); it != m_conditions.cend(); ++it)
        filtered.insert(it.key());
    cxGrid1DBTableView1()->itemHeader()->setFilteredColumns(filtered);
    applyTableFilter();
}

void ItemList::applyTableFilter()
{
    GroupingModel::RowFilter filter = m_search;
    if (!m_conditions.isEmpty()) {
        const QDate today = m_state.clock->now().date();
        const Qt::DayOfWeek first = QLocale().firstDayOfWeek();
        filter = [search = m_search, conditions = m_conditions, model = m_model, today,
                  first](int row, const ItemRecord &r) {
            if (search && !search(row, r))
                return false;
            for (auto it = conditions.cbegin(); it != conditions.cend(); ++it) {
                if (!it->accepts(it.key(), row, *model, today, first))
                    return false;
            }
            return true;
        };
    }
    m_state.fCurrentSelectedRow = -1;
    m_tableModel->setRowFilter(filter);
    FocusFirstRecord(true);
}

void ItemList::showColumnFilter(int column, const QPoint &globalPos)
{
    QMenu menu(cxGrid1DBTableView1());
    menu.setObjectName(QStringLiteral("ColumnFilterMenu"));
    const QList<ColumnFilterEntry> entries =
        columnFilterEntries(column, *m_model, m_frm.libraryTexts());
    const std::optional<ColumnCondition> current =
        m_conditions.contains(column) ? std::optional(m_conditions.value(column)) : std::nullopt;
    for (const ColumnFilterEntry &entry : entries) {
        QAction *a = menu.addAction(entry.text);
        a->setCheckable(true);
        a->setChecked(entry.condition == current);
        connect(a, &QAction::triggered, this, [this, column, condition = entry.condition] {
            setColumnFilter(column, condition);
        });
    }
    menu.exec(globalPos);
}

bool ItemList::beFilterKeyDown(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // The search typed last is in force before its result is used.
        const bool pending = m_typing.isActive();
        const QString typed = m_frm.dxNavBar1()->beFilter()->text();
        if (SearchFilter::isBlank(typed)) {
            beFilterPropertiesButtonClick(0);
            return true;
        }
        if (pending || typed != m_searchText)
            beFilterPropertiesButtonClick(0);
        if (focusedTableRow() >= 0)
            Q_EMIT itemActivated();
        return true;
    }
    case Qt::Key_Down: {
        if (m_typing.isActive()) {
            m_typing.stop();
            searchTyped();
        }
        QAbstractItemView *view = shownGridView();
        if (!view || shownModel()->rowCount() == 0)
            return true;
        if (!view->currentIndex().isValid())
            FocusFirstRecord(true);
        view->setFocus(Qt::TabFocusReason);
        return true;
    }
    case Qt::Key_Escape:
        beFilterPropertiesButtonClick(1);
        return true;
    default:
        return false;
    }
}

QString ItemList::emptyNotice() const
{
    const EmptyListNotice *notice = m_view == View::Table ? m_tableNotice : m_cardNotice;
    return notice->isHidden() ? QString() : notice->title() + u'\n' + notice->hint();
}

void ItemList::updateListState()
{
    const GroupingModel *model = shownModel();
    const int shown = model ? model->dataRowCount() : 0;
    QLabel *count = m_frm.dxNavBar1()->lblSearchResult();
    if (m_searchText.isEmpty()) {
        count->hide();
    } else {
        // The card view has no column conditions: its count is the search's.
        const int found = m_cardModel->dataRowCount();
        count->setText(
            found == 0 ? Translate(m_state, QStringLiteral("No items match"))
            : found == 1
                ? Translate(m_state, QStringLiteral("1 item"))
                : Translate(m_state, QStringLiteral("%1 items")).arg(QLocale().toString(found)));
        count->show();
    }
    QString title;
    QString hint;
    if (m_state.cdsClipboardData.isEmpty()) {
        title = Translate(m_state, QStringLiteral("Copy something and it appears here"));
        hint = Translate(m_state, QStringLiteral("Texts, pictures, links and files copied in "
                                                 "any program are kept in this list."));
    } else if (shown == 0 && model && model->hasRowFilter()) {
        title = Translate(m_state, QStringLiteral("No items match"));
        hint = m_conditions.isEmpty()
                   ? Translate(m_state, QStringLiteral("Try fewer letters, or press Esc in the "
                                                       "search box to see every item."))
                   : Translate(m_state, QStringLiteral("Set the column filters to (All) to see "
                                                       "every item."));
    }
    m_cardNotice->setNotice(m_view == View::Cards ? title : QString(), hint);
    m_tableNotice->setNotice(m_view == View::Table ? title : QString(), hint);
}

// ---------------------------------------------------------------- focus

void ItemList::FocusFirstRecord(bool intoGroups)
{
    if (m_filtering || m_state.cdsClipboardData.isEmpty())
        return;
    QAbstractItemView *view = shownGridView();
    GroupingModel *model = shownModel();
    if (!view || model->rowCount() == 0) {
        clearShownItem();
        return;
    }
    const int column = view == m_cardView ? int(colGroup) : 0;
    QModelIndex first = model->index(0, column);
    if (auto *tree = qobject_cast<QTreeView *>(view); tree && intoGroups) {
        // The first item, not the group row above it: the commands and the preview want one.
        while (model->isGroupRow(first) && model->rowCount(first) > 0) {
            tree->expand(first);
            first = model->index(0, column, first);
        }
    }
    const QModelIndex current = view->currentIndex();
    if (current == first && m_state.fCurrentSelectedRow != -1)
        return;
    view->selectionModel()->clearSelection();
    view->selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect |
                                                       QItemSelectionModel::Rows);
    m_state.fCurrentSelectedRow = 0;
    RefreshFocusedItem();
}

void ItemList::CommitOpenEdit()
{
    const std::initializer_list<QAbstractItemView *> views{cxGrid1DBTableView1(),
                                                           cxGrid1DBCardView1()};
    for (QAbstractItemView *view : views) {
        const QModelIndex index = view->currentIndex();
        QWidget *editor = index.isValid() ? view->indexWidget(index) : nullptr;
        QAbstractItemDelegate *delegate = view->itemDelegateForIndex(index);
        if (!editor || !delegate)
            continue;
        // As the editor does itself when the user leaves the cell.
        Q_EMIT delegate->commitData(editor);
        Q_EMIT delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void ItemList::FocusCapturedItem()
{
    m_state.fCurrentSelectedRow = -1;
    if (m_view != View::Table || !FocusTableRow(m_state.cdsClipboardData.currentRow()))
        FocusFirstRecord();
}

std::int32_t ItemList::neighbourOutside(const QList<int> &tableRows) const
{
    const QAbstractItemView *view = shownGridView();
    const GroupingModel *model = shownModel();
    if (!view || !model)
        return 0;
    const auto *tree = qobject_cast<const QTreeView *>(view);
    const auto step = [&](const QModelIndex &i, bool down) {
        if (tree)
            return down ? tree->indexBelow(i) : tree->indexAbove(i);
        return model->index(i.row() + (down ? 1 : -1), i.column(), i.parent());
    };
    for (const bool down : {true, false}) {
        for (QModelIndex i = step(view->currentIndex(), down); i.isValid(); i = step(i, down)) {
            const int row = model->tableRow(i);
            if (row >= 0 && !tableRows.contains(row))
                return m_state.cdsClipboardData.at(row).ID;
        }
    }
    return 0;
}

QStringList ItemList::expandedGroups() const
{
    QStringList paths;
    const ItemTableView *table = cxGrid1DBTableView1();
    walkGroups(*m_tableModel, {}, {}, [&](const QModelIndex &group, const QString &path) {
        if (!table->isExpanded(group))
            return false;
        paths.append(path);
        return true;
    });
    return paths;
}

void ItemList::expandGroups(const QStringList &paths)
{
    ItemTableView *table = cxGrid1DBTableView1();
    walkGroups(*m_tableModel, {}, {}, [&](const QModelIndex &group, const QString &path) {
        if (!paths.contains(path))
            return false;
        table->expand(group);
        return true;
    });
}

bool ItemList::FocusTableRow(int tableRow)
{
    QAbstractItemView *view = shownGridView();
    GroupingModel *model = shownModel();
    if (!view || !model)
        return false;
    const int column = view == m_cardView ? int(colGroup) : 0;
    const QModelIndex index = model->indexOfTableRow(tableRow, column);
    if (!index.isValid())
        return false;
    if (auto *tree = qobject_cast<QTreeView *>(view)) {
        for (QModelIndex group = index.parent(); group.isValid(); group = group.parent())
            tree->expand(group);
    }
    view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                       QItemSelectionModel::Rows);
    view->scrollTo(index);
    RefreshFocusedItem();
    return true;
}

void ItemList::ClearSelection()
{
    if (QAbstractItemView *view = shownGridView())
        view->selectionModel()->clearSelection();
}

void ItemList::RefreshFocusedItem()
{
    m_state.fCurrentSelectedRow = -1;
    QAbstractItemView *view = shownGridView();
    if (!view)
        return;
    const QModelIndex current = view->currentIndex();
    if (!current.isValid())
        return;
    if (shownModel()->isGroupRow(current))
        gridMousePress(false);
    else
        cellClick(current);
}

void ItemList::cellClick(const QModelIndex &index)
{
    const GroupingModel *model = qobject_cast<const GroupingModel *>(index.model());
    if (!model || model->tableRow(index) < 0)
        return;
    // Saving an edit may regroup the rows: the index is looked at again afterwards.
    const QPersistentModelIndex target(index);
    if (!mayLeavePreview(index.siblingAtColumn(0)) || !target.isValid())
        return;
    const int row = model->tableRow(target);
    if (row < 0)
        return;
    m_previewed = QModelIndex(target).siblingAtColumn(0);
    const int focusedIndex =
        model == m_tableModel ? cxGrid1DBTableView1()->visualRowOf(target) : target.row();
    Q_EMIT itemClicked(focusedIndex, row);
    enableItemCommands(row);
}

bool ItemList::mayLeavePreview(const QModelIndex &target)
{
    // The same item with its preview standing is not rebuilt: nothing is left.
    const bool rebuilt = target != m_previewed || m_state.fCurrentSelectedRow == -1;
    if (!m_leaveGuard || !rebuilt || m_leaveGuard())
        return true;
    QAbstractItemView *view = shownGridView();
    if (!view)
        return false;
    if (!m_previewed.isValid() || m_previewed.model() != view->model()) {
        view->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
        return false;
    }
    // Marked as shown, so that following the focus back does not ask again.
    m_state.fCurrentSelectedRow =
        view == m_cardView ? m_previewed.row() : cxGrid1DBTableView1()->visualRowOf(m_previewed);
    // In the column the view shows: the card view shows one that is not the first.
    const int column =
        view == m_cardView ? int(colGroup) : std::max(view->currentIndex().column(), 0);
    const QModelIndex back = m_previewed.sibling(m_previewed.row(), column);
    view->selectionModel()->setCurrentIndex(back, QItemSelectionModel::ClearAndSelect |
                                                      QItemSelectionModel::Rows);
    view->scrollTo(back);
    return false;
}

void ItemList::clearShownItem()
{
    if (!mayLeavePreview(QModelIndex()))
        return;
    m_previewed = QPersistentModelIndex();
    Q_EMIT clearPreview();
}

void ItemList::followFocus()
{
    QAbstractItemView *view = shownGridView();
    const GroupingModel *model = shownModel();
    if (!view || !model || m_filtering || m_keyRepeating)
        return;
    updateListState();
    const QModelIndex current = view->currentIndex();
    if (!current.isValid() || model->isGroupRow(current)) {
        // Nothing to act on: an empty result, an empty table, or a group row.
        setItemCommandsEnabled(false);
        if (m_previewed.isValid())
            clearShownItem();
        return;
    }
    if (current.siblingAtColumn(0) != m_previewed || m_state.fCurrentSelectedRow == -1)
        RefreshFocusedItem();
    // Ctrl+click can take the last item out of the selection: the commands act on the
    // selection, so they wait for one.
    if (navGroupTag(NavGroup::Actions) == 0)
        return;
    if (!view->selectionModel()->hasSelection())
        setItemCommandsEnabled(false);
    else
        enableItemCommands(model->tableRow(current));
}

bool ItemList::handleKey(QAbstractItemView *view, const QKeyEvent &key)
{
    const QModelIndex current = view->currentIndex();
    const bool onItem = current.isValid() && !shownModel()->isGroupRow(current);
    const bool plain = key.modifiers() == Qt::NoModifier || key.modifiers() == Qt::KeypadModifier;
    if ((key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && plain && onItem) {
        Q_EMIT itemActivated();
        return true;
    }
    const bool menuKey = key.key() == Qt::Key_Menu ||
                         (key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier);
    if (menuKey && view->selectionModel()->hasSelection()) {
        const QRect rect = view->visualRect(current);
        Q_EMIT itemMenuRequested(view->viewport()->mapToGlobal(
            rect.isValid() ? rect.center() : view->viewport()->rect().center()));
        return true;
    }
    return false;
}

void ItemList::dispatchFlagCell(const QModelIndex &index, int column)
{
    // Only the table view shows the reminder as a cell of its own.
    const bool reminder = column == colWithReminder && index.model() == m_tableModel;
    if (column != colProtected && column != colFavorite && !reminder)
        return;
    const GroupingModel *model = qobject_cast<const GroupingModel *>(index.model());
    const int row = model ? model->tableRow(index) : -1;
    if (row >= 0)
        Q_EMIT flagCellPressed(row, column);
}

void ItemList::enableItemCommands(int tableRow)
{
    // Under the Logbook panel the grid follows the calendar, which decides what is enabled.
    if (navGroupTag(NavGroup::Actions) == 0)
        return;
    NavBar *nav = m_frm.dxNavBar1();
    for (const QString &name : ItemCommands) {
        if (QAction *a = nav->item(name))
            a->setEnabled(true);
    }
    const bool html = m_state.cdsClipboardData.at(tableRow).ContentType == ctHtml;
    if (QAction *open = nav->item(QStringLiteral("dxNavBar1OpenEdit")))
        open->setEnabled(navGroupTag(NavGroup::Actions) == 1 && !html);
}

void ItemList::setItemCommandsEnabled(bool enabled)
{
    for (const QString &name : ItemCommands) {
        if (QAction *a = m_frm.dxNavBar1()->item(name))
            a->setEnabled(enabled);
    }
}

void ItemList::SetNavGroupEnabled(NavGroup group, bool enabled)
{
    const QStringList *items = nullptr;
    switch (group) {
    case NavGroup::Actions:
        items = &ActionItems;
        break;
    case NavGroup::Views:
        items = &ViewItems;
        break;
    case NavGroup::Search:
        break;
    }
    NavBar *nav = m_frm.dxNavBar1();
    if (items) {
        for (const QString &name : *items) {
            if (QAction *a = nav->item(name))
                a->setEnabled(enabled);
        }
    } else {
        nav->beFilter()->setEnabled(enabled);
    }
    const int g = static_cast<int>(group);
    m_navTags[g] = enabled ? 1 : 0;
    // The item commands just enabled wait for an item to act on.
    if (group == NavGroup::Actions && enabled)
        m_focusFollower.start();
    if (auto *header = nav->findChild<QToolButton *>(QString::fromLatin1(GroupHeaders[g])))
        header->setProperty("Tag", m_navTags[g]);
}

int ItemList::navGroupTag(NavGroup group) const
{
    return m_navTags[static_cast<int>(group)];
}

void ItemList::gridMousePress(bool bySender, const QModelIndex &index)
{
    m_frm.cxLabel1()->clear();
    Q_EMIT gridPressed();
    if (!bySender || m_tableModel->isGroupRow(index)) {
        clearShownItem();
        setItemCommandsEnabled(false);
    }
}

int ItemList::focusedTableRow() const
{
    const QAbstractItemView *view = shownGridView();
    return view ? shownModel()->tableRow(view->currentIndex()) : -1;
}

QModelIndexList ItemList::selectedEntries() const
{
    QModelIndexList entries;
    const QAbstractItemView *view = shownGridView();
    if (!view)
        return entries;
    // A card is selected in the one column the card view shows, a table row in all of them:
    // the ranges, not whole selected rows, tell which entries are selected.
    QSet<QModelIndex> seen;
    const QItemSelection selection = view->selectionModel()->selection();
    for (const QItemSelectionRange &range : selection) {
        for (int r = range.top(); r <= range.bottom(); ++r) {
            const QModelIndex entry = range.model()->index(r, 0, range.parent());
            if (!seen.contains(entry)) {
                seen.insert(entry);
                entries.append(entry);
            }
        }
    }
    return entries;
}

QList<int> ItemList::selectedTableRows() const
{
    QList<int> rows;
    if (const GroupingModel *model = shownModel()) {
        for (const QModelIndex &entry : selectedEntries()) {
            const int row = model->tableRow(entry);
            if (row >= 0)
                rows.append(row);
        }
    }
    return rows;
}

void ItemList::SyncGroupLists()
{
    if (!m_state.Settings)
        return;
    m_groups->writeTo(*m_state.Settings);
    SaveSettings(m_state);
}

void ItemList::DayChangeTimerTick()
{
    const int day = m_state.clock->now().date().day();
    if (day == m_state.fCurrentDay)
        return;
    m_state.fCurrentDay = day;
    if (m_tableModel->grouping().contains(colLastUsed))
        m_tableModel->regroup();
}

void ItemList::splitterMoved()
{
    const QSplitter *splitter = m_frm.cxSplitter1();
    const int size = splitter->sizes().value(0);
    writeSetting(*m_state.Settings,
                 splitter->orientation() == Qt::Vertical ? keys::MainSplitterVertical
                                                         : keys::MainSplitterHorizontal,
                 size);
    SaveSettings(m_state);
}

// ---------------------------------------------------------------- events

bool ItemList::eventFilter(QObject *watched, QEvent *event)
{
    // Only input matters here. The window's other events also arrive while it is being
    // torn down, when the objects they name may be half gone.
    const QEvent::Type type = event->type();
    if (type == QEvent::Resize || type == QEvent::Show) {
        if (watched == m_splitter)
            fitTableWidth();
        return false;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    if (watched == m_frm.dxNavBar1()->beFilter()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool plain =
            key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier;
        return type == QEvent::KeyPress && plain && beFilterKeyDown(key->key());
    }
    QAbstractItemView *view = nullptr;
    for (QAbstractItemView *v : {static_cast<QAbstractItemView *>(cxGrid1DBTableView1()),
                                 static_cast<QAbstractItemView *>(m_cardView)}) {
        if (watched == v || watched == v->viewport())
            view = v;
    }
    if (!view)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QModelIndex index = view->indexAt(mouse->position().toPoint());
        m_cardPressField = view == m_cardView && mouse->button() == Qt::LeftButton
                               ? m_cardView->cardDelegate()->fieldAt(m_cardView->visualRect(index),
                                                                     m_cardView->fontMetrics(),
                                                                     mouse->position().toPoint())
                               : -1;
        // A press on another item asks about an edit before the view moves the focus; a
        // refused press never reaches the view.
        if (mouse->button() == Qt::LeftButton && index.isValid() &&
            !mayLeavePreview(index.siblingAtColumn(0)))
            return true;
        gridMousePress(true, index);
        if (mouse->button() == Qt::RightButton) {
            // After the view has handled the press, so that the pressed row is selected.
            const QPoint at = mouse->globalPosition().toPoint();
            QMetaObject::invokeMethod(
                this,
                [this, view, at] {
                    if (view->selectionModel()->hasSelection())
                        Q_EMIT itemMenuRequested(at);
                },
                Qt::QueuedConnection);
        }
        break;
    }
    case QEvent::KeyPress:
        // A held key moves the focus many times a second: the preview waits for its release.
        m_keyRepeating = static_cast<QKeyEvent *>(event)->isAutoRepeat();
        // An open editor has the keys to itself, so a Delete here is meant for the items.
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
            Q_EMIT deleteSelectedRequested();
            return true;
        }
        return handleKey(view, *static_cast<QKeyEvent *>(event));
    case QEvent::KeyRelease:
        if (!static_cast<QKeyEvent *>(event)->isAutoRepeat()) {
            m_keyRepeating = false;
            m_focusFollower.start();
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace quorvo
