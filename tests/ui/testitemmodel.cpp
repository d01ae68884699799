#include "itemfixture.h"
#include "repository/repositoryfile.h"
#include "ui/itemlist/itemcolumn.h"
#include "ui/itemlist/itemmodel.h"

using namespace quorvo;
using namespace quorvo::test;

class TestItemModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void cellTexts()
    {
        ItemFixture fx;
        fx.add("report.odt", "libreoffice");
        ItemRecord &r = fx.last();
        r.ItemSize = 12345.678;
        r.LastUsed = dateTimeToDays(QDateTime(QDate(2026, 3, 9), QTime(7, 5)));
        r.Favorite = true;
        ItemModel m(fx.state);
        const auto text = [&](int column) { return m.index(0, column).data().toString(); };
        QCOMPARE(text(colItemSize), QStringLiteral("12,345.68"));
        QCOMPARE(text(colLastUsed), QStringLiteral("09/03/2026 07:05"));
        QCOMPARE(text(colFavorite), QString()); // a picture, no text
        QVERIFY(!m.index(0, colFavorite).data(Qt::DecorationRole).value<QIcon>().isNull());
        QVERIFY(m.index(0, colProtected).data(Qt::DecorationRole).isNull());

        m.setDateFormats(QStringLiteral("yyyy-mm-dd"), QStringLiteral("h:nn ampm"));
        QCOMPARE(text(colLastUsed), QStringLiteral("2026-03-09 7:05 AM"));
    }

    // An e-mail address has a picture of its own beside the web addresses of its kind.
    void emailAddressesHaveTheirOwnPicture()
    {
        ItemFixture fx;
        fx.add("https://example.org/");
        fx.last().ContentType = ctLink;
        fx.add("Ann <ann@example.org>");
        fx.last().ContentType = ctLink;
        ItemModel m(fx.state);
        const auto picture = [&](int row) {
            return m.index(row, colContentType).data(Qt::DecorationRole).value<QPixmap>().toImage();
        };
        QVERIFY(!picture(0).isNull());
        QVERIFY(!picture(1).isNull());
        QVERIFY(picture(0) != picture(1));
    }

    void reminderHints_data()
    {
        QTest::addColumn<int>("withReminder");
        QTest::addColumn<int>("minutesFromNow");
        QTest::addColumn<QString>("hintEnd");
        QTest::newRow("none") << 0 << 0 << "No reminder for this item";
        QTest::newRow("flag without date") << 4 << 0 << "No reminder for this item";
        QTest::newRow("ahead") << 4 << 90 << "(90.00 minute(s) remaining)";
        // The minutes are positive also once the time has passed.
        QTest::newRow("passed") << 4 << -1500 << "(1,500.00 minute(s) remaining)";
    }
    void reminderHints()
    {
        QFETCH(int, withReminder);
        QFETCH(int, minutesFromNow);
        ItemFixture fx;
        fx.add("a");
        fx.last().WithReminder = withReminder;
        if (minutesFromNow != 0)
            fx.last().ReminderDate = dateTimeToDays(fx.clock.value.addSecs(60 * minutesFromNow));
        ItemModel m(fx.state);
        const QString hint = m.index(0, colWithReminder).data(Qt::ToolTipRole).toString();
        QFETCH(QString, hintEnd);
        QVERIFY2(hint.endsWith(hintEnd), qPrintable(hint));
        if (minutesFromNow != 0) {
            const QDateTime when = fx.clock.value.addSecs(60 * minutesFromNow);
            QVERIFY2(hint.startsWith(QLocale::system().toString(when.date(), QLocale::ShortFormat)),
                     qPrintable(hint));
        }
    }

    // The one field edited in the views is posted at once, which saves the repository, and
    // is cut to its width.
    void groupEditIsPostedAndCut()
    {
        ItemFixture fx;
        fx.add("a");
        ItemModel m(fx.state);
        QVERIFY(!(m.flags(m.index(0, colCaption)) & Qt::ItemIsEditable));
        QVERIFY(m.setData(m.index(0, colGroup), QString(60, u'g'), Qt::EditRole));
        QCOMPARE(fx.state.cdsClipboardData.at(0).Group, QString(GroupWidth, u'g'));

        ItemTable reloaded;
        QVERIFY(LoadRepository(fx.state, reloaded).ok);
        QCOMPARE(reloaded.at(0).Group, QString(GroupWidth, u'g'));
    }
};

QTEST_MAIN(TestItemModel)
#include "testitemmodel.moc"
