#include "output/rtfdocument.h"

#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

using namespace quorvo;

namespace {

// A letter as a word processor saves it: font and colour tables, a style sheet, document
// info, a centred heading, runs of bold, italic, underline and colour, code-page and
// Unicode escapes, a bulleted list, a right-aligned line and a line break.
const QByteArray wordProcessorSample = R"({\rtf1\ansi\ansicpg1252\deff0\nouicompat\deflang1033
{\fonttbl{\f0\fnil\fcharset0 Calibri;}{\f1\froman\fprq2\fcharset0 Times New Roman;}{\f2\fnil\fcharset2 Symbol;}}
{\colortbl ;\red192\green0\blue0;\red0\green112\blue192;\red255\green255\blue0;}
{\stylesheet{\s0\snext0 Normal;}}
{\*\generator Some Writer 10.0.19041}{\info{\author Someone}}
\viewkind4\uc1
\pard\qc\sa200\sl276\slmult1\b\f1\fs32 Quarterly Note\b0\par
\pard\sa200\sl276\slmult1\f0\fs22 Plain, \b bold\b0 , \i italic\i0 , \ul underlined\ulnone , {\cf1 red} and {\cf2\highlight3 blue on yellow}.\par
Caf\'e9 \u8364? 5 \u-10179?\u-8704? end.\par
{\pntext\f2\'B7\tab}{\*\pn\pnlvlblt\pnf2\pnindent0{\pntxtb\'B7}}\pard\fi-360\li720\sa200 first item\par
{\pntext\f2\'B7\tab}second item\par
\pard\qr\sa200 right\line next line\par
}
)";

struct Run
{
    QString text;
    QTextCharFormat format;
    Qt::Alignment alignment;
};

// The run holding text, or an empty run.
Run runOf(const QTextDocument &doc, const QString &text)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            if (it.fragment().text().contains(text))
                return {it.fragment().text(), it.fragment().charFormat(),
                        b.blockFormat().alignment()};
        }
    }
    return {};
}

void checkSampleFormatting(const QTextDocument &doc)
{
    const Run heading = runOf(doc, QStringLiteral("Quarterly Note"));
    QCOMPARE(heading.format.fontWeight(), int(QFont::Bold));
    QCOMPARE(heading.format.fontPointSize(), 16.0);
    QCOMPARE(heading.format.fontFamilies().toStringList(), QStringList{"Times New Roman"});
    QVERIFY(heading.alignment & Qt::AlignHCenter);

    const Run plain = runOf(doc, QStringLiteral("Plain"));
    QCOMPARE(plain.format.fontWeight(), int(QFont::Normal));
    QCOMPARE(plain.format.fontPointSize(), 11.0);
    QCOMPARE(plain.format.fontFamilies().toStringList(), QStringList{"Calibri"});

    QCOMPARE(runOf(doc, QStringLiteral("bold")).format.fontWeight(), int(QFont::Bold));
    QVERIFY(runOf(doc, QStringLiteral("italic")).format.fontItalic());
    QVERIFY(!runOf(doc, QStringLiteral("italic")).format.fontUnderline());
    QVERIFY(runOf(doc, QStringLiteral("underlined")).format.fontUnderline());
    QCOMPARE(runOf(doc, QStringLiteral("red")).format.foreground().color(), QColor(192, 0, 0));
    const Run blue = runOf(doc, QStringLiteral("blue on yellow"));
    QCOMPARE(blue.format.foreground().color(), QColor(0, 112, 192));
    QCOMPARE(blue.format.background().color(), QColor(255, 255, 0));
    QVERIFY(!runOf(doc, QStringLiteral(".")).format.hasProperty(QTextFormat::ForegroundBrush));
    QVERIFY(runOf(doc, QStringLiteral("right")).alignment & Qt::AlignRight);
}

} // namespace

class TestRtfDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsWordProcessorSample()
    {
        QTextDocument doc;
        RtfToDocument(wordProcessorSample, doc);
        QCOMPARE(doc.toPlainText(),
                 QStringLiteral("Quarterly Note\n"
                                "Plain, bold, italic, underlined, red and blue on yellow.\n"
                                "Caf\u00e9 \u20ac 5 \U0001F600 end.\n"
                                "\u00b7\tfirst item\n\u00b7\tsecond item\n"
                                "right\nnext line\n"));
        checkSampleFormatting(doc);
    }

    // What the editor holds is written back as RTF that reads into the same document.
    void roundTrip()
    {
        QTextDocument doc;
        RtfToDocument(wordProcessorSample, doc);
        const QByteArray written = DocumentToRtf(doc);
        QVERIFY(written.startsWith("{\\rtf1"));
        QVERIFY2(
            !std::any_of(written.begin(), written.end(), [](char c) { return uchar(c) > 127; }),
            "RTF is 7-bit");

        QTextDocument again;
        RtfToDocument(written, again);
        QCOMPARE(again.toPlainText(), doc.toPlainText());
        checkSampleFormatting(again);
        QCOMPARE(DocumentToRtf(again), written);
    }

    // An edit in the editor (a document built from HTML here, with a list and special
    // characters) survives the trip through RTF.
    void editedDocument()
    {
        QTextDocument doc;
        doc.setHtml(QStringLiteral("<p align=\"justify\"><s>gone</s> {braces} back\\slash "
                                   "x<sup>2</sup></p><ul><li>one</li><li>two</li></ul>"));
        QTextDocument back;
        RtfToDocument(DocumentToRtf(doc), back);
        QCOMPARE(back.toPlainText(),
                 QStringLiteral("gone {braces} back\\slash x2\n\u2022\tone\n\u2022\ttwo"));
        QVERIFY(runOf(back, QStringLiteral("gone")).format.fontStrikeOut());
        QVERIFY(runOf(back, QStringLiteral("gone")).alignment & Qt::AlignJustify);
        QCOMPARE(runOf(back, QStringLiteral("2")).format.verticalAlignment(),
                 QTextCharFormat::AlignSuperScript);
    }

    void damagedInput_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("text");
        QTest::newRow("truncated in a control") << QByteArray("{\\rtf1 abc \\b") << "abc ";
        QTest::newRow("truncated hex") << QByteArray("{\\rtf1 ab\\'4") << "ab";
        QTest::newRow("unbalanced closing") << QByteArray("{\\rtf1 a}}}}b") << "a";
        QTest::newRow("unclosed groups") << QByteArray("{\\rtf1{{{ a") << " a";
        QTest::newRow("absurd numbers")
            << QByteArray("{\\rtf1{\\colortbl;\\red999999999\\green-5;}\\fs2147483647\\cf99999"
                          "\\f-7\\li-2147483648 x}")
            << "x";
        QTest::newRow("bin past the end") << QByteArray("{\\rtf1 a\\bin99999999 bc}") << "a";
        QTest::newRow("deep nesting") << QByteArray(100000, '{') + "deep"
                                      << "deep";
        QTest::newRow("not rtf") << QByteArray("\x00\xff\xfe{\\", 5) << QString();
    }
    void damagedInput()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, text);
        QTextDocument doc;
        RtfToDocument(rtf, doc);
        QVERIFY2(doc.toPlainText().startsWith(text), qPrintable(doc.toPlainText()));
        // Whatever was read can be written and read again.
        QTextDocument again;
        RtfToDocument(DocumentToRtf(doc), again);
        QCOMPARE(again.toPlainText(), doc.toPlainText());
    }
};

QTEST_MAIN(TestRtfDocument)
#include "testrtfdocument.moc"
