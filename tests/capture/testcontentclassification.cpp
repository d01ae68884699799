#include "capture/contentclassification.h"
#include "capture/exclusion.h"
#include "core/settingkeys.h"
#include "core/settingsstore.h"

#include <QtTest>

using namespace quorvo;

class TestContentClassification : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void isEmailAddress_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("address");
        QTest::newRow("plain") << "ann.example@mail.example.org" << true;
        QTest::newRow("name and brackets") << "Ann Example <ann_x-1@example.com>" << true;
        QTest::newRow("brackets only") << "<a@bcd.ef>" << true;
        QTest::newRow("domain of exactly 5") << "a@bc.de" << true;
        QTest::newRow("domain shorter than 5") << "a@b.de" << false;
        QTest::newRow("domain without dot") << "a@localhost" << false;
        QTest::newRow("one character after first dot") << "a@example.c" << false;
        QTest::newRow("non-ASCII letter in local part") << "j\u00FCrgen@example.de" << false;
        QTest::newRow("empty local part") << "@example.com" << false;
        QTest::newRow("no at sign") << "example.com" << false;
        QTest::newRow("second at sign") << "a@b@example.com" << false;
        QTest::newRow("blank inside") << "a b@example.com" << false;
        QTest::newRow("plus sign") << "a+tag@example.com" << false;
    }
    void isEmailAddress()
    {
        QFETCH(QString, text);
        QFETCH(bool, address);
        QCOMPARE(IsEmailAddress(text), address);
    }

    void isUrl_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("url");
        QTest::newRow("http") << "http://a" << true;
        QTest::newRow("https") << "https://a" << true;
        QTest::newRow("ftp") << "ftp://a" << true;
        QTest::newRow("www") << "www.example.org" << true;
        QTest::newRow("upper case") << "HTTP://A" << false;
        QTest::newRow("leading blank") << " http://a" << false;
        QTest::newRow("mailto") << "mailto:a@b.cd" << false;
    }
    void isUrl()
    {
        QFETCH(QString, text);
        QFETCH(bool, url);
        QCOMPARE(IsUrl(text), url);
    }

    void exclusion_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("excluded");
        QTest::newRow("empty list") << ""
                                    << "xclip" << false;
        QTest::newRow("exact") << "xclip"
                               << "xclip" << true;
        QTest::newRow("any letter case") << "KeePassXC"
                                         << "keepassxc" << true;
        QTest::newRow("searched anywhere") << "pass"
                                           << "keepassxc" << true;
        QTest::newRow("dot matches any character") << "a.c"
                                                   << "abc" << true;
        QTest::newRow("second entry") << "firefox,xsel"
                                      << "xsel" << true;
        QTest::newRow("quoted entry with blank") << "\"my tool\""
                                                 << "run-my tool" << true;
        QTest::newRow("path entry: file-name part") << "/usr/bin/xclip"
                                                    << "xclip" << true;
        QTest::newRow("no match") << "firefox,chromium"
                                  << "xclip" << false;
        QTest::newRow("anchored pattern") << "^clip$"
                                          << "xclip" << false;
        QTest::newRow("invalid pattern matches nothing") << "(unclosed"
                                                         << "(unclosed" << false;
        QTest::newRow("invalid pattern, later entry still counts") << "[,xclip"
                                                                   << "xclip" << true;
        QTest::newRow("unicode case") << "\u00C4RGER"
                                      << "\u00E4rger" << true;
        QTest::newRow("catastrophic pattern ends as no match")
            << "(a+)+$" << QString(40, u'a') + u'!' << false;
    }
    void exclusion()
    {
        QFETCH(QString, list);
        QFETCH(QString, program);
        QFETCH(bool, excluded);
        SettingsStore settings;
        writeSetting(settings, keys::AppsNotToStore, list);
        QCOMPARE(IsExcludedApplication(settings, program), excluded);
    }
};

QTEST_GUILESS_MAIN(TestContentClassification)
#include "testcontentclassification.moc"
