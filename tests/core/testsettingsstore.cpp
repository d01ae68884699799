#include "core/settingkeys.h"
#include "core/settingsstore.h"

#include <QtTest>

using namespace quorvo;
using namespace Qt::StringLiterals;

namespace {
const QString General = QStringLiteral("General Settings");
}

class TestSettingsStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readInteger_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        // Default 77 marks "not a number".
        QTest::newRow("decimal") << "25" << 25;
        QTest::newRow("negative") << "-12" << -12;
        QTest::newRow("0x hex") << "0x1A" << 26;
        QTest::newRow("0X hex") << "0X1a" << 26;
        QTest::newRow("dollar hex") << "$ff" << 255;
        QTest::newRow("negative dollar hex") << "-$10" << -16;
        QTest::newRow("bare 0x is two characters") << "0x" << 77;
        QTest::newRow("0x without digits") << "0xg" << 77;
        QTest::newRow("dollar alone") << "$" << 77;
        QTest::newRow("minus alone") << "-" << 77;
        QTest::newRow("empty") << "" << 77;
        QTest::newRow("word") << "True" << 77;
        QTest::newRow("trailing junk") << "12a" << 77;
        QTest::newRow("inner blank") << "1 2" << 77;
        QTest::newRow("max") << "2147483647" << 2147483647;
        QTest::newRow("min") << "-2147483648" << int(-2147483647 - 1);
        QTest::newRow("above max") << "2147483648" << 77;
        QTest::newRow("below min") << "-2147483649" << 77;
        QTest::newRow("hex above max") << "$80000000" << 77;
        QTest::newRow("huge") << "99999999999999999999" << 77;
    }
    void readInteger()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        SettingsStore s;
        s.WriteString(General, QStringLiteral("N"), text);
        QCOMPARE(s.ReadInteger(General, QStringLiteral("N"), 77), expected);
    }

    void readBool_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("def");
        QTest::addColumn<bool>("expected");
        QTest::newRow("1") << "1" << false << true;
        QTest::newRow("2") << "2" << false << true;
        QTest::newRow("-1") << "-1" << false << true;
        QTest::newRow("0") << "0" << true << false;
        QTest::newRow("True gives the default false") << "True" << false << false;
        QTest::newRow("True gives the default true") << "True" << true << true;
        QTest::newRow("empty gives the default") << "" << true << true;
    }
    void readBool()
    {
        QFETCH(QString, text);
        QFETCH(bool, def);
        QFETCH(bool, expected);
        SettingsStore s;
        s.WriteString(General, QStringLiteral("B"), text);
        QCOMPARE(s.ReadBool(General, QStringLiteral("B"), def), expected);
    }

    void absentAndEmptyValues()
    {
        SettingsStore s;
        QCOMPARE(s.ReadString(General, QStringLiteral("X"), QStringLiteral("d")), u"d");
        s.WriteString(QStringLiteral("Email"), QStringLiteral("Name"), QString());
        // Present but empty: the empty text for strings, the default for numbers.
        QCOMPARE(readSetting(s, keys::Name, QStringLiteral("Sent By Quorvo")), QString());
        s.WriteString(QStringLiteral("Email"), QStringLiteral("Port"), QString());
        QCOMPARE(readSetting(s, keys::Port), 25);
        QCOMPARE(readSetting(s, keys::SSL), false);
        QCOMPARE(readSetting(s, keys::Language), u"English");
        QCOMPARE(readSetting(s, keys::HotKey), u"++");
    }

    void typedWritesRoundTrip()
    {
        SettingsStore s;
        writeSetting(s, keys::ShowSidebar, true);
        writeSetting(s, keys::LimitItems, -5);
        writeSetting(s, keys::UserName, QStringLiteral("Zoë"));
        QCOMPARE(s.ReadString(General, QStringLiteral("ShowSidebar"), {}), u"1");
        QCOMPARE(s.ReadString(General, QStringLiteral("LimitItems"), {}), u"-5");
        QCOMPARE(readSetting(s, keys::ShowSidebar), true);
        QCOMPARE(readSetting(s, keys::LimitItems), -5);
        QCOMPARE(readSetting(s, keys::UserName), u"Zoë");
        QCOMPARE(s.lines(), (QStringList{u"[General Settings]"_s, u"ShowSidebar=1"_s,
                                         u"LimitItems=-5"_s, u"UserName=Zoë"_s, QString()}));
    }

    // Names match without case; the first spelling stays and writes replace in place.
    void letterCaseAndFirstSpelling()
    {
        SettingsStore s;
        s.WriteString(QStringLiteral("General Settings"), QStringLiteral("HotKey"),
                      QStringLiteral("CTRL+ALT+V"));
        s.WriteString(QStringLiteral("Email"), QStringLiteral("Port"), QStringLiteral("25"));
        s.WriteString(QStringLiteral("general settings"), QStringLiteral("HOTKEY"),
                      QStringLiteral("ALT++F5"));
        QCOMPARE(s.ReadString(QStringLiteral("GENERAL SETTINGS"), QStringLiteral("hotkey"), {}),
                 u"ALT++F5");
        QCOMPARE(s.lines(), (QStringList{u"[General Settings]"_s, u"HotKey=ALT++F5"_s, QString(),
                                         u"[Email]"_s, u"Port=25"_s, QString()}));
    }

    void textFormRead()
    {
        SettingsStore s;
        s.setLines({
            u"Orphan=before any section"_s,
            u"  [ General Settings ]  "_s,
            u"; a comment=1"_s,
            u"\tShowSidebar = 2 \t"_s,
            u"no equals sign"_s,
            u"Groups=a=b"_s,
            u"[Email]"_s,
            u"Port=0x1A"_s,
            u"[general settings]"_s,
            u"UserName=second"_s,
            u"username=last"_s,
            u"[Empty]"_s,
        });
        QVERIFY(!s.isEmpty());
        QCOMPARE(s.ReadString(u"Orphan"_s, u"Orphan"_s, u"-"_s), u"-");
        QCOMPARE(s.ReadString(General, u"; a comment"_s, u"-"_s), u"-");
        QCOMPARE(s.ReadString(General, u"no equals sign"_s, u"-"_s), u"-");
        QCOMPARE(readSetting(s, keys::Port), 26);
        // The later same-named section wins: the first one's keys are hidden.
        QCOMPARE(readSetting(s, keys::ShowSidebar), false);
        QCOMPARE(readSetting(s, keys::Groups), QString());
        QCOMPARE(readSetting(s, keys::UserName), u"last");
        // Writes reach the last of same-named sections and keys, too.
        writeSetting(s, keys::UserName, u"new"_s);
        const QStringList written = s.lines();
        QCOMPARE(written,
                 (QStringList{u"[General Settings]"_s, u"ShowSidebar=2"_s, u"no equals sign"_s,
                              u"Groups=a=b"_s, QString(), u"[Email]"_s, u"Port=0x1A"_s, QString(),
                              u"[general settings]"_s, u"UserName=second"_s, u"username=new"_s,
                              QString(), u"[Empty]"_s, QString()}));
        SettingsStore again;
        again.setLines(written);
        QCOMPARE(again.lines(), written);
    }

    void blanksAroundValuesAreLostOnReload()
    {
        SettingsStore s;
        writeSetting(s, keys::UserName, u"  padded\t"_s);
        QCOMPARE(readSetting(s, keys::UserName), u"  padded\t"); // in memory they stay
        SettingsStore reloaded;
        reloaded.setLines(s.lines());
        QCOMPARE(readSetting(reloaded, keys::UserName), u"padded");
        // Only codes up to 32 are blanks; a no-break space belongs to the value.
        QCOMPARE(SettingsStore::trimBlanks(u"\x01 \u00A0x\u00A0\r\n"), u"\u00A0x\u00A0");
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "testsettingsstore.moc"
