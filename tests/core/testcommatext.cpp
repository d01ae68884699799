// The value formats of the settings: comma text, selection string, hot-key string and the
// date and time patterns.
#include "core/commatext.h"
#include "core/datetimeformat.h"
#include "core/hotkeystring.h"
#include "core/selectionstring.h"
#include "core/settingkeys.h"

#include <QtTest>

using namespace quorvo;
using namespace Qt::StringLiterals;

using States = QList<Qt::CheckState>;

class TestCommaText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writeAndReadBack_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty list") << QStringList() << "";
        QTest::newRow("one empty item") << QStringList{QString()} << "\"\"";
        QTest::newRow("quoted where needed")
            << QStringList{u"C:\\My Files\\"_s, u"a,b"_s, u"plain"_s}
            << "\"C:\\My Files\\\",\"a,b\",plain";
        QTest::newRow("inner quotes doubled")
            << QStringList{u"say \"hi\""_s} << "\"say \"\"hi\"\"\"";
        QTest::newRow("quote alone") << QStringList{u"\""_s} << "\"\"\"\"";
        QTest::newRow("tab and line break")
            << QStringList{u"a\tb"_s, u"c\nd"_s} << "\"a\tb\",\"c\nd\"";
        QTest::newRow("empty items around") << QStringList{QString(), u"x"_s, QString()} << ",x,";
        QTest::newRow("two empty items") << QStringList{QString(), QString()} << ",";
        QTest::newRow("non-latin never quoted") << QStringList{u"Зоя"_s, u"日本"_s} << "Зоя,日本";
    }
    void writeAndReadBack()
    {
        QFETCH(QStringList, list);
        QFETCH(QString, text);
        QCOMPARE(listToCommaText(list), text);
        QCOMPARE(commaTextToList(text), list);
    }

    void readHandWritten_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("list");
        QTest::newRow("blank ends an unquoted item") << "a b,c" << QStringList{"a", "b", "c"};
        QTest::newRow("final comma adds an empty item") << "a," << QStringList{"a", ""};
        QTest::newRow("comma then blank adds nothing") << "a, " << QStringList{"a"};
        QTest::newRow("blanks around") << "  a ,  b  " << QStringList{"a", "b"};
        QTest::newRow("unclosed quote takes the rest") << "x,\"a, b" << QStringList{"x", "a, b"};
        QTest::newRow("text after a closing quote") << "\"ab\"cd,e" << QStringList{"ab", "cd", "e"};
        QTest::newRow("only blanks") << " \t " << QStringList();
        QTest::newRow("NUL ends the text") << QString(u"a,b\0,c"_s) << QStringList{"a", "b"};
    }
    void readHandWritten()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, list);
        QCOMPARE(commaTextToList(text), list);
    }

    void selectionStringWritten()
    {
        QCOMPARE(selectionString({}), QString());
        QCOMPARE(selectionString({u".txt"_s, u".js"_s}), u";4:.txt3:.js");
        QCOMPARE(selectionString({u"b"_s}, {u"aa"_s}), u"2:aa;1:b");
        QCOMPARE(selectionString({}, {u"aa"_s}), u"2:aa");
        // Lengths count UTF-16 code units.
        QCOMPARE(selectionString({u"/𝄞/"_s}), u";4:/𝄞/");
        QCOMPARE(selectionString(defaultExtensions()),
                 QString::fromLatin1(DefaultSelectedExtensions));
    }

    void selectionStringRead_data()
    {
        const auto U = Qt::Unchecked, C = Qt::Checked, P = Qt::PartiallyChecked;
        QTest::addColumn<QString>("selection");
        QTest::addColumn<States>("states"); // over the entries .txt .js .c ;x
        QTest::newRow("ticks named, unticks others") << ";4:.txt3:.js" << States{C, C, U, U};
        QTest::newRow("letter case ignored") << ";4:.TXT" << States{C, U, U, U};
        QTest::newRow("greyed before the semicolon") << "2:.c;3:.js" << States{U, C, P, U};
        QTest::newRow("entry holding a semicolon") << ";2:;x" << States{U, U, U, C};
        QTest::newRow("empty") << "" << States{U, U, U, U};
        QTest::newRow("semicolon only") << ";" << States{U, U, U, U};
        QTest::newRow("unknown entry unticks all") << ";4:.txt4:.doc" << States{U, U, U, U};
        QTest::newRow("length past the end") << ";4:.txt4:.tx" << States{U, U, U, U};
        QTest::newRow("missing colon") << ";4.txt" << States{U, U, U, U};
        QTest::newRow("non-digit length") << ";x:.txt" << States{U, U, U, U};
        QTest::newRow("second semicolon") << ";4:.txt;3:.js" << States{U, U, U, U};
        QTest::newRow("length above 32 bits") << ";99999999999:.txt" << States{U, U, U, U};
    }
    void selectionStringRead()
    {
        QFETCH(QString, selection);
        QFETCH(States, states);
        QCOMPARE(selectionStates(selection, {u".txt"_s, u".js"_s, u".c"_s, u";x"_s}), states);
    }

    void hotKeyString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("mod1");
        QTest::addColumn<QString>("mod2");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("hasKey");
        // clang-format off
        QTest::newRow("two modifiers") << "CTRL+ALT+V" << "CTRL" << "ALT" << "V" << true << true;
        QTest::newRow("one modifier") << "SHIFT++F5" << "SHIFT" << "" << "F5" << true << true;
        QTest::newRow("second modifier only") << "+ALT+9" << "" << "ALT" << "9" << true << true;
        QTest::newRow("none") << "++" << "" << "" << "" << true << false;
        QTest::newRow("modifiers without key") << "CTRL++" << "CTRL" << "" << "" << true << false;
        QTest::newRow("no plus") << "V" << "" << "" << "V" << true << true;
        QTest::newRow("one plus") << "CTRL+V" << "CTRL" << "" << "V" << true << true;
        QTest::newRow("extra plus stays in the key") << "A+B+C+D" << "A" << "B" << "C+D" << false << true;
        QTest::newRow("lower case") << "ctrl+alt+v" << "ctrl" << "alt" << "v" << false << true;
        QTest::newRow("F12") << "ALT++F12" << "ALT" << "" << "F12" << true << true;
        QTest::newRow("F13") << "ALT++F13" << "ALT" << "" << "F13" << false << true;
        QTest::newRow("leading zero") << "ALT++F01" << "ALT" << "" << "F01" << false << true;
        QTest::newRow("word key") << "ALT++Home" << "ALT" << "" << "Home" << false << true;
        // clang-format on
    }
    void hotKeyString()
    {
        QFETCH(QString, text);
        QFETCH(QString, mod1);
        QFETCH(QString, mod2);
        QFETCH(QString, key);
        QFETCH(bool, valid);
        QFETCH(bool, hasKey);
        const HotKeyFields fields = splitHotKeyString(text);
        QCOMPARE(fields, (HotKeyFields{mod1, mod2, key}));
        QCOMPARE(isValidHotKey(fields), valid);
        QCOMPARE(hasHotKey(text), hasKey);
        if (text.count(u'+') == 2)
            QCOMPARE(quorvo::hotKeyString(fields), text);
    }

    void lastUsedPattern_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("dateFormat");
        QTest::addColumn<QString>("timeFormat");
        QTest::addColumn<QString>("shown");
        const QDateTime morning(QDate(2026, 3, 7), QTime(9, 5));
        const QDateTime evening(QDate(2026, 12, 24), QTime(21, 30));
        const QDateTime midnight(QDate(987, 1, 1), QTime(0, 0));
        const QDateTime noon(QDate(2026, 1, 31), QTime(12, 59));
        QTest::newRow("defaults") << morning << "dd/mm/yyyy"
                                  << "hh:nn"
                                  << "07/03/2026 09:05";
        QTest::newRow("US") << evening << "mm/dd/yyyy"
                            << "hh:nn"
                            << "12/24/2026 21:30";
        QTest::newRow("ISO, 12-hour") << evening << "yyyy-mm-dd"
                                      << "h:nn ampm"
                                      << "2026-12-24 9:30 PM";
        QTest::newRow("morning, 12-hour") << morning << "dd/mm/yyyy"
                                          << "h:nn ampm"
                                          << "07/03/2026 9:05 AM";
        QTest::newRow("midnight is 12 AM") << midnight << "yyyy-mm-dd"
                                           << "h:nn ampm"
                                           << "0987-01-01 12:00 AM";
        QTest::newRow("noon is 12 PM") << noon << "dd/mm/yyyy"
                                       << "h:nn ampm"
                                       << "31/01/2026 12:59 PM";
    }
    void lastUsedPattern()
    {
        QFETCH(QDateTime, when);
        QFETCH(QString, dateFormat);
        QFETCH(QString, timeFormat);
        QFETCH(QString, shown);
        QCOMPARE(displayPattern(dateFormat, timeFormat), dateFormat + u' ' + timeFormat);
        QCOMPARE(formatLastUsed(when, dateFormat, timeFormat, QLocale(QLocale::English)), shown);
    }

    void ampmUsesTheLocale()
    {
        const QLocale german(QLocale::German);
        const QDateTime t(QDate(2026, 1, 1), QTime(15, 0));
        QCOMPARE(formatLastUsed(t, u"dd/mm/yyyy"_s, u"h:nn ampm"_s, german),
                 u"01/01/2026 3:00 "_s + german.pmText());
    }
};

QTEST_GUILESS_MAIN(TestCommaText)
#include "testcommatext.moc"
