#include "itemfixture.h"
#include "ui/itemlist/columnfilter.h"
#include "ui/itemlist/itemcolumn.h"
#include "ui/itemlist/itemmodel.h"

using namespace quorvo;
using namespace quorvo::test;

namespace {

QStringList texts(const QList<ColumnFilterEntry> &entries)
{
    QStringList out;
    for (const ColumnFilterEntry &e : entries)
        out << e.text;
    return out;
}

const ColumnFilterEntry *entry(const QList<ColumnFilterEntry> &entries, const QString &text)
{
    for (const ColumnFilterEntry &e : entries) {
        if (e.text == text)
            return &e;
    }
    return nullptr;
}

} // namespace

class TestColumnFilter : public QObject
{
    Q_OBJECT

    ItemFixture fx;
    std::unique_ptr<ItemModel> model;
    LibraryTexts library;
    const QDate today{2026, 6, 15}; // a Monday

    // Captions of the items whose value in column meets the entry's condition.
    QStringList passing(int column, const QString &entryText)
    {
        const QList<ColumnFilterEntry> entries = columnFilterEntries(column, *model, library);
        const ColumnFilterEntry *e = entry(entries, entryText);
        if (!e || !e->condition)
            return {QStringLiteral("no such entry")};
        QStringList out;
        for (int row = 0; row < fx.state.cdsClipboardData.size(); ++row) {
            if (e->condition->accepts(column, row, *model, today, Qt::Monday))
                out << fx.state.cdsClipboardData.at(row).Caption;
        }
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        const double now = dateTimeToDays(fx.clock.value);
        const std::pair<const char *, double> items[] = {{"today", now},
                                                         {"yesterday", now - 1},
                                                         {"saturday", now - 2},
                                                         {"last month", now - 20},
                                                         {"last year", now - 200}};
        for (const auto &[caption, used] : items) {
            fx.add(QString::fromLatin1(caption), QStringLiteral("gedit"));
            fx.last().LastUsed = used;
        }
        fx.last().ApplicationName.clear();
        model = std::make_unique<ItemModel>(fx.state);
    }

    void lastUsedOffersNoFutureRanges()
    {
        const QStringList offered = texts(columnFilterEntries(colLastUsed, *model, library));
        for (const char *past :
             {"(All)", "(Blanks)", "Yesterday", "Today", "Last 7 days", "Last week", "Last month",
              "Last year", "Past", "This week", "This year"})
            QVERIFY2(offered.contains(QLatin1String(past)), past);
        for (const QString &future : offered)
            QVERIFY2(!future.startsWith(QLatin1String("Next")) && future != "Tomorrow" &&
                         future != "Future",
                     qPrintable(future));
        // The plain values are the days, newest first, in the date format of the column.
        QCOMPARE(offered.at(offered.size() - 5), QStringLiteral("15/06/2026"));
    }

    void entriesFilter_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("yesterday") << int(colLastUsed) << "Yesterday" << QStringList{"yesterday"};
        QTest::newRow("last week")
            << int(colLastUsed) << "Last week" << QStringList{"yesterday", "saturday"};
        QTest::newRow("this month")
            << int(colLastUsed) << "This month" << QStringList{"today", "yesterday", "saturday"};
        QTest::newRow("past") << int(colLastUsed) << "Past"
                              << QStringList{"yesterday", "saturday", "last month", "last year"};
        QTest::newRow("a day") << int(colLastUsed) << "14/06/2026" << QStringList{"yesterday"};
        QTest::newRow("a value") << int(colCaption) << "saturday" << QStringList{"saturday"};
        QTest::newRow("blanks") << int(colApplicationName) << "(Blanks)"
                                << QStringList{"last year"};
        QTest::newRow("non-blanks") << int(colApplicationName) << "(NonBlanks)"
                                    << QStringList{"today", "yesterday", "saturday", "last month"};
    }
    void entriesFilter()
    {
        QFETCH(int, column);
        QFETCH(QString, entry);
        QTEST(passing(column, entry), "captions");
    }
};

QTEST_MAIN(TestColumnFilter)
#include "testcolumnfilter.moc"
