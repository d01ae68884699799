#include "itemfixture.h"
#include "repository/appstate.h"
#include "ui/logbook/calendarstorage.h"
#include "ui/logbook/remindercommand.h"
#include "ui/logbook/reminderservice.h"

#include <QSignalSpy>
#include <QtTest>
#include <deque>

using namespace quorvo;
using namespace quorvo::test;

namespace {

// Stands where the person picks a time in the reminder dialog.
class ScriptedAsker final : public ReminderAsker
{
public:
    std::deque<std::optional<QDateTime>> answers;
    QList<QDateTime> proposed;

    std::optional<QDateTime> askReminderTime(const QDateTime &proposal) override
    {
        proposed.append(proposal);
        if (answers.empty())
            return std::nullopt;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
};

// The fixture's table with its storage and reminder service; the clock is the fixture's.
struct Reminders : ItemFixture
{
    CalendarStorage storage{state.cdsClipboardData};
    ReminderService service{storage, clock};
    ScriptedAsker asker;

    QDateTime at(int hours, int minutes = 0) const
    {
        return QDateTime(clock.value.date(), QTime(0, 0)).addSecs(hours * 3600 + minutes * 60);
    }
    std::int32_t withReminder(const QString &caption, const QDateTime &when)
    {
        ItemRecord r;
        r.Caption = caption;
        r.TheContent = caption;
        r.LastUsed = dateTimeToDays(clock.value.addDays(-1));
        r.WithReminder = CalendarStorage::ReminderOption;
        r.ReminderDate = when.isValid() ? dateTimeToDays(when) : 0;
        return add(r);
    }
    const ItemRecord &item(std::int32_t id) const
    {
        return state.cdsClipboardData.at(state.cdsClipboardData.rowOfId(id));
    }
};

} // namespace

class TestReminderService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storageMapsItemFieldsAndDays();
    void cellCommandSetsCancelsAndProposesOldDate();
    void cancelledDialogLeavesNoReminder();
    void dueRemindersComeOnceInDateOrder();
    void snoozeAndDismissWriteBack();
    void clockJumps();
    void waitIsRealTimeAcrossDaylightSaving();
    void datesOffTheCalendarNeverFire_data();
    void datesOffTheCalendarNeverFire();
    void rowByRowChangesAreLookedAtOnce();
    void deletionRemovesPendingReminder();
};

void TestReminderService::storageMapsItemFieldsAndDays()
{
    Reminders f;
    ItemRecord r;
    r.Caption = QStringLiteral("late");
    r.TheContent = QStringLiteral("body");
    r.CopiedFrom = QStringLiteral("https://example.org/");
    r.ContentType = ctLink;
    r.LastUsed = dateTimeToDays(f.at(23, 59));
    const std::int32_t late = f.add(r);
    r.Caption = QStringLiteral("early");
    r.LastUsed = dateTimeToDays(f.at(0, 0));
    const std::int32_t early = f.add(r);
    r.LastUsed = dateTimeToDays(f.at(24, 0)); // midnight belongs to the next day
    f.add(r);

    const CalendarEvent e = CalendarStorage::event(f.item(late));
    QCOMPARE(e.ID, late);
    QCOMPARE(e.Start, f.at(23, 59));
    QCOMPARE(e.Finish, e.Start);
    QCOMPARE(e.Location, QStringLiteral("https://example.org/"));
    QCOMPARE(e.Message, QStringLiteral("body"));
    QCOMPARE(e.ResourceID, int(ctLink));
    QVERIFY(!e.ReminderDate.isValid());

    std::vector<std::int32_t> ids;
    for (const int row : f.storage.eventsOn(f.clock.value.date()))
        ids.push_back(f.state.cdsClipboardData.at(row).ID);
    QCOMPARE(ids, (std::vector<std::int32_t>{early, late}));

    // The storage follows the table: a post is a change the views hear of.
    QSignalSpy changed(&f.storage, &CalendarStorage::changed);
    f.state.cdsClipboardData.Edit(0, [](ItemRecord &x) { x.Caption = QStringLiteral("x"); });
    QCOMPARE(changed.count(), 1);
}

