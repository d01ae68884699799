#include "itemfixture.h"
#include "platform/globalhotkey.h"
#include "ui/quickaccess/hotkeycode.h"
#include "ui/quickaccess/quicklists.h"

#include <QtTest>

using namespace quorvo;
using namespace quorvo::test;

Q_DECLARE_METATYPE(std::optional<quorvo::HotKeyCode>)

namespace {

constexpr unsigned Alt = GlobalHotKey::ModAlt;
constexpr unsigned Ctrl = GlobalHotKey::ModControl;
constexpr unsigned Shift = GlobalHotKey::ModShift;

QList<std::int32_t> ids(const QList<QuickEntry> &entries)
{
    QList<std::int32_t> out;
    for (const QuickEntry &e : entries)
        out.append(e.id);
    return out;
}

// Items 1 to 6 (IDs in storage order) with last uses and use counts that sort differently
// from storage order and from each other.
struct Items : ItemFixture
{
    Items()
    {
        const double lastUsed[] = {3, 6, 1, 5, 2, 4};
        const int timesUsed[] = {4, 1, 6, 2, 5, 3};
        const bool favorite[] = {false, true, false, false, true, true};
        for (int i = 0; i < 6; ++i) {
            ItemRecord r;
            r.Caption = QStringLiteral("item %1").arg(i + 1);
            r.LastUsed = 46000 + lastUsed[i];
            r.TimesUsed = timesUsed[i];
            r.Favorite = favorite[i];
            r.ContentType = i % 2 ? ctLink : ctText;
            add(r);
        }
    }
};

} // namespace

