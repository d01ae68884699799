#include "general/rtfreader.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace quorvo;

namespace {

// Documents of the kinds word processors write: a rich-edit control, a full word
// processor with style sheet, revision tables and fields, and an office suite that writes
// Unicode with code-page fallbacks.
const QByteArray richEditSample =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 "
    "Calibri;}}\r\n{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
    "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22\\lang9 Meeting notes\\par\r\n"
    "Bring the \\b quarterly\\b0  figures.\\par\r\n}\r\n";

const QByteArray wordSample =
    "{\\rtf1\\adeflang1025\\ansi\\ansicpg1252\\uc1\\adeff0\\deff0\\stshfdbch0{\\fonttbl"
    "{\\f0\\fbidi \\froman\\fcharset0\\fprq2{\\*\\panose 02020603050405020304}Times New Roman;}"
    "{\\f1\\fbidi \\fswiss\\fcharset204\\fprq2 Arial Cyr;}}"
    "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}"
    "{\\stylesheet{\\ql \\li0\\ri0\\widctlpar\\f0\\fs24 \\snext0 Normal;}"
    "{\\s1\\ql \\b\\f0\\fs32 \\sbasedon0 \\snext0 heading 1;}}"
    "{\\*\\rsidtbl \\rsid1249\\rsid6613}{\\info{\\title Draft}{\\author Ann Example}"
    "{\\creatim\\yr2024\\mo3\\dy1}}\\paperw11906\\paperh16838"
    "{\\header \\pard\\plain Page header\\par}"
    "\\pard\\plain \\s1\\ql\\b\\f0\\fs32 Annual report\\par"
    "\\pard\\plain \\f0\\fs24 Visit {\\field{\\*\\fldinst { HYPERLINK \"http://example.org/\" }}"
    "{\\fldrslt {\\ul\\cf2 our site}}} today.\\par"
    "{\\pict\\pngblip\\picw10\\pich10 89504e470d0a1a0a}"
    "\\f1 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2\\par"
    "\\trowd \\cellx2000\\cellx4000 \\pard\\intbl A1\\cell B1\\cell \\row"
    "}";

const QByteArray officeSuiteSample =
    "{\\rtf1\\ansi\\deff4\\adeflang1025{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}"
    "{\\f4\\fswiss\\fprq2\\fcharset0 Liberation Sans;}}"
    "{\\*\\generator LibreOffice/7.4}{\\info{\\creatim\\yr2024}}"
    "\\pard\\plain \\f4\\fs24{\\rtlch \\ltrch\\loch \\u8222\\'84Gr\\u252\\'fc\\u223\\'df "
    "Gott\\u8220\\'93 \\endash  caf\\'e9}\\par"
    "\\pard\\plain {\\uc2 \\u26085\\'93\\'fa\\u26412\\'96\\'7b}\\tab\\u-10179 ?\\u-8704 ?\\par}";

QString plain(const QByteArray &rtf)
{
    return RtfReader::toPlainText(rtf);
}

} // namespace

class TestRtfReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void plainText_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("expected");

        QTest::newRow("rich-edit control")
            << richEditSample << u"Meeting notes\nBring the quarterly figures.\n"_qs;
        QTest::newRow("word processor")
            << wordSample
            << QStringLiteral("Annual report\nVisit our site today.\n"
                              "\u041f\u0440\u0438\u0432\u0435\u0442\nA1\tB1\t\n");
        QTest::newRow("office suite, unicode with fallbacks")
            << officeSuiteSample
            << QStringLiteral("\u201EGr\u00FC\u00DF Gott\u201C \u2013 caf\u00E9\n"
                              "\u65E5\u672C\t\U0001F600\n");
        QTest::newRow("escaped braces and backslash")
            << QByteArray("{\\rtf1 a\\{b\\}c\\\\d}") << u"a{b}c\\d"_qs;
        QTest::newRow("special characters")
            << QByteArray("{\\rtf1 x\\~y\\_z\\-w\\emdash\\bullet\\lquote q\\rquote\\line v}")
            << u"x\u00A0y\u2011zw\u2014\u2022\u2018q\u2019\nv"_qs;
        QTest::newRow("document code page")
            << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'c4\\'e0}") << u"\u0414\u0430"_qs;
        QTest::newRow("double-byte code page from font charset")
            << QByteArray(
                   "{\\rtf1{\\fonttbl{\\f0\\fcharset128 MS Mincho;}}\\f0 \\'82\\'a0\\'82\\'a2}")
            << u"\u3042\u3044"_qs;
        QTest::newRow("font without charset uses the document code page")
            << QByteArray("{\\rtf1\\ansicpg1253{\\fonttbl{\\f0 Plain;}}\\f0 \\'e1}")
            << u"\u03B1"_qs;
        QTest::newRow("uc0 has no fallback")
            << QByteArray("{\\rtf1\\uc0 \\u1071 R}") << u"\u042FR"_qs;
        QTest::newRow("uc is restored at group end")
            << QByteArray("{\\rtf1 {\\uc2 \\u1071 ab}\\u1071 cd}") << u"\u042F\u042Fd"_qs;
        QTest::newRow("unknown optional destination skipped")
            << QByteArray("{\\rtf1 a{\\*\\unknownthing b{c}}d}") << u"ad"_qs;
        QTest::newRow("binary data with braces skipped")
            << QByteArray("{\\rtf1 a{\\*\\blob\\bin4 }{\\x}b}") << u"ab"_qs;
        QTest::newRow("object shows its result")
            << QByteArray("{\\rtf1 a{\\object{\\*\\objdata 0102}{\\result {shown}}}b}")
            << u"ashownb"_qs;
        QTest::newRow("backslash before line break is a paragraph")
            << QByteArray("{\\rtf1 one\\\ntwo}") << u"one\ntwo"_qs;
        QTest::newRow("text after the document is ignored")
            << QByteArray("{\\rtf1 body}\r\n trailing") << u"body"_qs;
    }
    void plainText()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, expected);
        QCOMPARE(plain(rtf), expected);
    }

    void fontTableIsRead()
    {
        struct Recorder final : RtfSink
        {
            void text(const QString &) override {}
            void paragraphEnd() override {}
            void lineBreak() override {}
            void tab() override {}
            void cellEnd() override {}
            void rowEnd() override {}
        } sink;
        RtfReader reader(sink);
        reader.read(wordSample);
        QCOMPARE(reader.fonts().size(), 2);
        QCOMPARE(reader.fonts().value(0).name, u"Times New Roman"_qs);
        QCOMPARE(reader.fonts().value(1).name, u"Arial Cyr"_qs);
        QCOMPARE(reader.fonts().value(1).charset, 204);
    }

    // A document cut anywhere reads as the beginning of its text, never as control noise.
    // Only a trailing break may be extra: a cut "\pard" or "\cellx" is a "\par" or "\cell".
    void truncatedInputGivesAPrefix_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::newRow("rich-edit control") << richEditSample;
        QTest::newRow("word processor") << wordSample;
    }
    void truncatedInputGivesAPrefix()
    {
        QFETCH(QByteArray, rtf);
        const QString full = plain(rtf);
        for (qsizetype n = 0; n <= rtf.size(); ++n) {
            QString part = plain(rtf.first(n));
            while (part.endsWith(u'\n') || part.endsWith(u'\t'))
                part.chop(1);
            if (!full.startsWith(part))
                QFAIL(qPrintable(QStringLiteral("cut at %1 gave \"%2\"").arg(n).arg(part)));
        }
    }

    void damagedInputEnds_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::newRow("deep nesting") << QByteArray(200000, '{') + "x" + QByteArray(200000, '}');
        QTest::newRow("only closing braces") << QByteArray(1000, '}') + "x";
        QTest::newRow("bin past the end") << QByteArray("{\\rtf1 a\\bin999999999 xyz");
        QTest::newRow("negative bin") << QByteArray("{\\rtf1 a\\bin-5 xyz}");
        QTest::newRow("huge uc") << QByteArray("{\\rtf1\\uc2147483647 \\u65 bc}");
        QTest::newRow("parameter overflow") << QByteArray("{\\rtf1\\u99999999999999999999 x}");
        QTest::newRow("overlong word") << "{\\rtf1\\" + QByteArray(100000, 'a') + " x}";
        QTest::newRow("broken hex escapes") << QByteArray("{\\rtf1 \\'\\'z\\'4\\'}");
        QTest::newRow("lone backslash") << QByteArray("\\");
        QTest::newRow("NUL bytes") << QByteArray("{\\rtf1 a\0b}", 11);
    }
    void damagedInputEnds()
    {
        QFETCH(QByteArray, rtf);
        // Every character of the text consumes at least one input byte.
        QVERIFY(plain(rtf).size() <= rtf.size());
    }

    void randomDamage()
    {
        QRandomGenerator gen(20240301);
        const QByteArray alphabet("{}\\'*u0123456789abcdefpr -;\x82\xa0");
        for (int round = 0; round < 2000; ++round) {
            QByteArray rtf = (round % 2 ? wordSample : officeSuiteSample);
            const int edits = 1 + gen.bounded(20);
            for (int e = 0; e < edits; ++e) {
                const int pos = gen.bounded(int(rtf.size()));
                rtf[pos] = alphabet[gen.bounded(int(alphabet.size()))];
            }
            QVERIFY(plain(rtf).size() <= rtf.size());
        }
    }
};

QTEST_GUILESS_MAIN(TestRtfReader)
#include "testrtfreader.moc"
