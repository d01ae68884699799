#include "itemfixture.h"
#include "ui/itemlist/groupingmodel.h"
#include "ui/itemlist/itemcolumn.h"
#include "ui/itemlist/itemmodel.h"
#include "ui/itemlist/numberformat.h"
#include "ui/itemlist/relativedate.h"
#include "ui/itemlist/searchfilter.h"

#include <QAbstractItemModelTester>

using namespace quorvo;
using namespace quorvo::test;

namespace {

// The labels of the top-level group rows, in order, with their counts.
QStringList groupLabels(const GroupingModel &m)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r) {
        const QModelIndex i = m.index(r, 0);
        out << QStringLiteral("%1 = %2")
                   .arg(i.data(GroupingModel::GroupLabelRole).toString())
                   .arg(i.data(GroupingModel::GroupCountRole).toInt());
    }
    return out;
}

QStringList captionsUnder(const GroupingModel &m, const QModelIndex &parent = {})
{
    QStringList out;
    for (int r = 0; r < m.rowCount(parent); ++r)
        out << m.index(r, colCaption, parent).data().toString();
    return out;
}

} // namespace

class TestGroupingModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void flagGroupsAreLabelledInTheUsersLanguage_data()
    {
        QTest::addColumn<QByteArray>("strings");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("English") << QByteArray()
                                 << QStringList{"Favorite: No = 2", "Favorite: Yes = 1"};
        QTest::newRow("translated") << QByteArray("Favorite=Favoriet\r\nYes=Ja\r\nNo=Nee\r\n")
                                    << QStringList{"Favoriet: Nee = 2", "Favoriet: Ja = 1"};
    }
    void flagGroupsAreLabelledInTheUsersLanguage()
    {
        QFETCH(QByteArray, strings);
        QFETCH(QStringList, labels);
        ItemFixture fx;
        if (!strings.isEmpty())
            fx.useLanguage(QStringLiteral("Nederlands"), strings);
        fx.add(QStringLiteral("a"));
        fx.add(QStringLiteral("b"));
        fx.last().Favorite = true;
        fx.add(QStringLiteral("c"));
        ItemModel items(fx.state);
        GroupingModel m(items);
        QAbstractItemModelTester tester(&m);

        m.setGrouping({colFavorite});

        QCOMPARE(groupLabels(m), labels);
        QCOMPARE(captionsUnder(m, m.index(1, 0)), QStringList{"b"});
        QCOMPARE(m.index(1, 0).data().toString(),
                 labels.at(1).section(" = ", 0, 0) + "  (1 item)");
    }

    void reminderAndProtectedGroupTexts()
    {
        ItemFixture fx;
        fx.add(QStringLiteral("a"));
        fx.last().WithReminder = 4;
        fx.last().Protected = true;
        fx.add(QStringLiteral("b"));
        ItemModel items(fx.state);
        GroupingModel m(items);

        m.setGrouping({colWithReminder, colProtected});

        QCOMPARE(groupLabels(m), (QStringList{"Reminder: No = 1", "Reminder: Yes = 1"}));
        QCOMPARE(m.index(1, 0).data(GroupingModel::IsGroupRole).toBool(), true);
        const QModelIndex inner = m.index(0, 0, m.index(1, 0));
        QCOMPARE(inner.data(GroupingModel::GroupLabelRole).toString(),
                 QStringLiteral("Protected: Yes"));
        QCOMPARE(captionsUnder(m, inner), QStringList{"a"});
    }

    void datesGroupRelativeToToday_data()
    {
        // Today is Monday 15 June 2026; weeks start on Monday.
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("group");
        const QDate today(2026, 6, 15);
        QTest::newRow("today") << today << "Today";
        QTest::newRow("yesterday, in the week before") << today.addDays(-1) << "Yesterday";
        QTest::newRow("two days ago") << today.addDays(-2) << "Last Week";
        QTest::newRow("two weeks ago") << QDate(2026, 6, 1) << "Two Weeks Ago";
        QTest::newRow("three weeks ago, last month") << QDate(2026, 5, 25) << "Three Weeks Ago";
        QTest::newRow("last month") << QDate(2026, 5, 20) << "Last Month";
        QTest::newRow("older") << QDate(2025, 12, 24) << "Older";
        QTest::newRow("tomorrow") << today.addDays(1) << "Tomorrow";
        QTest::newRow("later this week") << today.addDays(3) << QLocale().dayName(Qt::Thursday);
        QTest::newRow("next week") << today.addDays(7) << "Next Week";
        QTest::newRow("two weeks away, end of month") << QDate(2026, 6, 30) << "Two Weeks Away";
        QTest::newRow("next month") << QDate(2026, 7, 20) << "Next Month";
    }
    void datesGroupRelativeToToday()
    {
        QFETCH(QDate, date);
        const QDate today(2026, 6, 15);
        const int key = relativedate::groupKey(date, today, Qt::Monday);
        QTEST(relativedate::groupName(key, today, QLocale()), "group");
    }

    void dateGroupsMoveOnWithTheDay()
    {
        ItemFixture fx;
        fx.add(QStringLiteral("a"));
        ItemModel items(fx.state);
        GroupingModel m(items);
        m.setGrouping({colLastUsed});
        QCOMPARE(groupLabels(m), QStringList{"Last Used: Today = 1"});

        fx.clock.value = fx.clock.value.addDays(1);
        m.regroup();

        QCOMPARE(groupLabels(m), QStringList{"Last Used: Yesterday = 1"});
    }

    void tableChangesMoveSingleRows()
    {
        ItemFixture fx;
        for (const char *c : {"b", "a", "c"})
            fx.add(QString::fromLatin1(c));
        ItemModel items(fx.state);
        GroupingModel m(items);
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        m.setGrouping({colGroup});
        m.sort(colCaption, Qt::AscendingOrder);
        QPersistentModelIndex group(m.index(0, 0));
        QCOMPARE(captionsUnder(m, group), (QStringList{"a", "b", "c"}));

        ItemTable &t = fx.state.cdsClipboardData;
        t.setAfterPostEnabled(false);
        t.Edit(0, [](ItemRecord &r) { r.Group = QStringLiteral("work"); });
        QCOMPARE(groupLabels(m), (QStringList{"Group: (no group) = 2", "Group: work = 1"}));
        QCOMPARE(captionsUnder(m, m.index(1, 0)), QStringList{"b"});

        fx.add(QStringLiteral("aa"));
        QCOMPARE(captionsUnder(m, m.index(0, 0)), (QStringList{"a", "aa", "c"}));
        QVERIFY(group.isValid()); // the group row survived the changes

        t.setAfterDeleteEnabled(false);
        t.deleteRow(0); // "b", the only one in "work"
        QCOMPARE(groupLabels(m), QStringList{"Group: (no group) = 3"});
        QCOMPARE(m.tableRow(m.index(0, 0, m.index(0, 0))), 0); // rows renumbered: "a" is row 0
        QCOMPARE(m.dataRowCount(), 3);
    }

    void filterSortAndSummaries()
    {
        ItemFixture fx;
        const double sizes[] = {1000.25, 0.5, 234.25};
        for (int i = 0; i < 3; ++i) {
            fx.add(QStringLiteral("item %1").arg(i), i == 1 ? QStringLiteral("mail") : QString());
            fx.last().ItemSize = sizes[i];
        }
        ItemModel items(fx.state);
        GroupingModel cards(items);
        cards.sort(colLastUsed, Qt::DescendingOrder);
        QCOMPARE(captionsUnder(cards), (QStringList{"item 0", "item 1", "item 2"}));
        QCOMPARE(CountFormat().text(cards.dataRowCount(), QLocale::c()), "3 items");
        QCOMPARE(FormatFloat(",0.00", cards.itemSizeSum(), QLocale::c()), "1,235.00");

        const SearchFilter search(QStringLiteral("item _"));
        cards.setRowFilter(
            [&](int, const ItemRecord &r) { return search.accepts(r) && r.ItemSize > 1; });
        QCOMPARE(captionsUnder(cards), (QStringList{"item 0", "item 2"}));
        QCOMPARE(cards.itemSizeSum(), 1234.5);

        cards.sort(colItemSize, Qt::AscendingOrder);
        QCOMPARE(captionsUnder(cards), (QStringList{"item 2", "item 0"}));
        cards.setRowFilter({});
        QCOMPARE(cards.dataRowCount(), 3);
    }
};

QTEST_MAIN(TestGroupingModel)
#include "testgroupingmodel.moc"