// The hot-key text of the settings, and the three lists of the hot-key menu and sidebar.
class TestQuickLists : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hotKeyText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<HotKeyCode>>("code");
        using C = std::optional<HotKeyCode>;
        QTest::newRow("no hot key") << "++" << C{};
        QTest::newRow("no key field") << "CTRL+ALT+" << C{};
        QTest::newRow("empty text") << "" << C{};
        QTest::newRow("Ctrl+Alt+V") << "CTRL+ALT+V" << C{{Ctrl | Alt, 86}};
        QTest::newRow("Shift+F5") << "SHIFT++F5" << C{{Shift, 116}};
        QTest::newRow("Alt+9") << "+ALT+9" << C{{Alt, 57}};
        QTest::newRow("F1") << "++F1" << C{{0, 112}};
        QTest::newRow("Ctrl+Shift+F12") << "CTRL+SHIFT+F12" << C{{Ctrl | Shift, 123}};
        QTest::newRow("letter case of a modifier counts") << "ctrl+ALT+V" << C{{Alt, 86}};
        QTest::newRow("unknown modifier adds nothing") << "WIN+SHIFT+A" << C{{Shift, 65}};
        QTest::newRow("a modifier twice is that modifier") << "CTRL+CTRL+Z" << C{{Ctrl, 90}};
        QTest::newRow("F13 is its first letter") << "ALT++F13" << C{{Alt, 70}};
        QTest::newRow("a word is its first letter") << "CTRL++Home" << C{{Ctrl, 72}};
        QTest::newRow("lower-case letter is no key") << "CTRL++v" << C{{Ctrl, 0}};
        QTest::newRow("punctuation is no key") << "ALT++?" << C{{Alt, 0}};
        QTest::newRow("a plus as the key") << "CTRL+++" << C{{Ctrl, 0}};
        QTest::newRow("no plus at all") << "V" << C{{0, 86}};
        QTest::newRow("one plus") << "ALT+V" << C{{Alt, 86}};
    }
    void hotKeyText()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<HotKeyCode>, code);
        QCOMPARE(hotKeyCode(text), code);
    }

    void countedLists_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<std::int32_t>>("lastUsed");
        QTest::addColumn<QList<std::int32_t>>("mostUsed");
        QTest::newRow("0") << 0 << QList<std::int32_t>{} << QList<std::int32_t>{};
        QTest::newRow("negative") << -4 << QList<std::int32_t>{} << QList<std::int32_t>{};
        QTest::newRow("3") << 3 << QList<std::int32_t>{2, 4, 6} << QList<std::int32_t>{3, 5, 1};
        QTest::newRow("more than the items")
            << 10 << QList<std::int32_t>{2, 4, 6, 1, 5, 3} << QList<std::int32_t>{3, 5, 1, 6, 4, 2};
    }
    void countedLists()
    {
        QFETCH(int, count);
        QFETCH(QList<std::int32_t>, lastUsed);
        QFETCH(QList<std::int32_t>, mostUsed);
        Items f;
        const QuickLists lists = BuildQuickLists(f.state.cdsClipboardData, count, count);
        QCOMPARE(ids(lists.lastUsed), lastUsed);
        QCOMPARE(ids(lists.mostUsed), mostUsed);
        QCOMPARE(ids(lists.favorites), (QList<std::int32_t>{2, 5, 6}));
    }

    void favoritesHaveNoLimit()
    {
        Items f;
        QVERIFY(BuildQuickLists(f.state.cdsClipboardData, 1, 1).favorites.size() == 3);
        for (int i = 0; i < 30; ++i) {
            ItemRecord r;
            r.Caption = QStringLiteral("favorite %1").arg(i);
            r.Favorite = true;
            f.add(r);
        }
        QCOMPARE(BuildQuickLists(f.state.cdsClipboardData, 1, 1).favorites.size(), 33);

        ItemFixture none;
        none.add("plain");
        QVERIFY(BuildQuickLists(none.state.cdsClipboardData, 10, 10).favorites.isEmpty());
    }

    // Equal values: the newest stored first, also where the count cuts through the ties.
    void tiesListTheNewestFirst()
    {
        ItemFixture f;
        for (int i = 1; i <= 5; ++i) {
            ItemRecord r;
            r.Caption = QStringLiteral("tie %1").arg(i);
            r.LastUsed = i == 1 ? 46010 : 46000;
            r.TimesUsed = i == 5 ? 1 : 7;
            f.add(r);
        }
        const QuickLists lists = BuildQuickLists(f.state.cdsClipboardData, 3, 3);
        QCOMPARE(ids(lists.lastUsed), (QList<std::int32_t>{1, 5, 4}));
        QCOMPARE(ids(lists.mostUsed), (QList<std::int32_t>{4, 3, 2}));
    }

    // The menu search finds a text anywhere in the whole caption, ignoring case, and lists
    // an item that several lists hold once, in the lists' order.
    void searchFindsEachItemOnce_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<std::int32_t>>("found");
        QTest::newRow("every item, newest first, then the rest of the lists")
            << "ITEM" << QList<std::int32_t>{2, 4, 6, 1, 5, 3};
        QTest::newRow("one item in all three lists") << "item 6" << QList<std::int32_t>{6};
        QTest::newRow("blank finds nothing") << "  " << QList<std::int32_t>{};
        QTest::newRow("no such text") << "item 7" << QList<std::int32_t>{};
    }
    void searchFindsEachItemOnce()
    {
        QFETCH(QString, text);
        QFETCH(QList<std::int32_t>, found);
        Items f;
        const QuickLists lists = BuildQuickLists(f.state.cdsClipboardData, 6, 6);
        QCOMPARE(ids(SearchQuickLists(lists, text)), found);
    }

    void menuCaption_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shown");
        QTest::newRow("short") << "milk"
                               << "milk";
        QTest::newRow("ampersand") << "salt & pep"
                                   << "salt && pep";
        QTest::newRow("cut") << "abcdefghijk" << QString("abcdefghi") + QChar(0x2026);
        QTest::newRow("first line only") << "first\nsecond"
                                         << "first";
        QTest::newRow("no half character")
            << QString("abcdefgh") + QString::fromUtf8("\xF0\x9F\x98\x80") + "xyz"
            << QString("abcdefgh") + QChar(0x2026);
    }
    void menuCaption()
    {
        QFETCH(QString, caption);
        QFETCH(QString, shown);
        QCOMPARE(MenuCaption(caption, 10), shown);
    }

    void entryCarriesCaptionIdAndPicture()
    {
        ItemFixture f;
        ItemRecord r;
        r.Caption = QString(60, u'x') + QStringLiteral("end");
        r.ContentType = ctHtml;
        r.Favorite = true;
        const std::int32_t id = f.add(r);
        const QuickEntry e = BuildQuickLists(f.state.cdsClipboardData, 1, 1).favorites.value(0);
        QCOMPARE(e.caption, QString(50, u'x'));
        QCOMPARE(e.hint, r.Caption);
        QCOMPARE(e.id, id);
        QCOMPARE(e.contentType, std::int32_t(ctHtml));
    }

    // The lists cover the whole table, whatever the main window's views have done to it, and
    // leave its order, filter and current row as they were.
    void listsIgnoreAndKeepTheTablesState()
    {
        Items f;
        ItemTable &table = f.state.cdsClipboardData;
        table.setOrder(ItemTable::Order::MostUsed);
        table.setFilter([](const ItemRecord &r) { return r.Caption == u"item 3"; });
        QVERIFY(table.setCurrentRow(2));
        const QuickLists lists = BuildQuickLists(table, 2, 2);
        QCOMPARE(ids(lists.lastUsed), (QList<std::int32_t>{2, 4}));
        QCOMPARE(ids(lists.favorites), (QList<std::int32_t>{2, 5, 6}));
        QCOMPARE(table.order(), ItemTable::Order::MostUsed);
        QVERIFY(table.isFiltered());
        QCOMPARE(table.currentRow(), 2);
    }

    // The favorites followed through the table's changes are the ones a walk finds.
    void favoriteRowsFollowTheTable()
    {
        Items f; // favorites at rows 1, 4 and 5
        ItemTable &table = f.state.cdsClipboardData;
        table.setAfterPostEnabled(false);
        table.setAfterDeleteEnabled(false);
        const FavoriteRows favorites(table);
        const auto rows = [&] {
            return QList<int>(favorites.rows().begin(), favorites.rows().end());
        };
        QCOMPARE(rows(), (QList<int>{1, 4, 5}));

        ItemRecord r;
        r.Caption = QStringLiteral("new favorite");
        r.Favorite = true;
        table.Append(r);
        r.Favorite = false;
        table.Append(r);
        QCOMPARE(rows(), (QList<int>{1, 4, 5, 6}));
        table.Edit(0, [](ItemRecord &item) { item.Favorite = true; });
        table.Edit(4, [](ItemRecord &item) { item.Favorite = false; });
        QCOMPARE(rows(), (QList<int>{0, 1, 5, 6}));
        table.deleteRow(1); // a favorite: the rows after it move up
        table.deleteRow(2); // not one
        QCOMPARE(rows(), (QList<int>{0, 3, 4}));

        // Changes while the views' updates are suspended come as one reset.
        table.beginUpdate();
        table.Edit(1, [](ItemRecord &item) { item.Favorite = true; });
        table.deleteRow(0);
        table.endUpdate();
        QCOMPARE(rows(), (QList<int>{0, 2, 3}));
        QCOMPARE(ids(BuildQuickLists(table, 0, 0, &favorites).favorites),
                 ids(BuildQuickLists(table, 0, 0).favorites));

        table.takeData({}, 1);
        QVERIFY(favorites.rows().empty());
    }
};

QTEST_MAIN(TestQuickLists)
#include "testquicklists.moc"
