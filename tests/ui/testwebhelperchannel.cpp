#include "ui/preview/webhelperchannel.h"

#include <QtTest>

using namespace quorvo;

// The line protocol with the page helper carries any text whole: addresses and titles with
// spaces, line ends and the placeholder of an empty argument, also when a line comes in parts.
class TestWebHelperChannel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void argumentsComeBackWhole_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("none") << QStringList();
        QTest::newRow("empty and placeholder") << QStringList{"", "-", "--"};
        QTest::newRow("spaces and line ends") << QStringList{"a title\nwith two lines", " x \r"};
        QTest::newRow("address with its own escapes")
            << QStringList{"file:///tmp/a%20b/hItem.html#x y", "/data/clip one.mp4"};
        QTest::newRow("beyond Latin-1") << QStringList{QString::fromUtf8("Überschrift — 標題 😀")};
    }

    void argumentsComeBackWhole()
    {
        QFETCH(QStringList, args);
        QByteArray buffer = encodeHelperMessage("title", args);
        QCOMPARE(buffer.count('\n'), 1);
        const QList<HelperMessage> messages = takeHelperMessages(buffer);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().word, QByteArray("title"));
        QCOMPARE(messages.first().args, args);
        QVERIFY(buffer.isEmpty());
    }

    void linesInPartsAndTogether()
    {
        const QByteArray stream = encodeHelperMessage("url", {"about:blank"}) +
                                  encodeHelperMessage("loaded", {"1"}) + "\n" +
                                  encodeHelperMessage("window", {"42"});
        QByteArray buffer;
        QList<HelperMessage> got;
        for (char c : stream) {
            buffer += c;
            got += takeHelperMessages(buffer);
        }
        QCOMPARE(got.size(), 3); // the empty line is no message
        QCOMPARE(got[0].arg(0), QStringLiteral("about:blank"));
        QCOMPARE(got[1].word, QByteArray("loaded"));
        QCOMPARE(got[2].arg(0), QStringLiteral("42"));
        QCOMPARE(got[2].arg(1), QString()); // an argument not sent reads as empty
        QVERIFY(buffer.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestWebHelperChannel)
#include "testwebhelperchannel.moc"