void TestReminderService::cellCommandSetsCancelsAndProposesOldDate()
{
    Reminders f;
    const std::int32_t id = f.add(QStringLiteral("call back"));
    const QDateTime chosen = f.at(15, 30);

    f.asker.answers = {chosen};
    ToggleReminder(f.state, f.storage, id, f.asker);
    QCOMPARE(f.asker.proposed, QList<QDateTime>{f.clock.value.addSecs(600)});
    QCOMPARE(f.item(id).WithReminder, 4);
    QCOMPARE(daysToDateTime(f.item(id).ReminderDate), chosen);

    // The second click cancels without asking, and the date stays.
    ToggleReminder(f.state, f.storage, id, f.asker);
    QCOMPARE(f.asker.proposed.size(), 1);
    QCOMPARE(f.item(id).WithReminder, 0);
    QCOMPARE(daysToDateTime(f.item(id).ReminderDate), chosen);

    // Setting it again proposes the old date, even once it has passed.
    f.clock.value = chosen.addDays(2);
    f.asker.answers = {chosen.addDays(3)};
    ToggleReminder(f.state, f.storage, id, f.asker);
    QCOMPARE(f.asker.proposed.last(), chosen);
    QCOMPARE(f.item(id).WithReminder, 4);
}

void TestReminderService::cancelledDialogLeavesNoReminder()
{
    Reminders f;
    const std::int32_t id = f.add(QStringLiteral("maybe"));
    QSignalSpy refreshed(&f.storage, &CalendarStorage::changed);
    ToggleReminder(f.state, f.storage, id, f.asker); // no answer: Cancel
    QCOMPARE(f.item(id).WithReminder, 0);
    QCOMPARE(f.item(id).ReminderDate, 0.0);
    QVERIFY(refreshed.count() >= 1);
}

void TestReminderService::dueRemindersComeOnceInDateOrder()
{
    Reminders f;
    // Due while the program was not running, the later one first in the table.
    const std::int32_t yesterday = f.withReminder(QStringLiteral("b"), f.at(-12));
    const std::int32_t longAgo = f.withReminder(QStringLiteral("a"), f.at(-24 * 400));
    const std::int32_t soon = f.withReminder(QStringLiteral("c"), f.at(12, 5));
    QSignalSpy due(&f.service, &ReminderService::remindersDue);

    f.service.Start();
    QCOMPARE(due.count(), 1);
    QCOMPARE(due.at(0).at(0).value<QList<std::int32_t>>(),
             (QList<std::int32_t>{longAgo, yesterday}));
    QCOMPARE(f.service.nextDue(), f.at(12, 5));
    QCOMPARE(f.service.armedInterval(), 5 * 60 * 1000);

    // Looking again, as every change of the table does, does not show them again.
    f.service.Rearm();
    f.storage.FullRefresh();
    QCoreApplication::processEvents();
    QCOMPARE(due.count(), 1);

    f.clock.value = f.at(12, 5);
    f.service.Rearm(); // the timer's run
    QCOMPARE(due.count(), 2);
    QCOMPARE(due.at(1).at(0).value<QList<std::int32_t>>(), QList<std::int32_t>{soon});
    QCOMPARE(f.service.dueReminders(), (QList<std::int32_t>{longAgo, yesterday, soon}));
    QCOMPARE(f.service.armedInterval(), -1);
}

void TestReminderService::snoozeAndDismissWriteBack()
{
    Reminders f;
    const std::int32_t a = f.withReminder(QStringLiteral("a"), f.at(11));
    const std::int32_t b = f.withReminder(QStringLiteral("b"), f.at(11, 30));
    f.service.Start();
    QSignalSpy due(&f.service, &ReminderService::remindersDue);

    f.service.Snooze(a, 15);
    QCOMPARE(daysToDateTime(f.item(a).ReminderDate), f.at(12, 15));
    QCOMPARE(f.item(a).WithReminder, 4);
    QCOMPARE(f.service.dueReminders(), QList<std::int32_t>{b});
    QCOMPARE(f.service.armedInterval(), 15 * 60 * 1000);

    f.service.Dismiss(b);
    QCOMPARE(f.item(b).WithReminder, 0);
    QCOMPARE(daysToDateTime(f.item(b).ReminderDate), f.at(11, 30));
    QVERIFY(f.service.dueReminders().isEmpty());

    // The snoozed one comes due again at its new time.
    f.clock.value = f.at(12, 15);
    f.service.Rearm();
    QCOMPARE(due.count(), 1);
    QCOMPARE(due.at(0).at(0).value<QList<std::int32_t>>(), QList<std::int32_t>{a});
    f.service.DismissAll();
    QVERIFY(f.service.dueReminders().isEmpty());
    QCOMPARE(f.item(a).WithReminder, 0);
}

