#include "platform/cfhtml.h"
#include "platform/mimecontent.h"

#include <QBuffer>
#include <QMimeData>
#include <QStringEncoder>
#include <QtTest>

using namespace quorvo;

namespace {

using Formats = QList<std::pair<QString, QByteArray>>;

// Reads a header value ("StartHTML" ...) of an "HTML Format" block.
qsizetype headerValue(const QByteArray &block, const QByteArray &name)
{
    const qsizetype at = block.indexOf("\r\n" + name + ":");
    if (at < 0 && !block.startsWith(name + ":"))
        return -1;
    const qsizetype start = block.indexOf(':', at < 0 ? 0 : at + 2) + 1;
    return block.mid(start, block.indexOf("\r\n", start) - start).toLongLong();
}

QByteArray utf16WithBom(const QString &text)
{
    QStringEncoder encoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    return encoder.encode(text);
}

QByteArray pngBytes()
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

class TestMimeContent : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What the logic is told is on the clipboard, for the offers programs really make.
    void classification_data()
    {
        QTest::addColumn<Formats>("formats");
        QTest::addColumn<QString>("present"); // letters: T text, H html, R rtf, P picture, F files
        QTest::addColumn<QStringList>("files");

        QTest::newRow("plain text") << Formats{{"text/plain", "hello"}} << "T" << QStringList{};
        QTest::newRow("browser") << Formats{{"text/html", "<b>hi</b>"}, {"text/plain", "hi"}}
                                 << "TH" << QStringList{};
        QTest::newRow("word processor")
            << Formats{{"text/rtf", "{\\rtf1 x}"}, {"text/plain", "x"}} << "TR" << QStringList{};
        QTest::newRow("application/rtf")
            << Formats{{"application/rtf", "{\\rtf1 x}"}} << "R" << QStringList{};
        QTest::newRow("text/richtext")
            << Formats{{"text/richtext", "{\\rtf1 x}"}} << "R" << QStringList{};
        QTest::newRow("picture") << Formats{{"image/png", pngBytes()}} << "P" << QStringList{};
        QTest::newRow("file manager, uri-list beside its text")
            << Formats{{"text/uri-list", "file:///tmp/a%20b.txt\r\nfile:///home/u/dir\r\n"},
                       {"text/plain", "/tmp/a b.txt\n/home/u/dir"}}
            << "F" << QStringList{"/tmp/a b.txt", "/home/u/dir"};
        QTest::newRow("gnome list")
            << Formats{{"x-special/gnome-copied-files", "copy\nfile:///srv/x.odt"},
                       {"text/plain", "/srv/x.odt"}}
            << "F" << QStringList{"/srv/x.odt"};
        QTest::newRow("uri-list of web addresses is no file list")
            << Formats{{"text/uri-list", "https://example.org/\r\n"},
                       {"text/plain", "https://example.org/"}}
            << "T" << QStringList{};
        QTest::newRow("unknown formats only")
            << Formats{{"application/x-private", "data"}} << "" << QStringList{};
        QTest::newRow("password manager's secret")
            << Formats{{"text/plain", "pw"}, {"x-kde-passwordManagerHint", "secret"}} << "TC"
            << QStringList{};
        QTest::newRow("password manager's hint other than secret")
            << Formats{{"text/plain", "pw"}, {"x-kde-passwordManagerHint", "public"}} << "T"
            << QStringList{};
        QTest::newRow("empty html does not count")
            << Formats{{"text/html", "  "}, {"text/plain", "x"}} << "T" << QStringList{};
    }
    void classification()
    {
        QFETCH(Formats, formats);
        QFETCH(QString, present);
        QFETCH(QStringList, files);
        QMimeData mime;
        for (const auto &[format, data] : formats)
            mime.setData(format, data);
        const ClipboardContent c = ContentFromMimeData(mime);
        QCOMPARE(c.hasText, present.contains(u'T'));
        QCOMPARE(c.hasHtml, present.contains(u'H'));
        QCOMPARE(c.hasRtf, present.contains(u'R'));
        QCOMPARE(c.hasPicture, present.contains(u'P'));
        QCOMPARE(c.hasFileList, present.contains(u'F'));
        QCOMPARE(c.concealed, present.contains(u'C'));
        QCOMPARE(c.isForeign(), present.isEmpty());
        QCOMPARE(c.fileNames, files);
        if (c.hasPicture)
            QCOMPARE(c.picture.size(), QSize(3, 2));
    }

