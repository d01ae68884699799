#include "repository/itemtable.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>
#include <algorithm>
#include <limits>
#include <numeric>

using namespace quorvo;

namespace {

ItemRecord item(const QString &content, double lastUsed, qint64 timesUsed = 0,
                bool protectedItem = false)
{
    ItemRecord r;
    r.Caption = content.left(20);
    r.TheContent = content;
    r.LastUsed = lastUsed;
    r.TimesUsed = timesUsed;
    r.Protected = protectedItem;
    return r;
}

// The IDs of the table in the given order, as a plain sort of the rows would give them.
QList<qint32> referenceOrder(const ItemTable &t, ItemTable::Order order)
{
    std::vector<int> rows(static_cast<size_t>(t.size()));
    std::iota(rows.begin(), rows.end(), 0);
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        switch (order) {
        case ItemTable::Order::CheckLimits:
            return t.at(a).LastUsed < t.at(b).LastUsed;
        case ItemTable::Order::LastUsed:
            return t.at(a).LastUsed > t.at(b).LastUsed;
        case ItemTable::Order::MostUsed:
            return t.at(a).TimesUsed > t.at(b).TimesUsed;
        case ItemTable::Order::Natural:
            break;
        }
        return false;
    });
    QList<qint32> ids;
    for (const int r : rows)
        ids.append(t.at(r).ID);
    return ids;
}

QList<qint32> walk(ItemTable &t)
{
    QList<qint32> ids;
    for (t.First(); !t.Eof(); t.Next())
        ids.append(t.current()->ID);
    return ids;
}

} // namespace

class TestItemTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void daysSince1899_data()
    {
        QTest::addColumn<QDateTime>("dateTime");
        QTest::addColumn<double>("days");
        QTest::newRow("day zero") << QDateTime(QDate(1899, 12, 30), QTime(0, 0)) << 0.0;
        QTest::newRow("2000-01-01") << QDateTime(QDate(2000, 1, 1), QTime(0, 0)) << 36526.0;
        QTest::newRow("noon") << QDateTime(QDate(2026, 6, 15), QTime(12, 0)) << 46188.5;
        QTest::newRow("before day zero") << QDateTime(QDate(1899, 12, 29), QTime(6, 0)) << -1.25;
        QTest::newRow("last millisecond") << QDateTime(QDate(2026, 6, 15), QTime(23, 59, 59, 999))
                                          << 46188.0 + 86399999.0 / 86400000.0;
    }
    void daysSince1899()
    {
        QFETCH(QDateTime, dateTime);
        QFETCH(double, days);
        QCOMPARE(dateTimeToDays(dateTime), days);
        QCOMPARE(daysToDateTime(days), dateTime);
    }

    void daysOutsideTheCalendarGiveNoDateTime()
    {
        QCOMPARE(daysToDateTime(-657434.5), QDateTime(QDate(100, 1, 1), QTime(12, 0)));
        QCOMPARE(daysToDateTime(2958465.5), QDateTime(QDate(9999, 12, 31), QTime(12, 0)));
        for (const double days :
             {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
              -657435.0, 2958466.0, -1e300})
            QVERIFY2(!daysToDateTime(days).isValid(), qPrintable(QString::number(days)));
    }

    void appendAssignsIdsAndKeepsNextAfterDeletes()
    {
        ItemTable t;
        QCOMPARE(t.Append(item(QStringLiteral("a"), 1)), 1);
        QCOMPARE(t.Append(item(QStringLiteral("b"), 2)), 2);
        QCOMPARE(t.Append(item(QStringLiteral("c"), 3)), 3);
        QCOMPARE(t.current()->ID, 3); // the cursor follows the new row
        t.deleteRow(2);
        t.deleteRow(0);
        QCOMPARE(t.Append(item(QStringLiteral("d"), 4)), 4);
        QCOMPARE(t.nextId(), 5);
        QCOMPARE(t.rowOfId(2), 0);
        QCOMPARE(t.rowOfId(4), 1);
        QCOMPARE(t.rowOfId(3), -1);
        t.CreateDataSet();
        QCOMPARE(t.Append(item(QStringLiteral("e"), 5)), 1);

        // At the field's largest value the rows are numbered again instead of wrapping.
        const std::int32_t top = std::numeric_limits<std::int32_t>::max();
        std::vector<ItemRecord> rows(2);
        rows[0].ID = 7;
        rows[1].ID = 40;
        t.takeData(std::move(rows), top - 1);
        QCOMPARE(t.Append(item(QStringLiteral("f"), 6)), top - 1);
        QCOMPARE(t.Append(item(QStringLiteral("g"), 7)), 4);
        QCOMPARE(t.at(2).ID, 3);
        QCOMPARE(t.rowOfId(4), 3);
        QCOMPARE(t.findContent(QStringLiteral("f")), 2);
    }

    void stringsAreCutToTheirWidths_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("width");
        QTest::newRow("Caption") << int(fiCaption) << CaptionWidth;
        QTest::newRow("CopiedFrom") << int(fiCopiedFrom) << CopiedFromWidth;
        QTest::newRow("Group") << int(fiGroup) << GroupWidth;
        QTest::newRow("ApplicationName") << int(fiApplicationName) << ApplicationNameWidth;
    }
    void stringsAreCutToTheirWidths()
    {
        QFETCH(int, field);
        QFETCH(int, width);
        auto slot = [field](ItemRecord &r) -> QString & {
            switch (field) {
            case fiCaption:
                return r.Caption;
            case fiCopiedFrom:
                return r.CopiedFrom;
            case fiGroup:
                return r.Group;
            default:
                return r.ApplicationName;
            }
        };
        ItemTable t;
        ItemRecord r;
        r.TheContent = QString(5000, u'x');
        slot(r) = QString(width + 7, u'w');
        t.Append(r);
        QCOMPARE(slot(const_cast<ItemRecord &>(t.at(0))).size(), width);
        QCOMPARE(t.at(0).TheContent.size(), 5000); // the memo has no width

        // An edit is cut the same way; a pair split by the cut loses its lone half.
        t.Edit(0, [&](ItemRecord &e) {
            slot(e) = QString(width - 1, u'a') + QStringLiteral("\U0001D11E") + u'z';
        });
        QCOMPARE(slot(const_cast<ItemRecord &>(t.at(0))), QString(width - 1, u'a'));
        QCOMPARE(t.at(0).ID, 1);
    }

    // Random changes against indexes, ID lookup and content lookup computed from scratch.
    void indexesFollowEveryChange()
    {
        ItemTable t;
        QRandomGenerator gen(7);
        for (int step = 0; step < 600; ++step) {
            const int op = t.size() < 5 ? 0 : int(gen.bounded(5));
            if (op <= 1) {
                // Few distinct keys, so that ties are common.
                t.Append(item(QString::number(gen.bounded(40)), gen.bounded(10), gen.bounded(6)));
            } else if (op == 2) {
                t.deleteRow(int(gen.bounded(t.size())));
            } else if (op == 3) {
                t.Edit(int(gen.bounded(t.size())), [&](ItemRecord &r) {
                    r.LastUsed = gen.bounded(10);
                    r.TimesUsed += 1;
                    r.TheContent = QString::number(gen.bounded(40));
                });
            } else {
                QList<qint32> ids;
                for (const int r : t.indexRows(ItemTable::Order::CheckLimits))
                    ids.append(t.at(r).ID);
                QCOMPARE(ids, referenceOrder(t, ItemTable::Order::CheckLimits));
            }
            if (step % 50 == 0 || step == 599) {
                for (const auto order : {ItemTable::Order::CheckLimits, ItemTable::Order::LastUsed,
                                         ItemTable::Order::MostUsed}) {
                    t.setOrder(order);
                    QCOMPARE(walk(t), referenceOrder(t, order));
                }
                t.setOrder(ItemTable::Order::Natural);
                for (int row = 0; row < t.size(); ++row)
                    QCOMPARE(t.rowOfId(t.at(row).ID), row);
                for (int c = 0; c < 40; ++c) {
                    const QString content = QString::number(c);
                    int expected = -1;
                    for (int row = 0; row < t.size() && expected < 0; ++row) {
                        if (t.at(row).TheContent == content)
                            expected = row;
                    }
                    QCOMPARE(t.findContent(content), expected);
                }
            }
        }
    }

    // The limits walk the "checklimits" order and delete at the cursor.
    void deleteAtCursorMovesToNextInOrder()
    {
        ItemTable t;
        t.Append(item(QStringLiteral("new"), 30));       // ID 1
        t.Append(item(QStringLiteral("oldest"), 10));    // ID 2
        t.Append(item(QStringLiteral("middle"), 20));    // ID 3
        t.Append(item(QStringLiteral("tie-first"), 20)); // ID 4, ties keep storage order
        QVERIFY(t.setIndexName(QStringLiteral("checklimits")));
        QVERIFY(!t.setIndexName(QStringLiteral("nosuchindex")));
        QCOMPARE(walk(t), (QList<qint32>{2, 3, 4, 1}));
        t.First();
        t.Next();
        t.Delete(); // ID 3
        QCOMPARE(t.current()->ID, 4);
        QVERIFY(!t.Eof());
        t.Next();
        t.Delete(); // ID 1, the last in the order
        QVERIFY(t.Eof());
        QCOMPARE(walk(t), (QList<qint32>{2, 4}));
        QVERIFY(t.setIndexName(QString()));
        QVERIFY(t.Locate(4));
        QCOMPARE(t.currentRow(), 1);
    }

    void filterRestrictsTheCursor()
    {
        ItemTable t;
        for (int i = 0; i < 6; ++i) {
            ItemRecord r = item(QString::number(i), 6 - i);
            r.Favorite = i % 2 == 1;
            t.Append(r);
        }
        t.setFilter([](const ItemRecord &r) { return r.Favorite; });
        QCOMPARE(t.RecordCount(), 3);
        QCOMPARE(walk(t), (QList<qint32>{2, 4, 6}));
        QVERIFY(!t.Locate(1));
        t.setOrder(ItemTable::Order::CheckLimits);
        QCOMPARE(walk(t), (QList<qint32>{6, 4, 2}));
        t.setFilter({});
        QCOMPARE(t.RecordCount(), 6);
    }

    void hooksRunPerChangeUnlessSwitchedOff()
    {
        ItemTable t;
        int posts = 0, deletes = 0;
        t.setAfterPost([&] { ++posts; });
        t.setAfterDelete([&] { ++deletes; });
        t.Append(item(QStringLiteral("a"), 1));
        t.Append(item(QStringLiteral("b"), 1));
        t.Append(item(QStringLiteral("c"), 1));
        t.Edit(0, [](ItemRecord &r) { r.Favorite = true; });
        t.deleteRow(0);
        QCOMPARE(posts, 4);
        QCOMPARE(deletes, 1);
        t.setAfterDeleteEnabled(false);
        t.deleteRow(0);
        QCOMPARE(deletes, 1);
        t.setAfterDeleteEnabled(true);
        t.Append(item(QStringLiteral("d"), 1));
        t.deleteRows({0, 1});
        QCOMPARE(deletes, 2); // one bulk step, one save
        QVERIFY(t.isEmpty());

        // Deferred: the changes of one piece of work run each hook once, at the outer end.
        {
            const DeferredHooks outer(t);
            {
                const DeferredHooks inner(t);
                t.Append(item(QStringLiteral("e"), 1));
                t.Edit(0, [](ItemRecord &r) { r.Protected = true; });
            }
            t.Append(item(QStringLiteral("f"), 1));
            QCOMPARE(posts, 5);
        }
        QCOMPARE(posts, 6);
        QCOMPARE(deletes, 2);
        {
            const DeferredHooks nothingChanged(t);
        }
        QCOMPARE(posts, 6);
    }

    void suspendedUpdatesBecomeOneReset()
    {
        ItemTable t;
        QSignalSpy inserted(&t, &ItemTable::rowInserted);
        QSignalSpy aboutToReset(&t, &ItemTable::aboutToReset);
        QSignalSpy reset(&t, &ItemTable::resetDone);
        t.Append(item(QStringLiteral("a"), 1));
        QCOMPARE(inserted.count(), 1);

        t.beginUpdate();
        t.endUpdate();
        QCOMPARE(reset.count(), 0); // nothing changed: the views keep their state

        t.beginUpdate();
        t.beginUpdate();
        t.Append(item(QStringLiteral("b"), 1));
        t.deleteRow(0);
        t.endUpdate();
        QCOMPARE(aboutToReset.count(), 1);
        QCOMPARE(reset.count(), 0);
        t.endUpdate();
        QCOMPARE(reset.count(), 1);
        QCOMPARE(inserted.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestItemTable)
#include "testitemtable.moc"
