#include "repository/itemrecord.h"
#include "ui/itemlist/likepattern.h"
#include "ui/itemlist/searchfilter.h"

#include <QtTest>

using namespace quorvo;

class TestSearchFilter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void likePattern_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matches");
        QTest::newRow("inside, other case") << "%report%"
                                            << "Quarterly REPORT.docx" << true;
        QTest::newRow("no percent: whole text") << "report"
                                                << "report.docx" << false;
        QTest::newRow("exact") << "report"
                               << "Report" << true;
        QTest::newRow("underscore is one character") << "%a_c%"
                                                     << "xaXcx" << true;
        QTest::newRow("underscore is not none") << "%a_c%"
                                                << "acx" << false;
        QTest::newRow("underscore is not two") << "a_c"
                                               << "abbc" << false;
        QTest::newRow("typed percent is a wildcard") << "%to%do%"
                                                     << "to be done" << true;
        QTest::newRow("needs backtracking") << "%aab%"
                                            << "aaab" << true;
        QTest::newRow("percent at the end only") << "ab%"
                                                 << "xab" << false;
        QTest::newRow("empty pattern, empty text") << ""
                                                   << "" << true;
        QTest::newRow("only percents") << "%%"
                                       << "" << true;
        QTest::newRow("letters beyond ASCII") << "%ÄPFEL%"
                                              << "grüne äpfel" << true;
        QTest::newRow("greek final sigma folds") << "%ΟΔΟΣ%"
                                                 << "οδος" << true;
        QTest::newRow("longer than text") << "%abcdef%"
                                          << "abc" << false;
    }
    void likePattern()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QFETCH(bool, matches);
        QCOMPARE(LikePattern(pattern).matches(text), matches);
    }

    // The part of a found text that the views mark: the first place the search text fits,
    // as short as it can be there.
    void findMarksThePartFound_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::newRow("word, other case") << "port"
                                          << "Quarterly REPORT" << 12 << 4;
        QTest::newRow("first of two") << "ab"
                                      << "xxabyyab" << 2 << 2;
        QTest::newRow("underscore") << "n_t"
                                    << "notes" << 0 << 3;
        QTest::newRow("percent, shortest") << "a%c"
                                           << "xxabcbc" << 2 << 3;
        QTest::newRow("outer percents mark nothing more") << "%ab%"
                                                          << "zab" << 1 << 2;
        QTest::newRow("needs a later start") << "aab"
                                             << "aaab" << 1 << 3;
        QTest::newRow("not there") << "zz"
                                   << "abc" << 0 << 0;
        QTest::newRow("piece missing after a start") << "a%q"
                                                     << "abab" << 0 << 0;
        QTest::newRow("only wildcards of no width") << "%%"
                                                    << "abc" << 0 << 0;
    }
    void findMarksThePartFound()
    {
        QFETCH(QString, search);
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        const LikePattern::Span span = LikePattern(search).find(text);
        QCOMPARE(span.length, length);
        if (length > 0)
            QCOMPARE(span.start, start);
    }

    void searchLooksAtItsFields_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("application");
        QTest::addColumn<QString>("copiedFrom");
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("found");
        QTest::newRow("caption") << "invoice" << int(ctText) << "Invoice 2026"
                                 << ""
                                 << ""
                                 << "" << true;
        QTest::newRow("application, other case") << "WRITER" << int(ctText) << "x"
                                                 << "libreoffice-writer"
                                                 << ""
                                                 << "" << true;
        QTest::newRow("copied from") << "example.org" << int(ctText) << "x"
                                     << ""
                                     << "https://example.org/a"
                                     << "" << true;
        QTest::newRow("a text's later lines") << "secret" << int(ctText) << "note"
                                              << "editor"
                                              << "/home/u/"
                                              << "note\r\nthe SECRET plan\r\n"
                                              << true;
        QTest::newRow("a link's whole address") << "utm_" << int(ctLink) << "https://example.org/"
                                                << ""
                                                << ""
                                                << "https://example.org/a?utm_source=x\r\n"
                                                << true;
        QTest::newRow("HTML markup is not searched") << "font" << int(ctHtml) << "Tom"
                                                     << ""
                                                     << ""
                                                     << "<font>Tom</font>" << false;
        QTest::newRow("rich-text markup is not searched") << "fonttbl" << int(ctRtf) << "Tom"
                                                          << ""
                                                          << ""
                                                          << "{\\rtf1{\\fonttbl}Tom}" << false;
        QTest::newRow("a file's path is not searched") << "private" << int(ctFile) << "a.txt"
                                                       << ""
                                                       << "/home/u/"
                                                       << "/home/u/private/a.txt" << false;
        QTest::newRow("wildcards as typed") << "in_oice%26" << int(ctText) << "Invoice 2026"
                                            << ""
                                            << ""
                                            << "" << true;
        QTest::newRow("outer blanks are kept") << " x" << int(ctText) << "x"
                                               << ""
                                               << ""
                                               << "" << false;
    }
    void searchLooksAtItsFields()
    {
        QFETCH(QString, search);
        ItemRecord r;
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(QString, application);
        QFETCH(QString, copiedFrom);
        QFETCH(QString, content);
        r.ContentType = kind;
        r.Caption = caption;
        r.ApplicationName = application;
        r.CopiedFrom = copiedFrom;
        r.TheContent = content;
        QTEST(SearchFilter(search).accepts(r), "found");
    }

    void blankSearchTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("blank");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("spaces") << "    " << true;
        QTest::newRow("tab and line break") << "\t\r\n " << true;
        QTest::newRow("a word with spaces") << "  a  " << false;
        QTest::newRow("no-break space is text") << QString(QChar(0xA0)) << false;
    }
    void blankSearchTexts()
    {
        QFETCH(QString, text);
        QTEST(SearchFilter::isBlank(text), "blank");
    }
};

QTEST_APPLESS_MAIN(TestSearchFilter)
#include "testsearchfilter.moc"
