#include "core/folders.h"
#include "output/htmldocument.h"
#include "platform/cfhtml.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace quorvo;

class TestHtmlDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void buildCfHtml_data()
    {
        QTest::addColumn<QString>("html");
        QTest::newRow("ascii") << QStringLiteral("<b>bold</b>");
        QTest::newRow("empty") << QString();
        QTest::newRow("two-byte") << QStringLiteral("<p>caf\u00e9 na\u00efve</p>");
        QTest::newRow("three-byte") << QStringLiteral("<p>\u20ac \u4e2d\u6587</p>");
        QTest::newRow("four-byte") << QStringLiteral("<p>\U0001F600</p>");
    }
    void buildCfHtml()
    {
        QFETCH(QString, html);
        const QByteArray utf8 = html.toUtf8();
        const qsizetype n = utf8.size();
        const QByteArray block = BuildCFHtml(utf8);

        QCOMPARE(block.size(), 99 + n);
        const QByteArray end = QByteArray::number(99 + n).rightJustified(8, '0');
        const QByteArray header = "Version:0.9\r\nStartHTML:00000097\r\nEndHTML:" + end +
                                  "\r\nStartFragment:00000097\r\nEndFragment:" + end + "\r\n";
        QCOMPARE(header.size(), 97);
        QCOMPARE(block.left(97), header);
        QCOMPARE(block.mid(97, n), utf8);
        QVERIFY(block.endsWith("\r\n"));
    }

    // The offsets stay true when the HTML is too large for 8 digits.
    void buildCfHtmlBeyondEightDigits()
    {
        const QByteArray html(100'000'000, 'a');
        const QByteArray block = BuildCFHtml(html);
        const auto value = [&](QByteArrayView name) {
            const qsizetype at = block.indexOf(name) + name.size();
            return block.mid(at, block.indexOf('\r', at) - at).toLongLong();
        };
        QCOMPARE(value("StartHTML:"), block.indexOf("aaaa"));
        QCOMPARE(value("StartFragment:"), block.indexOf("aaaa"));
        QCOMPARE(value("EndHTML:"), block.size());
        QCOMPARE(value("EndFragment:"), block.size());
    }

    void prepare_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("expected");
        const QString meta = QStringLiteral("<HTML><HEAD><meta http-equiv=\"Content-Type\" "
                                            "content=\"text/html; charset=UTF-8\" /></head>");
        // The block the watcher stores for a copied fragment, with its multi-byte text.
        const QByteArray fragment = QStringLiteral("<i>d\u00e9j\u00e0 vu</i>").toUtf8();
        QTest::newRow("stored fragment")
            << QString::fromUtf8(BuildCfHtml(fragment, QStringLiteral("https://example.org/")))
            << meta + QStringLiteral("<body><!--StartFragment--><i>d\u00e9j\u00e0 vu</i>"
                                     "<!--EndFragment--></body></html>\r\n");
        QTest::newRow("header offsets cut the block")
            << QStringLiteral("Version:0.9\r\nStartHTML:00000060\r\nEndHTML:00000087\r\n"
                              "Other:1\r\n<html><body>x</body></html>trailing garbage")
            << meta + QStringLiteral("<body>x</body></html>\r\n");
        QTest::newRow("no header: whole text")
            << QStringLiteral(
                   "<html>\n<body>\n<!--StartFragment-->hi<!--EndFragment-->\n</body></html>")
            << meta + QStringLiteral("\r\n<body>hi</body></html>\r\n");
        QTest::newRow("only the first <html> in lower case")
            << QStringLiteral("<HTML><p><html></p>")
            << QStringLiteral("<HTML><p>") + meta + QStringLiteral("</p>\r\n");
    }
    void prepare()
    {
        QFETCH(QString, content);
        QFETCH(QString, expected);
        const HtmlDocumentResult r = PrepareHtmlDocument(content);
        QVERIFY(r.result.ok);
        QCOMPARE(r.html, expected);
    }

    void prepareRefusesBadOffset()
    {
        const HtmlDocumentResult r =
            PrepareHtmlDocument(QStringLiteral("StartHTML:12ab\r\nEndHTML:40\r\n<html></html>"));
        QVERIFY(!r.result.ok);
        QVERIFY(r.html.isEmpty());
    }

    void writeDocument()
    {
        QTemporaryDir dir;
        Folders folders;
        folders.setDataFolder(dir.filePath(QStringLiteral("data/")));
        QDir().mkpath(folders.SettingsFolder);
        const QString doc = QStringLiteral("<html><body>\u00fc</body></html>");
        QCOMPARE(WriteHtmlDocument(folders, doc), folders.SettingsFolder + "hItem.html");
        QFile f(folders.SettingsFolder + "hItem.html");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), "\xEF\xBB\xBF" + doc.toUtf8());

        // When hItem.html cannot be written, hItem1.html takes the document.
        QFile::remove(folders.SettingsFolder + "hItem.html");
        QVERIFY(QDir().mkpath(folders.SettingsFolder + "hItem.html"));
        QCOMPARE(WriteHtmlDocument(folders, doc), folders.SettingsFolder + "hItem1.html");
    }

    void body_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        QTest::newRow("body with attributes")
            << QStringLiteral("<HTML><HEAD><title>t</title></head><BODY class=\"a\">\r\n"
                              "<p>One &amp; <b>two</b></p><p>three</p>\r\n</BODY></html>")
            << QStringLiteral("<p>One &amp; <b>two</b></p><p>three</p>")
            << QStringLiteral("One & two\nthree");
        QTest::newRow("no body element")
            << QStringLiteral("<html><head><style>p{}</style></head><p>x</p></html>")
            << QStringLiteral("<p>x</p>") << QStringLiteral("x");
        QTest::newRow("empty") << QString() << QString() << QString();
    }
    void body()
    {
        QFETCH(QString, document);
        QFETCH(QString, html);
        QFETCH(QString, text);
        QCOMPARE(GetBodyHtml(document), html);
        QCOMPARE(GetBodyText(document), text);
    }

    void mediaPage_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("element");
        QTest::newRow("video")
            << QStringLiteral("/d/clip one.mp4")
            << QStringLiteral(
                   "<video controls preload=\"metadata\" src=\"file:///d/clip%20one.mp4\"");
        QTest::newRow("audio, markup in the name")
            << QStringLiteral("/d/a&b\"<c>.MP3")
            << QStringLiteral(
                   "<audio controls preload=\"metadata\" src=\"file:///d/a&amp;b%22%3Cc%3E.MP3\"");
    }
    void mediaPage()
    {
        QFETCH(QString, path);
        QFETCH(QString, element);
        const QString page = MediaPage(path);
        QVERIFY2(page.contains(element), qPrintable(page));
        QVERIFY(!page.contains(QLatin1String("<embed"), Qt::CaseInsensitive));
    }
};

QTEST_GUILESS_MAIN(TestHtmlDocument)
#include "testhtmldocument.moc"
