#include "capture/htmltext.h"
#include "capture/textlines.h"
#include "platform/dummy/dummywindowinfo.h"

#include <QtTest>

using namespace quorvo;

class TestHtmlText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stripTags_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        QTest::newRow("tags dropped") << "<p class=\"x\">Hello <b>world</b></p>"
                                      << "Hello world";
        QTest::newRow("br forms") << "a<br>b<br/>c<br />d<BR>e"
                                  << "a\r\nb\r\nc\r\nde";
        QTest::newRow("five entities, in order")
            << "&quot;q&quot; &apos;a&apos; &gt; &lt; &amp; &amp;lt; &nbsp;"
            << "\"q\" 'a' > < & &lt; &nbsp;";
        QTest::newRow("stray > discards the text before it") << "lost > kept"
                                                             << "kept";
        QTest::newRow("tab before tab or tag dropped") << "a\t\tb\t<i>c</i>\td"
                                                       << "a\tbc\td";
        QTest::newRow("ends trimmed of controls") << "\r\n \t<p> x </p>\r\n"
                                                  << "x";
        QTest::newRow("unclosed tag eats the rest") << "before<a href=x"
                                                    << "before";
        QTest::newRow("non-Latin text kept") << "<p>\u65E5\u672C\u8A9E</p>"
                                             << "\u65E5\u672C\u8A9E";
    }
    void stripTags()
    {
        QFETCH(QString, html);
        QFETCH(QString, text);
        QCOMPARE(StripTags(html), text);
    }

    void htmlCaption_data()
    {
        QTest::addColumn<QString>("block");
        QTest::addColumn<QString>("caption");
        const QString header =
            QStringLiteral("Version:0.9\r\nStartHTML:0000000105\r\nEndHTML:0000000200\r\n"
                           "StartFragment:0000000141\r\nEndFragment:0000000164\r\n");
        QTest::newRow("fragment block")
            << header + "<html><body><!--StartFragment--><b>Tom &amp; Jerry</b><!--EndFragment-->"
                        "</body></html>"
            << "Tom & Jerry";
        QTest::newRow("head is not caption")
            << header + "<html>\r\n<head><title>Title</title></head>\r\n<body>\r\n<p>Body text</p>"
                        "</body></html>"
            << "Body text";
        QTest::newRow("br ends the caption") << header + "<html><body>first<br>second</body></html>"
                                             << "first";
        QTest::newRow("no html line") << header + "<p>no html tag</p>"
                                      << "";
        QTest::newRow("html tag must begin its line")
            << header + "<!DOCTYPE html><html><body>x</body></html>"
            << "";
        QTest::newRow("no visible text") << header + "<html><body><img src=a.png></body></html>"
                                         << "";
        // Where block elements meet, their words stay apart as a browser shows them.
        const auto body = [&](const char *html) {
            return header + "<html><body>" + QString::fromUtf8(html) + "</body></html>";
        };
        QTest::newRow("heading then paragraph")
            << body("<h1>Quarterly report</h1><p>This is <b>bold</b> text</p>")
            << "Quarterly report This is bold text";
        QTest::newRow("list items") << body("<ul><li>one</li><li>two</li></ul>") << "one two";
        QTest::newRow("table cells")
            << body("<table><tr><TD>a</TD><td class=\"n\">b</td></tr></table>") << "a b";
        QTest::newRow("rule between") << body("above<hr/>below") << "above below";
        QTest::newRow("blank kept single") << body("<div>x</div> <div>y</div>") << "x y";
        QTest::newRow("inline tags join") << body("<b>bo</b><i>ld</i><span>er</span>") << "bolder";
        QTest::newRow("caption cut to 255")
            << header + "<html><body>" + QString(300, u'w') + "</body></html>"
            << QString(255, u'w');
    }
    void htmlCaption()
    {
        QFETCH(QString, block);
        QFETCH(QString, caption);
        QCOMPARE(HtmlCaption(SplitLines(block)), caption);
    }

    void htmlSourceUrl_data()
    {
        QTest::addColumn<QString>("block");
        QTest::addColumn<QString>("url");
        QTest::newRow("header line")
            << "Version:0.9\r\nSourceURL:https://example.org/a?b=1\r\n<html></html>"
            << "https://example.org/a?b=1";
        QTest::newRow("any letter case") << "Version:0.9\r\nsourceurl:http://x.org/\r\n<html>"
                                         << "http://x.org/";
        QTest::newRow("none: the window title") << "Version:0.9\r\n<html></html>"
                                                << "Editor - doc";
        QTest::newRow("only before the html")
            << "Version:0.9\r\n<html>\r\nSourceURL:http://late.org/\r\n</html>"
            << "Editor - doc";
    }
    void htmlSourceUrl()
    {
        QFETCH(QString, block);
        QFETCH(QString, url);
        DummyWindowInfo window;
        window.windowTitle = QStringLiteral("  Editor - doc \t");
        QCOMPARE(HtmlSourceUrl(SplitLines(block), window), url);
    }

    void lines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("mixed breaks") << "a\r\nb\nc\rd" << QStringList{"a", "b", "c", "d"};
        QTest::newRow("final break adds no line") << "a\r\n" << QStringList{"a"};
        QTest::newRow("empty lines kept") << "\n\nx" << QStringList{"", "", "x"};
    }
    void lines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(SplitLines(text), lines);
        QCOMPARE(SplitLines(NormalizeLines(text)), lines);
    }
};

QTEST_GUILESS_MAIN(TestHtmlText)
#include "testhtmltext.moc"
