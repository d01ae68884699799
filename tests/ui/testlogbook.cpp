#include "commandswindow.h"
#include "itemfixture.h"
#include "platform/dummy/dummyclipboardwriter.h"
#include "ui/commands/itemcommands.h"
#include "ui/commands/previewcommands.h"
#include "ui/itemlist/itemcolumn.h"
#include "ui/itemlist/itemlist.h"
#include "ui/logbook/calendarstorage.h"
#include "ui/logbook/dayview.h"
#include "ui/logbook/fCalendar.h"
#include "ui/logbook/fReminder.h"
#include "ui/logbook/logbookview.h"
#include "ui/logbook/reminderservice.h"
#include "ui/logbook/reminderswindow.h"
#include "ui/mainwindow/fMain.h"
#include "ui/mainwindow/navbar.h"
#include "ui/preview/previewpanel.h"

#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>

using namespace quorvo;
using namespace quorvo::test;

Q_DECLARE_METATYPE(quorvo::ItemList::View)

namespace {

// The main window with its list, the item commands and the Logbook view over the fixture's
// table.
struct Window : CommandsWindow
{
    CalendarStorage storage;
    LogbookView logbook;

    explicit Window(AppState &state)
        : CommandsWindow(state, ItemList::View::Cards), storage(state.cdsClipboardData),
          logbook(state, frm, *list, storage)
    {
        frm.resize(1100, 800);
    }
    QAction *nav(const char *name) { return frm.dxNavBar1()->item(QString::fromLatin1(name)); }
    TfrmCalendar *cal() { return logbook.frmCal(); }
    DayView *day() { return cal()->sCalendar(); }
    void clickEvent(std::int32_t id, Qt::KeyboardModifiers modifiers = {})
    {
        const QRect r = day()->eventRect(id);
        QVERIFY(!r.isEmpty());
        QTest::mouseClick(day()->viewport(), Qt::LeftButton, modifiers, r.center());
    }
};

// An item last used at that time of the fixture's day (or days before).
std::int32_t usedAt(ItemFixture &f, const QString &caption, QTime time, int daysBefore = 0,
                    std::int32_t type = ctText)
{
    ItemRecord r;
    r.Caption = caption;
    r.TheContent = caption;
    r.ContentType = type;
    r.LastUsed = dateTimeToDays(QDateTime(f.clock.value.date().addDays(-daysBefore), time));
    return f.add(r);
}

} // namespace

