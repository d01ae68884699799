#include "core/settingkeys.h"
#include "core/settingsfile.h"
#include "core/settingsstore.h"
#include "itemfixture.h"
#include "itemlistwindow.h"
#include "repository/gridlayout.h"
#include "ui/itemlist/groupingmodel.h"
#include "ui/itemlist/itemcardview.h"
#include "ui/itemlist/itemcolumn.h"
#include "ui/itemlist/itemlist.h"
#include "ui/itemlist/itemtablepanel.h"
#include "ui/itemlist/itemtableview.h"
#include "ui/itemlist/knowngroups.h"
#include "ui/itemlist/summaryfooter.h"
#include "ui/mainwindow/fMain.h"
#include "ui/mainwindow/navbar.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSplitter>
#include <memory>

using namespace quorvo;
using namespace quorvo::test;

namespace {

SettingsStore settingsOnDisk(const AppState &state)
{
    SettingsStore store;
    LoadSettings(state.folders.SettingsFolder + QLatin1String(SettingsFileName), store);
    return store;
}

} // namespace

class TestItemList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void searchFromTheBoxFiltersBothViews_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        const QStringList all{"Invoice march", "https://example.org/page", "meeting", "notes.txt"};
        QTest::newRow("application name and a text, other case")
            << "writer" << QStringList{"Invoice march", "meeting"};
        QTest::newRow("copied from") << "EXAMPLE.org" << QStringList{"https://example.org/page"};
        QTest::newRow("underscore") << "n_tes" << QStringList{"notes.txt"};
        QTest::newRow("percent") << "i%march" << QStringList{"Invoice march"};
        QTest::newRow("only spaces clear") << "   " << all;
        QTest::newRow("no match") << "nothing like it" << QStringList{};
    }
    void searchFromTheBoxFiltersBothViews()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        ItemFixture fx;
        fx.add("Invoice march", "LibreOffice Writer", "/home/u/docs/");
        fx.add("notes.txt", "gedit", "/home/u/");
        fx.add("https://example.org/page", "firefox", "https://example.org/page");
        fx.add("meeting", "Thunderbird", "", "the WRITER's secret plan");
        Window w(fx.state);
        w.list->ShowStartView();
        w.clicked.clear();

        QLineEdit *box = w.frm.dxNavBar1()->beFilter();
        QTest::keyClicks(box, typed);
        QTest::keyClick(box, Qt::Key_Return);

        QCOMPARE(captionsShown(w.list->cardModel()), found);
        QCOMPARE(captionsShown(w.list->tableModel()), found);
        QCOMPARE(w.list->tablePanel()->footer()->countText(),
                 found.size() == 1 ? QStringLiteral("1 item")
                                   : QStringLiteral("%1 items").arg(found.size()));
        if (found.isEmpty()) {
            QCOMPARE(w.cleared, 1);
            QVERIFY(w.clicked.isEmpty());
        } else {
            // The first card of the result has the focus and its preview was built.
            const QModelIndex first = w.list->cardModel().index(0, colGroup);
            QCOMPARE(w.list->cxGrid1DBCardView1()->currentIndex(), first);
            QCOMPARE(w.clicked, QList<int>{w.list->cardModel().tableRow(first)});
        }
        if (found.size() == 4)
            QCOMPARE(box->text(), QString()); // blank text acts as Clear

        QTest::keyClick(box, Qt::Key_Escape);
        QCOMPARE(box->text(), QString());
        QCOMPARE(w.list->cardModel().rowCount(), 4);
        QCOMPARE(w.list->tableModel().rowCount(), 4);
    }

    void searchReplacesColumnConditions()
    {
        ItemFixture fx;
        fx.add("plan a", "gedit");
        fx.add("plan b", "kate");
        fx.add("list", "gedit");
        Window w(fx.state);
        w.nav("dxNavBar1Research")->trigger();

        w.list->setColumnFilter(colApplicationName,
                                ColumnCondition{ColumnCondition::Kind::Value, "gedit", {}});
        QCOMPARE(captionsShown(w.list->tableModel()), (QStringList{"list", "plan a"}));
        QCOMPARE(w.list->cardModel().rowCount(), 3); // the card view has no column filters

        w.frm.dxNavBar1()->beFilter()->setText("plan");
        w.list->beFilterPropertiesButtonClick(0);
        QCOMPARE(captionsShown(w.list->tableModel()), (QStringList{"plan a", "plan b"}));
        QCOMPARE(captionsShown(w.list->cardModel()), (QStringList{"plan a", "plan b"}));
    }

    void splitterMovesAreSaved_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("key");
        QTest::newRow("horizontal") << 0 << "Main Splitter Horizontal";
        QTest::newRow("vertical") << 1 << "Main Splitter Vertical";
    }
    void splitterMovesAreSaved()
    {
        QFETCH(int, layout);
        QFETCH(QString, key);
        ItemFixture fx;
        Window w(fx.state);
        w.frm.SetMainSplitter(layout, 300);
        QSplitter *splitter = w.frm.cxSplitter1();
        QWidget *handle = splitter->handle(1);
        const QPoint from = handle->rect().center();
        const QPoint step = layout == 0 ? QPoint(40, 0) : QPoint(0, 40);
        QTest::mousePress(handle, Qt::LeftButton, {}, from);
        QTest::mouseMove(handle, from + step);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, from + step);

        const int size = splitter->sizes().at(0);
        QCOMPARE(size, 340);
        QCOMPARE(settingsOnDisk(fx.state).ReadInteger("General Settings", key, -1), size);
    }

    void dayChangeMovesDateGroups()
    {
        ItemFixture fx;
        fx.add("a");
        Window w(fx.state);
        w.nav("dxNavBar1Research")->trigger();
        w.table()->groupBy(colLastUsed);
        const auto label = [&] {
            return w.list->tableModel().index(0, 0).data(GroupingModel::GroupLabelRole).toString();
        };
        QCOMPARE(label(), QStringLiteral("Last Used: Today"));

        fx.clock.value = fx.clock.value.addSecs(3600); // the same day: nothing moves
        w.list->DayChangeTimerTick();
        QCOMPARE(label(), QStringLiteral("Last Used: Today"));
        fx.clock.value = fx.clock.value.addDays(1);
        w.list->DayChangeTimerTick();
        QCOMPARE(label(), QStringLiteral("Last Used: Yesterday"));
    }

    void pressesAndKeysInTheList()
    {
        ItemFixture fx;
        for (const char *c : {"a", "b", "c"})
            fx.add(QString::fromLatin1(c));
        Window w(fx.state);
        w.nav("dxNavBar1Research")->trigger();
        QSignalSpy deletes(w.list, &ItemList::deleteSelectedRequested);
        ItemTableView *table = w.table();
        table->setFocus();
        w.frm.cxLabel1()->setText("Data layout was saved");

        // A press clears the status line; the click builds the preview of the row clicked.
        w.clicked.clear();
        const QModelIndex second = w.list->tableModel().index(1, colCaption);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(second).center());
        QCOMPARE(w.frm.cxLabel1()->text(), QString());
        QCOMPARE(w.clicked, QList<int>{1});

        // The preview follows the keyboard; Delete asks for the deletion and goes no further.
        QTest::keyClick(table, Qt::Key_Down);
        QTRY_COMPARE(w.clicked, (QList<int>{1, 2}));
        QTest::keyClick(table, Qt::Key_Delete);
        QCOMPARE(deletes.count(), 1);
        QCOMPARE(fx.state.cdsClipboardData.size(), 3);
    }

    // Every way of moving the focus builds the preview of the item it lands on, once; Enter
    // and the menu keys act on the focused item.
    void keysMoveThePreviewAndActOnTheItem()
    {
        ItemFixture fx;
        for (int i = 0; i < 40; ++i)
            fx.add(QStringLiteral("item %1").arg(i));
        Window w(fx.state);
        w.list->ShowStartView();
        ItemCardView *cards = w.list->cxGrid1DBCardView1();
        const GroupingModel &model = w.list->cardModel();
        cards->setFocus();
        const auto shown = [&] { return w.clicked.isEmpty() ? -1 : w.clicked.last(); };
        const auto focused = [&] { return model.tableRow(cards->currentIndex()); };

        for (const Qt::Key key : {Qt::Key_End, Qt::Key_Home, Qt::Key_PageDown}) {
            const int before = focused();
            QTest::keyClick(cards, key);
            QVERIFY2(focused() != before, qPrintable(QKeySequence(key).toString()));
            QTRY_COMPARE(shown(), focused());
        }
        const qsizetype refreshes = w.clicked.size();
        QTest::qWait(20);
        QCOMPARE(w.clicked.size(), refreshes); // one refresh per move

        QSignalSpy activated(w.list, &ItemList::itemActivated);
        QSignalSpy menu(w.list, &ItemList::itemMenuRequested);
        QTest::keyClick(cards, Qt::Key_Return);
        QTest::keyClick(cards, Qt::Key_Menu);
        QTest::keyClick(cards, Qt::Key_F10, Qt::ShiftModifier);
        QCOMPARE(activated.count(), 1);
        QCOMPARE(menu.count(), 2);
        const QRect card = cards->visualRect(cards->currentIndex());
        QVERIFY(card.contains(cards->viewport()->mapFromGlobal(menu.last().first().toPoint())));

        // Ctrl+F anywhere in the window goes to the search box.
        w.frm.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.frm));
        QTest::keyClick(cards, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), w.frm.dxNavBar1()->beFilter());
    }

    // The sort arrow points up for an ascending sort (A at the top), down for a descending one.
    void sortArrowPointsUpForAscending()
    {
        ItemFixture fx;
        fx.add("a");
        fx.add("b");
        Window w(fx.state);
        w.nav("dxNavBar1Research")->trigger();
        QHeaderView *header = w.table()->header();
        const auto shot = [&](Qt::SortOrder order) {
            header->setSortIndicator(colCaption, order);
            return header->grab().toImage().convertToFormat(QImage::Format_RGB32);
        };
        const QImage up = shot(Qt::AscendingOrder);
        const QImage down = shot(Qt::DescendingOrder);
        // The pixels the ascending arrow darkens that the descending one does not: for an
        // arrow pointing up they lie in the lower half of where the two arrows differ.
        QRect changed;
        for (int y = 0; y < up.height(); ++y)
            for (int x = 0; x < up.width(); ++x)
                if (up.pixel(x, y) != down.pixel(x, y))
                    changed |= QRect(x, y, 1, 1);
        QVERIFY(!changed.isEmpty());
        int upper = 0;
        int lower = 0;
        for (int y = changed.top(); y <= changed.bottom(); ++y)
            for (int x = changed.left(); x <= changed.right(); ++x)
                if (qGray(up.pixel(x, y)) + 30 < qGray(down.pixel(x, y)))
                    (2 * y < changed.top() + changed.bottom() ? upper : lower) += 1;
        QVERIFY2(lower > upper,
                 qPrintable(QStringLiteral("%1 above, %2 below").arg(upper).arg(lower)));
    }

    void emptyListStaysBlank()
    {
        ItemFixture fx;
        Window w(fx.state);
        w.list->ShowStartView();
        w.list->FocusFirstRecord();
        QCOMPARE(w.list->cardModel().rowCount(), 0);
        QVERIFY(w.clicked.isEmpty());
        QCOMPARE(w.cleared, 0);
    }

    void viewCommandsWriteActiveLevelOnlyForTheUser()
    {
        ItemFixture fx;
        for (const char *c : {"a", "b", "c"})
            fx.add(QString::fromLatin1(c));
        Window w(fx.state);
        const QString settingsFile =
            fx.state.folders.SettingsFolder + QLatin1String(SettingsFileName);
        const auto activeLevel = [&] {
            return fx.state.Settings->ReadString("General Settings", "ActiveLevel", "unset");
        };

        w.list->ShowStartView(); // at start-up: no sender
        QCOMPARE(w.list->shownView(), ItemList::View::Cards);
        QCOMPARE(activeLevel(), QStringLiteral("unset"));
        QVERIFY(!QFile::exists(settingsFile));
        QVERIFY(!w.nav("dxNavBar1SaveLayout")->isEnabled());
        QVERIFY(!w.nav("dxNavBar1Logbook")->isEnabled()); // its panel is not there yet

        w.nav("dxNavBar1Research")->trigger();
        QCOMPARE(w.list->shownView(), ItemList::View::Table);
        QCOMPARE(settingsOnDisk(fx.state).ReadString("General Settings", "ActiveLevel", {}), "1");
        QVERIFY(w.nav("dxNavBar1SaveLayout")->isEnabled());
        QCOMPARE(w.table()->currentIndex().row(), 0);

        w.nav("dxNavBar1Default")->trigger();
        QCOMPARE(settingsOnDisk(fx.state).ReadString("General Settings", "ActiveLevel", {}), "2");
        QVERIFY(!w.nav("dxNavBar1DefaultLayout")->isEnabled());

        // Default again, with the card view shown: only the "Actions" group comes back.
        QFile::remove(settingsFile);
        const QModelIndex second = w.list->cardModel().index(1, colGroup);
        w.list->cxGrid1DBCardView1()->setCurrentIndex(second);
        w.list->SetNavGroupEnabled(ItemList::NavGroup::Actions, false);
        w.clicked.clear();
        w.nav("dxNavBar1Default")->trigger();
        QVERIFY(!QFile::exists(settingsFile));
        QCOMPARE(w.list->cxGrid1DBCardView1()->currentIndex(), second);
        QVERIFY(w.clicked.isEmpty());
        QCOMPARE(w.list->navGroupTag(ItemList::NavGroup::Actions), 1);
        QVERIFY(w.nav("dxNavBar1AddText")->isEnabled());
    }

    // A new grouping puts the focus on the first item, inside its expanded group, so the
    // preview and the commands have an item; a group row itself has neither.
    void groupingFocusesTheFirstItem()
    {
        ItemFixture fx;
        fx.add("a");
        fx.add("b");
        fx.last().Favorite = true;
        Window w(fx.state);
        w.nav("dxNavBar1Research")->trigger();

        w.table()->groupBy(colFavorite);

        const QModelIndex group = w.list->tableModel().index(0, 0);
        QVERIFY(w.list->tableModel().isGroupRow(group));
        QCOMPARE(group.data(GroupingModel::GroupLabelRole).toString(),
                 QStringLiteral("Favorite: No"));
        QVERIFY(w.table()->isExpanded(group));
        QCOMPARE(w.table()->currentIndex().parent(), group);
        QCOMPARE(w.list->focusedTableRow(), 0);
        QCOMPARE(w.clicked.last(), 0);
        QVERIFY(w.nav("dxNavBar1Delete")->isEnabled());

        const int clearedBefore = w.cleared;
        w.table()->setCurrentIndex(group);
        QTRY_COMPARE(w.cleared, clearedBefore + 1); // a group row has no preview
        QVERIFY(!w.nav("dxNavBar1CopyClipboard")->isEnabled());
        QVERIFY(!w.nav("dxNavBar1Delete")->isEnabled());
    }

    void savedLayoutComesBackAfterRestart()
    {
        ItemFixture fx;
        fx.add("a");
        fx.add("b");
        fx.last().Favorite = true;
        {
            Window w(fx.state);
            w.nav("dxNavBar1Research")->trigger();
            w.table()->setColumnShown(colCopiedFrom, false);
            w.table()->header()->resizeSection(colCaption, 300);
            w.table()->groupBy(colFavorite);
            w.nav("dxNavBar1SaveLayout")->trigger();
            QCOMPARE(w.frm.cxLabel1()->text(), QStringLiteral("Data layout was saved"));
        }
        QVERIFY(LoadGridLayout(fx.state).has_value());
        {
            Window w(fx.state); // a new start reads DataLayout.stm
            QVERIFY(w.table()->header()->isSectionHidden(colCopiedFrom));
            QCOMPARE(w.table()->header()->sectionSize(colCaption), 300);
            QCOMPARE(w.list->tableModel().grouping(), QList<int>{colFavorite});

            w.nav("dxNavBar1Research")->trigger();
            w.nav("dxNavBar1DefaultLayout")->trigger();
            QCOMPARE(w.table()->currentLayout(), w.list->OriginalLayout());
        }
        Window w(fx.state);
        QVERIFY(!w.table()->header()->isSectionHidden(colCopiedFrom));
        QVERIFY(w.list->tableModel().grouping().isEmpty());
        QCOMPARE(w.table()->currentLayout(), w.list->OriginalLayout());
    }

    // The header menu's own entries are translated with the window, before and after a
    // grouping by the column.
    void headerMenuInTheUsersLanguage()
    {
        ItemFixture fx;
        fx.add("a");
        QVERIFY(QFile::copy(QFINDTESTDATA("fixtures/Deutsch.clf"),
                            fx.state.folders.SettingsFolder + "Deutsch.clf"));
        writeSetting(*fx.state.Settings, keys::Language, QStringLiteral("Deutsch"));
        Window w(fx.state);
        w.list->Retranslate();

        const auto firstEntry = [&] {
            return w.table()->headerMenu(colApplicationName)->actions().value(0)->text();
        };
        QCOMPARE(firstEntry(), QStringLiteral("Nach dieser Spalte gruppieren"));
        w.table()->groupBy(colApplicationName);
        QCOMPARE(firstEntry(), QStringLiteral("Gruppierung aufheben"));
    }

    void groupEditedInPlaceIsPostedAndRemembered()
    {
        ItemFixture fx;
        fx.add("a");
        fx.add("b");
        Window w(fx.state);
        w.nav("dxNavBar1Research")->trigger();

        const auto editGroup = [](QAbstractItemView *view, const QModelIndex &index,
                                  const QString &name) {
            view->setCurrentIndex(index);
            view->edit(index);
            auto *combo = view->findChild<QComboBox *>(QStringLiteral("GroupEditor"));
            QVERIFY(combo);
            combo->setEditText(name);
            QTest::keyClick(combo, Qt::Key_Return);
            // The editor hands its text over once the key press has been handled.
            QTRY_VERIFY(!view->findChild<QComboBox *>(QStringLiteral("GroupEditor")));
        };
        const QModelIndex row = w.list->tableModel().index(0, colGroup);
        const int tableRow = w.list->tableModel().tableRow(row);
        editGroup(w.table(), row, QStringLiteral("Work"));
        QCOMPARE(fx.state.cdsClipboardData.at(tableRow).Group, QStringLiteral("Work"));
        QTRY_COMPARE(settingsOnDisk(fx.state).ReadString("General Settings", "Groups", {}),
                     QStringLiteral("Work"));

        // The card view's editor offers the name and takes it again in other letter case.
        w.nav("dxNavBar1Default")->trigger();
        const QModelIndex card = w.list->cardModel().index(1, colGroup);
        editGroup(w.list->cxGrid1DBCardView1(), card, QStringLiteral("private"));
        editGroup(w.list->cxGrid1DBCardView1(), card, QStringLiteral("WORK"));
        QCOMPARE(w.list->groups().names(), (QStringList{"WORK", "private"}));
        QTRY_COMPARE(settingsOnDisk(fx.state).ReadString("General Settings", "Groups", {}),
                     QStringLiteral("WORK,private"));
        QCOMPARE(fx.state.cdsClipboardData.at(w.list->cardModel().tableRow(card)).Group,
                 QStringLiteral("WORK"));
    }
};

QTEST_MAIN(TestItemList)
#include "testitemlist.moc"
