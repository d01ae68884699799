// The item list as a user finds things in it: the search that follows the typing, its count
// and marks, the keys of the search box, what an empty list says, and the list at the
// window's size.
#include "itemlistwindow.h"
#include "ui/itemlist/itemcardview.h"
#include "ui/itemlist/itemtablepanel.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSplitter>
#include <QToolButton>

using namespace quorvo;
using namespace quorvo::test;

namespace {

const char *const ItemCommands[] = {"dxNavBar1CopyClipboard", "dxNavBar1Delete",
                                    "dxNavBar1OpenEdit", "dxNavBar1SaveItem", "dxNavBar1Detach"};

// How many item commands can be run now.
int enabledItemCommands(Window &w)
{
    int n = 0;
    for (const char *name : ItemCommands)
        n += w.nav(name)->isEnabled() ? 1 : 0;
    return n;
}

// Pixels of the search's marker colour (a yellow seen through on white, grey or the
// selection's blue); nothing else the views draw is yellow.
int markerPixels(QWidget *widget)
{
    const QImage shot = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb p = shot.pixel(x, y);
            n += qRed(p) > 150 && qGreen(p) > 150 && qBlue(p) < 130 ? 1 : 0;
        }
    }
    return n;
}

bool fullyVisible(const QWidget *w)
{
    return w->isVisible() && w->visibleRegion().boundingRect() == w->rect();
}

struct Items
{
    ItemFixture fx;
    Items()
    {
        fx.add("plan a", "gedit");
        fx.add("plan b", "kate");
        fx.add("list", "gedit");
        fx.add("budget 2026", "writer", "/home/u/plans/");
    }
};

} // namespace

class TestItemListSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void typingFilters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QString>("count");
        QTest::newRow("two") << "pla" << QStringList{"budget 2026", "plan a", "plan b"}
                             << "3 items";
        QTest::newRow("one") << "plan b" << QStringList{"plan b"} << "1 item";
        QTest::newRow("program, other case")
            << "GEDIT" << QStringList{"list", "plan a"} << "2 items";
        QTest::newRow("none") << "zzz" << QStringList{} << "No items match";
    }
    void typingFilters()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        QFETCH(QString, count);
        Items items;
        Window w(items.fx.state);
        w.list->ShowStartView();
        QLineEdit *box = w.frm.dxNavBar1()->beFilter();
        QLabel *result = w.frm.dxNavBar1()->lblSearchResult();
        QVERIFY(result->isHidden());

        QTest::keyClicks(box, typed);
        // Typing goes on undisturbed: the search waits for a pause.
        QCOMPARE(w.list->cardModel().dataRowCount(), 4);
        QTRY_COMPARE(captionsShown(w.list->cardModel()), found);
        QCOMPARE(captionsShown(w.list->tableModel()), found);
        QCOMPARE(result->text(), count);
        QVERIFY(!result->isHidden());
        QCOMPARE(box->text(), typed);
        if (found.isEmpty()) {
            QVERIFY(w.list->emptyNotice().contains("No items match"));
            QTRY_COMPARE(enabledItemCommands(w), 0);
        } else {
            QCOMPARE(w.list->emptyNotice(), QString());
            QTRY_VERIFY(enabledItemCommands(w) > 0);
        }

        // Blanks alone search for nothing, and stay in the box to type on.
        box->selectAll();
        QTest::keyClicks(box, "  ");
        QTRY_COMPARE(w.list->cardModel().dataRowCount(), 4);
        QCOMPARE(box->text(), QStringLiteral("  "));
        QVERIFY(result->isHidden());
    }

    // Down goes into the results, Enter copies back the focused one (the first after a
    // search), Escape ends the search.
    void keysOfTheSearchBox()
    {
        Items items;
        Window w(items.fx.state);
        w.list->ShowStartView();
        QSignalSpy activated(w.list, &ItemList::itemActivated);
        QLineEdit *box = w.frm.dxNavBar1()->beFilter();
        ItemCardView *cards = w.list->cxGrid1DBCardView1();
        const GroupingModel &model = w.list->cardModel();
        const auto focusedCaption = [&] {
            return items.fx.state.cdsClipboardData.at(w.list->focusedTableRow()).Caption;
        };
        w.frm.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.frm));

        // Enter straight after the typing searches at once and takes the first find.
        box->setFocus();
        QTest::keyClicks(box, "plan");
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(model.dataRowCount(), 3);
        QCOMPARE(activated.count(), 1);
        QCOMPARE(w.list->focusedTableRow(), model.tableRow(model.index(0, colGroup)));

        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), cards);
        QTest::keyClick(cards, Qt::Key_Down);
        const QString second = focusedCaption();
        QCOMPARE(model.tableRow(cards->currentIndex()), w.list->focusedTableRow());
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Enter);
        QCOMPARE(activated.count(), 2);
        QCOMPARE(focusedCaption(), second);

        QTest::keyClick(box, Qt::Key_Escape);
        QCOMPARE(box->text(), QString());
        QCOMPARE(model.dataRowCount(), 4);
        QVERIFY(w.frm.dxNavBar1()->lblSearchResult()->isHidden());
        // Nothing is found by an empty box, so Enter copies nothing.
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(activated.count(), 2);
    }

    void findsAreMarked_data()
    {
        QTest::addColumn<bool>("table");
        QTest::newRow("cards") << false;
        QTest::newRow("table") << true;
    }
    void findsAreMarked()
    {
        QFETCH(bool, table);
        Items items;
        Window w(items.fx.state);
        if (table)
            w.nav("dxNavBar1Research")->trigger();
        else
            w.list->ShowStartView();
        QWidget *viewport = w.list->shownGridView()->viewport();
        QCOMPARE(markerPixels(viewport), 0);
        w.frm.dxNavBar1()->beFilter()->setText("plan");
        w.list->beFilterPropertiesButtonClick(0);
        QTRY_VERIFY(markerPixels(viewport) > 0);
        w.list->beFilterPropertiesButtonClick(1);
        QTRY_COMPARE(markerPixels(viewport), 0);
    }

    // An empty list says how it fills; the item commands wait for an item and a selection.
    void emptyListAndNoSelection()
    {
        ItemFixture fx;
        Window w(fx.state);
        w.list->ShowStartView();
        QTRY_COMPARE(enabledItemCommands(w), 0);
        QVERIFY(w.list->emptyNotice().contains("Copy something and it appears here"));
        w.nav("dxNavBar1Research")->trigger();
        QVERIFY(w.list->emptyNotice().contains("Copy something and it appears here"));
        QTRY_COMPARE(enabledItemCommands(w), 0);
        w.nav("dxNavBar1Default")->trigger();

        fx.add("first");
        w.list->FocusCapturedItem();
        QTRY_COMPARE(enabledItemCommands(w), int(std::size(ItemCommands)));
        QTRY_COMPARE(w.list->emptyNotice(), QString());

        w.list->ClearSelection();
        QTRY_COMPARE(enabledItemCommands(w), 0);
    }

    void tableOpensOnTheNewestAcrossTheWidth()
    {
        Items items;
        ItemRecord newest;
        newest.Caption = newest.TheContent = QStringLiteral("used last");
        newest.LastUsed = dateTimeToDays(items.fx.clock.value) + 1;
        items.fx.add(newest);
        items.fx.add("older", "kate");
        Window w(items.fx.state);
        w.frm.resize(2100, 800);
        w.nav("dxNavBar1Research")->trigger();
        QCOMPARE(items.fx.state.cdsClipboardData.at(w.list->focusedTableRow()).Caption,
                 QStringLiteral("used last"));
        // The start-up's closing of the groups leaves it there.
        w.list->CollapseGroupsAndFocusFirst();
        QCOMPARE(items.fx.state.cdsClipboardData.at(w.list->focusedTableRow()).Caption,
                 QStringLiteral("used last"));

        // The list widens beside the preview to show every column.
        ItemTableView *table = w.table();
        QSplitter *splitter = w.frm.cxSplitter1();
        QTRY_COMPARE(table->width(), table->naturalWidth());
        // Made wider still, the caption takes the room the other columns leave.
        const QList<int> sizes = splitter->sizes();
        splitter->setSizes({sizes.at(0) + 300, sizes.at(1) - 300});
        const auto columnsWidth = [&] {
            int sum = 0;
            for (int c = 0; c < table->header()->count(); ++c)
                sum += table->header()->isSectionHidden(c) ? 0 : table->header()->sectionSize(c);
            return sum;
        };
        QTRY_COMPARE(columnsWidth(), table->viewport()->width());
        QVERIFY(table->header()->sectionSize(colCaption) >=
                ItemTableView::designedLayout().widths.at(colCaption) + 300);
        // Its own width is what a saved layout keeps.
        QCOMPARE(table->currentLayout().widths.at(colCaption),
                 ItemTableView::designedLayout().widths.at(colCaption));
    }

    // The navigation column scrolls as a whole; Ctrl+F brings the search box into view in the
    // smallest window, and opens its group at 800×600.
    void ctrlFShowsTheSearchBox()
    {
        Items items;
        Window w(items.fx.state);
        w.list->ShowStartView();
        w.frm.resize(w.frm.minimumSize());
        w.frm.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.frm));
        QVERIFY(w.frm.scrNavigation()->isAncestorOf(w.frm.lvSelected()));
        QLineEdit *box = w.frm.dxNavBar1()->beFilter();
        QTRY_VERIFY(box->isVisible() && !fullyVisible(box)); // below the window's edge
        ItemCardView *cards = w.list->cxGrid1DBCardView1();
        cards->setFocus();
        QTest::keyClick(cards, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), box);
        QTRY_VERIFY(fullyVisible(box));

        w.frm.resize(800, 600);
        auto *group = w.frm.dxNavBar1()->findChild<QToolButton *>("dxNavBar1Group3");
        group->setChecked(false);
        w.frm.scrNavigation()->ensureVisible(0, 0);
        cards->setFocus();
        QTest::keyClick(cards, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(group->isChecked());
        QCOMPARE(QApplication::focusWidget(), box);
        QTRY_VERIFY(fullyVisible(box));
    }
};

QTEST_MAIN(TestItemListSearch)
#include "testitemlistsearch.moc"