class TestLogbook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void logbookEntrySwitchesTheWorkArea()
    {
        ItemFixture f;
        usedAt(f, "a", QTime(9, 0));
        Window w(f.state);
        QVERIFY(w.nav("dxNavBar1Logbook")->isEnabled());

        w.nav("dxNavBar1Research")->trigger();
        w.nav("dxNavBar1Logbook")->trigger();
        QVERIFY(w.cal() && w.cal()->isVisible());
        QVERIFY(!w.frm.cxSplitter1()->isVisible());
        QVERIFY(!w.nav("dxNavBar1AddText")->isEnabled());
        QVERIFY(!w.nav("dxNavBar1SaveLayout")->isEnabled());
        QCOMPARE(w.cal()->chosenDate(), f.clock.value.date());

        // Back to the view the grid kept underneath.
        w.nav("dxNavBar1Research")->trigger();
        QVERIFY(!w.cal());
        QVERIFY(w.frm.cxSplitter1()->isVisible());
        QVERIFY(w.nav("dxNavBar1SaveLayout")->isEnabled());
        QVERIFY(w.nav("dxNavBar1AddText")->isEnabled());
    }

    void dayViewShowsTheDaysEventsAtTheirTimes()
    {
        ItemFixture f;
        const std::int32_t nine = usedAt(f, "nine", QTime(9, 0));
        const std::int32_t nineTwo = usedAt(f, "nine two", QTime(9, 2));
        const std::int32_t late = usedAt(f, "late", QTime(14, 37));
        const std::int32_t yesterday = usedAt(f, "yesterday", QTime(9, 0), 1);
        Window w(f.state);
        w.nav("dxNavBar1Logbook")->trigger();
        DayView *day = w.day();
        QCOMPARE(day->eventRows().size(), size_t(3));

        day->scrollToSlot(9 * 12);
        const int h = day->slotHeight();
        const QRect r9 = day->eventRect(nine);
        const QRect r92 = day->eventRect(nineTwo);
        // One 5-minute slot, side by side; 14:37 sits in the 14:35 slot.
        QCOMPARE(r9.top(), r92.top());
        QVERIFY(r9.right() < r92.left());
        QCOMPARE(r9.top(), 1);
        QCOMPARE(day->eventRect(late).top() + day->verticalScrollBar()->value(),
                 (14 * 12 + 7) * h + 1);
        QVERIFY(day->eventRect(yesterday).isEmpty());
        QCOMPARE(day->eventAt(r92.center()), nineTwo);

        // The storage follows the table: a new item of the day appears.
        const std::int32_t added = usedAt(f, "added", QTime(9, 1));
        QTRY_COMPARE(day->eventRows().size(), size_t(4));
        QCOMPARE(day->eventRect(added).top(), r9.top());
    }

    void navigatorChangesTheDay()
    {
        ItemFixture f;
        const std::int32_t yesterday = usedAt(f, "yesterday", QTime(8, 0), 1);
        usedAt(f, "today", QTime(8, 0));
        Window w(f.state);
        w.nav("dxNavBar1Logbook")->trigger();
        TfrmCalendar *cal = w.cal();
        const QDate today = f.clock.value.date();
        QCOMPARE(cal->dateNavigator(0)->monthShown(), today.month());
        QCOMPARE(cal->dateNavigator(2)->monthShown(), today.addMonths(2).month());

        auto *grid = cal->dateNavigator(0)->findChild<QTableView *>();
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Left);
        QCOMPARE(cal->chosenDate(), today.addDays(-1));
        QCOMPARE(w.day()->eventRows().size(), size_t(1));
        QCOMPARE(f.state.cdsClipboardData.at(w.day()->eventRows()[0]).ID, yesterday);

        // A day in the third month leaves the months where they are; one beyond moves them.
        const QDate later = today.addMonths(2);
        cal->dateNavigator(2)->setSelectedDate(later);
        QCOMPARE(cal->chosenDate(), later);
        QCOMPARE(cal->dateNavigator(0)->monthShown(), today.month());
        cal->setChosenDate(today.addMonths(5));
        QCOMPARE(cal->dateNavigator(0)->monthShown(), today.addMonths(5).month());
        QVERIFY(w.day()->eventRows().empty());
    }

    void eventMenuEnabling_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("opens");
        QTest::newRow("text") << int(ctText) << false;
        QTest::newRow("file") << int(ctFile) << true;
        QTest::newRow("folder") << int(ctFolder) << true;
        QTest::newRow("picture") << int(ctImage) << true;
        QTest::newRow("link") << int(ctLink) << true;
        QTest::newRow("html") << int(ctHtml) << false;
        QTest::newRow("rich text") << int(ctRtf) << false;
        QTest::newRow("own picture") << FirstOwnPicture + 2 << false;
    }
    void eventMenuEnabling()
    {
        QFETCH(int, type);
        QFETCH(bool, opens);
        ItemFixture f;
        const std::int32_t id = usedAt(f, "item", QTime(10, 0), 0, type);
        Window w(f.state);
        w.nav("dxNavBar1Logbook")->trigger();
        TfrmCalendar *cal = w.cal();
        const auto entry = [cal](const char *name) {
            return cal->pmEvent()->findChild<QAction *>(QString::fromLatin1(name));
        };
        w.day()->scrollToSlot(10 * 12);
        QVERIFY(!w.nav("dxNavBar1CopyClipboard")->isEnabled());

        // A right click selects the event under the mouse, as the menu it opens needs.
        QTest::mousePress(w.day()->viewport(), Qt::RightButton, {},
                          w.day()->eventRect(id).center());
        QCOMPARE(w.day()->selectedIds(), QList<std::int32_t>{id});
        w.day()->setSelectedIds({});
        w.clickEvent(id);
        QTRY_COMPARE(w.list->focusedTableRow(), 0);
        cal->sCalendarEventPopupMenuPopup();
        QCOMPARE(entry("OpenFileFolder1")->isEnabled(), opens);
        QVERIFY(entry("CopyToClipboard1")->isEnabled());
        QVERIFY(entry("DeleteSelected1")->isEnabled());

        // A click on empty time leaves nothing to copy or delete.
        QTest::mouseClick(
            w.day()->viewport(), Qt::LeftButton, {},
            QPoint(w.day()->viewport()->width() - 5, w.day()->viewport()->height() - 5));
        cal->sCalendarEventPopupMenuPopup();
        QVERIFY(!entry("CopyToClipboard1")->isEnabled());
        QVERIFY(!entry("DeleteSelected1")->isEnabled());
        QVERIFY(!entry("OpenFileFolder1")->isEnabled());
    }

    void selectedEventSelectsItsGridRow_data()
    {
        QTest::addColumn<ItemList::View>("view");
        QTest::newRow("cards") << ItemList::View::Cards;
        QTest::newRow("table") << ItemList::View::Table;
    }
    void selectedEventSelectsItsGridRow()
    {
        QFETCH(ItemList::View, view);
        ItemFixture f;
        const std::int32_t a = usedAt(f, "a", QTime(11, 0));
        const std::int32_t b = usedAt(f, "b", QTime(11, 30));
        usedAt(f, "c", QTime(11, 45));
        Window w(f.state);
        if (view == ItemList::View::Table)
            w.nav("dxNavBar1Research")->trigger();
        w.nav("dxNavBar1Logbook")->trigger();
        w.day()->scrollToSlot(11 * 12);
        ItemTable &table = f.state.cdsClipboardData;

        w.clickEvent(b);
        QTRY_COMPARE(w.list->selectedTableRows(), QList<int>{table.rowOfId(b)});
        QCOMPARE(w.list->focusedTableRow(), table.rowOfId(b));

        // A second event picked beside it: only the first stays selected, the grid with it.
        w.clickEvent(a, Qt::ControlModifier);
        QCOMPARE(w.day()->selectedIds(), QList<std::int32_t>{b});
        QTest::qWait(0);
        QCOMPARE(w.list->selectedTableRows(), QList<int>{table.rowOfId(b)});

        // "Copy To Clipboard" from the event menu copies that item back.
        w.cal()->pmEvent()->findChild<QAction *>("CopyToClipboard1")->trigger();
        QCOMPARE(w.writer.offers.size(), size_t(1));
        QCOMPARE(w.writer.offers[0].text, std::optional<QString>(QStringLiteral("b")));

        // "Delete Selected" from the event menu deletes that item after the question.
        f.prompter.answers = {MessageAnswer::Yes};
        w.cal()->pmEvent()->findChild<QAction *>("DeleteSelected1")->trigger();
        QCOMPARE(table.rowOfId(b), -1);
        QCOMPARE(table.size(), 2);
        QTRY_VERIFY(w.day()->selectedIds().isEmpty());
        QTRY_VERIFY(!w.nav("dxNavBar1Delete")->isEnabled());
        QVERIFY(!w.nav("dxNavBar1CopyClipboard")->isEnabled());
        QCOMPARE(w.day()->eventRows().size(), size_t(2));
    }

    void reminderCellAndMenuEntryPostTheCommand()
    {
        ItemFixture f;
        usedAt(f, "a", QTime(11, 0));
        Window w(f.state);
        QSignalSpy toggles(&w.commands, &ItemCommands::reminderToggleRequested);
        const std::int32_t id = f.state.cdsClipboardData.at(0).ID;

        // Only the table view offers the entry.
        w.list->FocusFirstRecord();
        w.commands.pmItemPopup();
        QVERIFY(!w.frm.findChild<QAction *>("pmItemReminder")->isEnabled());
        w.nav("dxNavBar1Research")->trigger();
        w.list->FocusFirstRecord();
        w.commands.pmItemPopup();
        QVERIFY(w.frm.findChild<QAction *>("pmItemReminder")->isEnabled());

        // Both run after the event that asked for them.
        w.frm.findChild<QAction *>("pmItemReminder")->trigger();
        w.commands.flagCellClick(0, colWithReminder);
        QCOMPARE(toggles.count(), 0);
        QTRY_COMPARE(toggles.count(), 2);
        QCOMPARE(toggles.at(0).at(0).toInt(), id);
        QCOMPARE(toggles.at(1).at(0).toInt(), id);
    }

    void reminderDialogNowAndToday()
    {
        FixedClock clock;
        const QDateTime proposed(QDate(2026, 7, 1), QTime(9, 30));
        std::unique_ptr<TfrmReminder> dialog(TfrmReminder::CreateReminder(proposed, clock));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Reminder"));
        QCOMPARE(dialog->when(), proposed);
        dialog->findChild<QPushButton *>("btnToday")->click();
        QCOMPARE(dialog->when(), QDateTime(clock.value.date(), QTime(9, 30)));
        dialog->findChild<QPushButton *>("btnNow")->click();
        QCOMPARE(dialog->when(), clock.value);
    }

    void remindersWindowListsSnoozesAndDismisses()
    {
        ItemFixture f;
        CalendarStorage storage(f.state.cdsClipboardData);
        ReminderService service(storage, f.clock);
        for (const char *caption : {"first", "second"}) {
            ItemRecord r;
            r.Caption = QString::fromLatin1(caption);
            r.WithReminder = 4;
            r.ReminderDate =
                dateTimeToDays(f.clock.value.addSecs(-60 * (caption[0] == 'f' ? 2 : 1)));
            f.add(r);
        }
        service.Start();
        RemindersWindow window(f.state, service);
        window.show();
        QTreeWidget *list = window.lvReminders();
        QCOMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("first"));
        QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("Now"));

        window.cbSnoozeTime()->setCurrentIndex(2);
        window.findChild<QPushButton *>("btnSnooze")->click();
        QCOMPARE(daysToDateTime(f.state.cdsClipboardData.at(0).ReminderDate),
                 f.clock.value.addSecs(15 * 60));
        QCOMPARE(list->topLevelItemCount(), 1);
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("second"));

        QSignalSpy open(&window, &RemindersWindow::openItemRequested);
        window.findChild<QPushButton *>("btnOpenItem")->click();
        QCOMPARE(open.count(), 1);
        window.findChild<QPushButton *>("btnDismiss")->click();
        QCOMPARE(f.state.cdsClipboardData.at(1).WithReminder, 0);
        QCOMPARE(list->topLevelItemCount(), 0);
        QVERIFY(!window.isVisible());
    }
};

QTEST_MAIN(TestLogbook)
#include "testlogbook.moc"
