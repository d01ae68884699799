#include "capture/textlines.h"

#include <QtTest>

using namespace quorvo;

// The one-pass line functions against the line rules they stand for: split at CR LF, CR or
// LF, no extra line for a break at the very end, every line followed by CR LF.
class TestTextLines : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void agreeWithTheLineRules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("one line, no break") << "a";
        QTest::newRow("already normal") << "a\r\nb\r\n";
        QTest::newRow("LF only") << "a\nb\n";
        QTest::newRow("CR only, none at the end") << "a\rb";
        QTest::newRow("break alone") << "\n";
        QTest::newRow("CR at the very end") << "a\r";
        QTest::newRow("LF CR is two breaks") << "a\n\rb";
        QTest::newRow("empty lines between") << "\r\n\r\na\r\r\n\nb";
        QTest::newRow("normal but the last break") << "a\r\nb";
        QTest::newRow("lone LF inside normal text") << "a\r\nb\nc\r\n";
        QTest::newRow("non-Latin and surrogates") << QString::fromUtf8("日本\n\xF0\x9F\x98\x80\r");
        QTest::newRow("blanks around, normal inside") << " \ta\r\nb\r\n";
        QTest::newRow("blanks around a lone break") << "\n a\nb \r";
        // Lines of every length across the eight characters a scan takes at once, with
        // each kind of break.
        QString mixed;
        const char16_t *breaks[] = {u"\r\n", u"\n", u"\r"};
        for (int length = 0; length < 40; ++length)
            mixed += QString(length, u'x') + QString::fromUtf16(breaks[length % 3]);
        QTest::newRow("line lengths 0 to 39") << mixed;
        // A CR LF across the boundary of the blocks the breaks are counted in.
        QString wide(65535, u'y');
        wide += QStringLiteral("\r\n") + QString(70000, u'z') + QStringLiteral("\n");
        QTest::newRow("CR LF across a counting block") << wide;
    }
    void agreeWithTheLineRules()
    {
        QFETCH(QString, text);
        const QStringList lines = SplitLines(text);
        const QString normal = JoinLines(lines);
        QCOMPARE(NormalizeLines(text), normal);
        QCOMPARE(NormalizedLength(text), normal.size());
        QCOMPARE(FirstLine(text), lines.value(0));
        QCOMPARE(NormalizeLines(normal), normal);
        QCOMPARE(NormalizeTrimmedLines(text), NormalizeLines(TrimControls(text)));
        QCOMPARE(NormalizeTrimmedLines(text), JoinLines(SplitLines(TrimControls(text))));
    }
};

QTEST_APPLESS_MAIN(TestTextLines)
#include "testtextlines.moc"
