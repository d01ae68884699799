#include "ui/itemlist/itemcolumn.h"
#include "ui/itemlist/tablelayout.h"

#include <QtTest>

using namespace quorvo;

namespace {

TableLayout sample()
{
    TableLayout l;
    for (int c = 0; c < ItemColumnCount; ++c) {
        l.order.prepend(c);
        l.widths.append(40 + c);
        l.hidden.append(c % 3 == 0);
    }
    l.grouping = {colFavorite, colLastUsed};
    l.groupDescending = {false, true};
    l.sortColumn = colCaption;
    l.sortDescending = true;
    return l;
}

} // namespace

class TestTableLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip()
    {
        const TableLayout l = sample();
        const std::optional<TableLayout> back = TableLayout::fromBytes(l.toBytes());
        QVERIFY(back.has_value());
        QCOMPARE(*back, l);
    }

    // A damaged or foreign DataLayout.stm deciphers into other bytes; none of them may be
    // taken for a layout.
    void damagedBytesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = sample().toBytes();
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("other magic") << QByteArray("XXXX") + good.mid(4);
        QTest::newRow("cut short") << good.left(good.size() - 1);
        QTest::newRow("trailing byte") << good + '\0';
        QByteArray repeated = good;
        repeated[8] = repeated[9]; // a column twice in the order
        QTest::newRow("column twice") << repeated;
        QByteArray sizeGrouped = good;
        sizeGrouped[good.size() - 6] = char(colItemSize); // grouping by a column that cannot be
        QTest::newRow("ungroupable column") << sizeGrouped;
    }
    void damagedBytesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!TableLayout::fromBytes(bytes).has_value());
    }
};

QTEST_APPLESS_MAIN(TestTableLayout)
#include "testtablelayout.moc"