void TestReminderService::clockJumps()
{
    Reminders f;
    const std::int32_t id = f.withReminder(QStringLiteral("a"), f.at(13));
    f.service.Start();
    QSignalSpy due(&f.service, &ReminderService::remindersDue);
    QCOMPARE(f.service.armedInterval(), 3600 * 1000);

    // Back: the wait grows and nothing comes due early.
    f.clock.value = f.at(10);
    f.service.Rearm();
    QCOMPARE(due.count(), 0);
    QCOMPARE(f.service.armedInterval(), 3 * 3600 * 1000);

    // Forward past the reminder (a clock set by hand, a wake from sleep).
    f.clock.value = f.at(14);
    f.service.Rearm();
    QCOMPARE(due.count(), 1);
    QCOMPARE(f.service.dueReminders(), QList<std::int32_t>{id});
}

void TestReminderService::waitIsRealTimeAcrossDaylightSaving()
{
    // The night clocks go forward in central Europe: 01:00 to 04:00 on the wall is two hours.
    const QDate change(2026, 3, 29);
    const QDateTime before(change, QTime(1, 0));
    const QDateTime after(change, QTime(4, 0));
    if (before.msecsTo(after) != 2 * 3600 * 1000)
        QSKIP("the local time zone has no change to summer time that night (TZ=Europe/Berlin)");
    Reminders f;
    f.clock.value = before;
    f.withReminder(QStringLiteral("after the change"), after);
    f.service.Start();
    QCOMPARE(f.service.armedInterval(), 2 * 3600 * 1000);
}

void TestReminderService::datesOffTheCalendarNeverFire_data()
{
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<int>("interval");
    QTest::newRow("no date") << QDateTime() << -1;
    QTest::newRow("year 9999") << QDateTime(QDate(9999, 12, 31), QTime(23, 0))
                               << int(ReminderService::LongestWaitMs);
    QTest::newRow("25 days ahead")
        << QDateTime(QDate(2026, 7, 10), QTime(12, 0)) << int(ReminderService::LongestWaitMs);
}

void TestReminderService::datesOffTheCalendarNeverFire()
{
    QFETCH(QDateTime, when);
    QFETCH(int, interval);
    Reminders f;
    f.withReminder(QStringLiteral("far"), when);
    QSignalSpy due(&f.service, &ReminderService::remindersDue);
    f.service.Start();
    QCOMPARE(f.service.armedInterval(), interval);
    // A wait that ends short of the date only sets the timer again.
    f.clock.value = f.clock.value.addMSecs(ReminderService::LongestWaitMs);
    f.service.Rearm();
    QCOMPARE(due.count(), 0);
    QVERIFY(f.service.dueReminders().isEmpty());
}

void TestReminderService::rowByRowChangesAreLookedAtOnce()
{
    Reminders f;
    for (int i = 0; i < 50; ++i)
        f.add(QStringLiteral("plain %1").arg(i));
    const std::int32_t id = f.withReminder(QStringLiteral("due"), f.at(11));
    f.service.Start();
    QSignalSpy listChanged(&f.service, &ReminderService::dueChanged);
    ItemTable &table = f.state.cdsClipboardData;
    for (int row = 0; row < table.size(); ++row)
        table.Edit(row, [](ItemRecord &r) { r.Protected = true; });
    table.Edit(table.rowOfId(id), [](ItemRecord &r) { r.WithReminder = 0; });
    QCOMPARE(f.service.dueReminders(), QList<std::int32_t>{id});
    QTRY_VERIFY(f.service.dueReminders().isEmpty());
    QCOMPARE(listChanged.count(), 1);
}

void TestReminderService::deletionRemovesPendingReminder()
{
    Reminders f;
    const std::int32_t shown = f.withReminder(QStringLiteral("shown"), f.at(11));
    const std::int32_t pending = f.withReminder(QStringLiteral("pending"), f.at(13));
    f.service.Start();
    QSignalSpy listChanged(&f.service, &ReminderService::dueChanged);
    QSignalSpy due(&f.service, &ReminderService::remindersDue);

    ItemTable &table = f.state.cdsClipboardData;
    table.deleteRows({table.rowOfId(shown), table.rowOfId(pending)});
    QTRY_VERIFY(f.service.dueReminders().isEmpty());
    QCOMPARE(listChanged.count(), 1);
    QCOMPARE(f.service.armedInterval(), -1);
    f.clock.value = f.at(14);
    f.service.Rearm();
    QCOMPARE(due.count(), 0);
}

QTEST_MAIN(TestReminderService)
#include "testreminderservice.moc"