    // The block's offsets point at its HTML and fragment, counted in UTF-8 bytes.
    void htmlBlock_data()
    {
        QTest::addColumn<Formats>("formats");
        QTest::addColumn<QString>("fragment");
        QTest::addColumn<QString>("sourceUrl");

        const QString text = QStringLiteral("<p>Gr\u00FC\u00DFe &amp; \u65E5\u672C</p>");
        QTest::newRow("UTF-8 fragment, no source")
            << Formats{{"text/html", text.toUtf8()}} << text << QString();
        QTest::newRow("UTF-16 with byte-order mark, Firefox source")
            << Formats{{"text/html", utf16WithBom(text)},
                       {"text/x-moz-url-priv",
                        QByteArray("h\0t\0t\0p\0:\0/\0/\0a\0.\0o\0r\0g\0/\0", 26)}}
            << text << QStringLiteral("http://a.org/");
        QTest::newRow("chromium source, its meta tag stays in the fragment")
            << Formats{{"text/html", "<meta charset='utf-8'><i>x</i>"},
                       {"chromium/x-source-url", "https://b.example/page?q=1\n"}}
            << QStringLiteral("<meta charset='utf-8'><i>x</i>")
            << QStringLiteral("https://b.example/page?q=1");
        QTest::newRow("own html element after a doctype")
            << Formats{{"text/html", "<!DOCTYPE html><html><head><title>t</title></head>"
                                     "<body class=\"c\">Body \xC3\xA9</body></html>"}}
            << QStringLiteral("Body \u00E9") << QString();
    }
    void htmlBlock()
    {
        QFETCH(Formats, formats);
        QFETCH(QString, fragment);
        QFETCH(QString, sourceUrl);
        QMimeData mime;
        for (const auto &[format, data] : formats)
            mime.setData(format, data);
        const ClipboardContent c = ContentFromMimeData(mime);
        QVERIFY(c.hasHtml);
        const QByteArray &block = c.htmlFormat;
        QVERIFY(block.startsWith("Version:0.9\r\n"));

        const qsizetype startHtml = headerValue(block, "StartHTML");
        const qsizetype endHtml = headerValue(block, "EndHTML");
        const qsizetype startFragment = headerValue(block, "StartFragment");
        const qsizetype endFragment = headerValue(block, "EndFragment");
        QCOMPARE(endHtml, block.size());
        QCOMPARE(block.mid(startFragment, endFragment - startFragment), fragment.toUtf8());
        // The capture logic finds the HTML as a line beginning with "<html".
        const QByteArray html = block.mid(startHtml);
        const qsizetype tag = html.toLower().indexOf("<html");
        QVERIFY(tag == 0 || html.mid(tag - 2, 2) == "\r\n");
        QVERIFY(html.toLower().endsWith("</html>"));

        const QByteArray sourceLine = "SourceURL:" + sourceUrl.toUtf8() + "\r\n";
        QCOMPARE(block.left(startHtml).contains("SourceURL:"), !sourceUrl.isEmpty());
        if (!sourceUrl.isEmpty())
            QVERIFY(block.left(startHtml).endsWith(sourceLine));
    }

    // A source address cannot add header lines of its own or move the HTML: what would end
    // its line is percent-encoded.
    void sourceAddressStaysOnItsLine_data()
    {
        QTest::addColumn<QString>("sourceUrl");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("CR LF") << QStringLiteral("https://a.example/\r\nStartHTML:0")
                               << QByteArray("https://a.example/%0D%0AStartHTML:0");
        QTest::newRow("LF") << QStringLiteral("https://a.example/x\ny")
                            << QByteArray("https://a.example/x%0Ay");
        QTest::newRow("CR") << QStringLiteral("https://a.example/x\ry")
                            << QByteArray("https://a.example/x%0Dy");
        QTest::newRow("other controls and Unicode line ends")
            << QStringLiteral("https://a.example/\t\v\f\x7f") + QChar(0x85) + QChar(0x2028) +
                   QChar(0x2029)
            << QByteArray("https://a.example/%09%0B%0C%7F%C2%85%E2%80%A8%E2%80%A9");
        QTest::newRow("plain address and text unchanged")
            << QStringLiteral("https://a.example/é😀?q=%20&b=1 c")
            << QByteArray("https://a.example/\xC3\xA9\xF0\x9F\x98\x80?q=%20&b=1 c");
    }
    void sourceAddressStaysOnItsLine()
    {
        QFETCH(QString, sourceUrl);
        QFETCH(QByteArray, written);
        const QByteArray block = BuildCfHtml("<b>x</b>", sourceUrl);
        const qsizetype startHtml = headerValue(block, "StartHTML");
        const QByteArray header = block.left(startHtml);
        QCOMPARE(header.split('\n').size(), 7); // six lines, each ended by CR LF
        QVERIFY2(header.endsWith("\r\nSourceURL:" + written + "\r\n"), header.constData());
        QVERIFY(block.mid(startHtml).startsWith("<html>"));
        QCOMPARE(headerValue(block, "EndHTML"), block.size());
    }

    // A picture that will not be kept is noted, never fetched from its owner or decoded.
    void pictureFetchedOnlyWhenWanted_data()
    {
        QTest::addColumn<bool>("decode");
        QTest::newRow("kept") << true;
        QTest::newRow("not kept") << false;
    }
    void pictureFetchedOnlyWhenWanted()
    {
        QFETCH(bool, decode);
        // Records which formats the reader asks the owner for.
        class OfferedData final : public QMimeData
        {
        public:
            mutable QStringList fetched;

        protected:
            QVariant retrieveData(const QString &format, QMetaType type) const override
            {
                fetched.append(format);
                return QMimeData::retrieveData(format, type);
            }
        };
        OfferedData mime;
        mime.setData("image/png", pngBytes());
        mime.setText("picture.png");
        const ClipboardContent c = ContentFromMimeData(mime, decode);
        QVERIFY(c.hasPicture);
        QCOMPARE(c.picture.isNull(), !decode);
        QCOMPARE(mime.fetched.contains("image/png"), decode);
    }

    void htmlTargetEndsAtNul()
    {
        QCOMPARE(HtmlTargetToUtf8(QByteArray("<b>a</b>\0garbage", 16)), QByteArray("<b>a</b>"));
        QCOMPARE(HtmlTargetToUtf8(QByteArray("\xEF\xBB\xBF<i>b</i>")), QByteArray("<i>b</i>"));
    }
};

QTEST_MAIN(TestMimeContent)
#include "testmimecontent.moc"
