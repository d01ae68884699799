#include "core/librarytexts.h"
#include "core/settingkeys.h"
#include "core/translation.h"
#include "corefixture.h"

using namespace quorvo;
using namespace quorvo::test;
using namespace Qt::StringLiterals;

namespace {

// One line per case of the lookup table below, plus sections that must be ignored.
QString germanFile()
{
    return u"[Other]\r\n"
           u"Exit=Wrong section\r\n"
           u"  [ strings ]  \r\n"
           u"Settings=Einstellungen\r\n"
           u"  Spaced   =   Leerzeichen   \r\n"
           u"Quoted=\"  innen  \"\r\n"
           u"Single='einfach'\r\n"
           u"Mismatch=\"halb'\r\n"
           u"Lone=\"\r\n"
           u"a=b=c\r\n"
           u"=leer\r\n"
           u"Umlaut=Grüße ☃\r\n"
           u"settings=second of equal keys\r\n"
           u"Long="_s +
           QString(3000, u'x') +
           u"\r\n"
           u"[Strings]\r\n"
           u"Exit=Second Strings section\r\n"_s;
}

} // namespace

class TestTranslation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lookup_data()
    {
        QTest::addColumn<QByteArray>("fileBytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("translated");
        const QByteArray utf16 = utf16le(germanFile());
        const QByteArray eightBit = germanFile().toLocal8Bit();
        const QByteArray utf8Bom = "\xEF\xBB\xBF" + germanFile().toUtf8();
        for (const auto &[name, bytes] :
             {std::pair{"UTF-16LE", utf16}, std::pair{"8-bit", eightBit},
              std::pair{"UTF-8 with mark", utf8Bom}}) {
            const auto row = [&](const char *what) {
                return &QTest::newRow(qPrintable(
                    QStringLiteral("%1: %2").arg(QLatin1String(name), QLatin1String(what))));
            };
            *row("found") << bytes << "Settings"
                          << "Einstellungen";
            *row("key case ignored") << bytes << "SETTINGS"
                                     << "Einstellungen";
            *row("missing key") << bytes << "Exit"
                                << "Exit";
            *row("blanks around key and value") << bytes << "Spaced"
                                                << "Leerzeichen";
            *row("double quotes dropped") << bytes << "Quoted"
                                          << "  innen  ";
            *row("single quotes dropped") << bytes << "Single"
                                          << "einfach";
            *row("unpaired quotes kept") << bytes << "Mismatch"
                                         << "\"halb'";
            *row("lone quote kept") << bytes << "Lone"
                                    << "\"";
            *row("non-ASCII value") << bytes << "Umlaut" << u"Grüße ☃"_s;
            *row("text with = never found") << bytes << "a=b"
                                            << "a=b";
            *row("outer blanks are not trimmed off the text") << bytes << " Settings"
                                                              << " Settings";
            *row("default loses trailing blanks") << bytes << "Settings  "
                                                  << "Settings";
            *row("line break never found")
                << bytes << "Failed. Try running Quorvo \"as administrator\"\r\nNo space"
                << "Failed. Try running Quorvo \"as administrator\"\r\nNo space";
            *row("empty stays empty") << bytes << ""
                                      << "";
        }
        QTest::newRow("no Strings section")
            << utf16le(u"Settings=Einstellungen\r\n[Other]\r\nSettings=Andere\r\n"_s) << "Settings"
            << "Settings";
        QTest::newRow("empty file") << QByteArray() << "Settings  "
                                    << "Settings";
    }
    void lookup()
    {
        QFETCH(QByteArray, fileBytes);
        QFETCH(QString, text);
        QFETCH(QString, translated);
        CoreFixture f;
        writeSetting(*f.ctx.Settings, keys::Language, u"German"_s);
        writeBytes(f.ctx.folders.SettingsFolder + u"German.clf"_s, fileBytes);
        QCOMPARE(translationFilePath(f.ctx), f.ctx.folders.SettingsFolder + u"German.clf"_s);
        QCOMPARE(Translate(f.ctx, text), translated);
    }

    void longValueIsCut()
    {
        CoreFixture f;
        writeSetting(*f.ctx.Settings, keys::Language, u"German"_s);
        writeBytes(f.ctx.folders.SettingsFolder + u"German.clf"_s, utf16le(germanFile()));
        QCOMPARE(Translate(f.ctx, u"Long"_s), QString(2047, u'x'));
        // A surrogate pair straddling the cut is dropped whole.
        writeBytes(f.ctx.folders.SettingsFolder + u"German.clf"_s,
                   utf16le(u"[Strings]\r\nLong="_s + QString(2046, u'x') + u"𝄞tail"_s));
        QCOMPARE(Translate(f.ctx, u"Long"_s), QString(2046, u'x'));
    }

    void englishTouchesNoFile()
    {
        CoreFixture f;
        for (const QString &name : {u"English.clf"_s, u"english.clf"_s})
            writeBytes(f.ctx.folders.SettingsFolder + name,
                       utf16le(u"[Strings]\r\nSettings=Should not be used\r\n"_s));
        QCOMPARE(Translate(f.ctx, u"Settings  "_s), u"Settings  ");
        writeSetting(*f.ctx.Settings, keys::Language, u"english"_s); // only "English" exactly
        QCOMPARE(Translate(f.ctx, u"Settings"_s), u"Should not be used");
    }

    void missingLanguageFile()
    {
        CoreFixture f;
        writeSetting(*f.ctx.Settings, keys::Language, u"Klingon"_s);
        QCOMPARE(Translate(f.ctx, u"Settings  "_s), u"Settings");
    }

    // Every lookup reads the file as it is now.
    void replacedFileIsSeenAtOnce()
    {
        CoreFixture f;
        writeSetting(*f.ctx.Settings, keys::Language, u"German"_s);
        const QString path = f.ctx.folders.SettingsFolder + u"German.clf"_s;
        writeBytes(path, utf16le(u"[Strings]\r\nSettings=Einstellungen\r\n"_s));
        const TranslationFile opened = TranslationFile::open(path);
        QCOMPARE(Translate(f.ctx, u"Settings"_s), u"Einstellungen");
        writeBytes(path, utf16le(u"[Strings]\r\nSettings=Optionen\r\n"_s));
        QCOMPARE(Translate(f.ctx, u"Settings"_s), u"Optionen");
        QCOMPARE(opened.lookup(u"Settings"_s, {}), u"Einstellungen"); // one window, one read
        QFile::remove(path);
        QCOMPARE(Translate(f.ctx, u"Settings"_s), u"Settings");
    }

    void libraryTexts()
    {
        CoreFixture f;
        const QStringList &english = libraryTextsEnglish();
        QCOMPARE(english.size(), 59);
        QCOMPARE(f.ctx.libraryTexts.text(LibraryText::GroupByBox),
                 u"Drag a column header here to group by that column");
        QCOMPARE(f.ctx.libraryTexts.text(LibraryText::RangeToday), u"Today");
        QCOMPARE(f.ctx.libraryTexts.text(LibraryText::DateEditToday), u"Today");
        QCOMPARE(f.ctx.libraryTexts.text(LibraryText::DateEditInvalidDate), u"Invalid Date");
        QCOMPARE(english.indexOf(u"Yesterday"_s), qsizetype(LibraryText::RangeYesterday));
        QCOMPARE(english.indexOf(u"Future"_s), qsizetype(LibraryText::RangeFuture));

        writeSetting(*f.ctx.Settings, keys::Language, u"German"_s);
        const QString path = f.ctx.folders.SettingsFolder + u"German.clf"_s;
        writeBytes(path,
                   utf16le(u"[Strings]\r\nToday=Heute\r\nInvalid Date=Ungültiges Datum\r\n"_s));
        f.ctx.libraryTexts.translate(f.ctx);
        QCOMPARE(f.ctx.libraryTexts.text(LibraryText::RangeToday), u"Heute");
        QCOMPARE(f.ctx.libraryTexts.text(LibraryText::DateEditToday), u"Heute");
        QCOMPARE(f.ctx.libraryTexts.text(LibraryText::DateEditInvalidDate), u"Ungültiges Datum");
        QCOMPARE(f.ctx.libraryTexts.text(LibraryText::FilterAll), u"(All)");

        // A second run looks the current, already translated texts up.
        writeBytes(path, utf16le(u"[Strings]\r\nHeute=Heute!\r\nToday=Never\r\n"_s));
        f.ctx.libraryTexts.translate(f.ctx);
        QCOMPARE(f.ctx.libraryTexts.text(LibraryText::RangeToday), u"Heute!");
        QCOMPARE(f.ctx.libraryTexts.text(LibraryText::DateEditInvalidDate), u"Ungültiges Datum");
    }
};

QTEST_GUILESS_MAIN(TestTranslation)
#include "testtranslation.moc"
