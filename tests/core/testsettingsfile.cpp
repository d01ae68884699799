#include "core/cipher.h"
#include "core/settingkeys.h"
#include "core/settingsfile.h"
#include "corefixture.h"

#include <QRandomGenerator>

using namespace quorvo;
using namespace quorvo::test;
using namespace Qt::StringLiterals;

class TestSettingsFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void saveWritesTheTextFormEnciphered()
    {
        CoreFixture f;
        writeSetting(*f.ctx.Settings, keys::HotKey, u"CTRL+ALT+V"_s);
        writeSetting(*f.ctx.Settings, keys::Port, 25);
        SaveSettings(f.ctx);
        QVERIFY(f.prompter.messages.isEmpty());

        QFile file(f.settingsFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray plain = decrypted(file.readAll());
        QCOMPARE(plain, utf16le(u"[General Settings]\r\nHotKey=CTRL+ALT+V\r\n\r\n"
                                u"[Email]\r\nPort=25\r\n\r\n"_s));

        SettingsStore back;
        QVERIFY(LoadSettings(f.settingsFile(), back));
        QCOMPARE(back.lines(), f.ctx.Settings->lines());
    }

    void emptyStoreGivesOnlyTheMark()
    {
        CoreFixture f;
        SaveSettings(f.ctx);
        QFile file(f.settingsFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(decrypted(file.readAll()), QByteArray("\xFF\xFE"));
    }

    void explicitFolderAndStore()
    {
        CoreFixture f;
        SettingsStore local;
        writeSetting(local, keys::CurrentWorkingFolder, u"/x/"_s);
        const QString other = f.dir.filePath(u"other"_s); // no trailing separator
        QVERIFY(QDir().mkpath(other));
        SaveSettings(f.ctx, other, &local);
        QVERIFY(!QFile::exists(f.settingsFile()));
        SettingsStore back;
        QVERIFY(LoadSettings(other + u"/VelmoraSettings.stm"_s, back));
        QCOMPARE(readSetting(back, keys::CurrentWorkingFolder), u"/x/");
    }

    // A first start: no file, every key at its default, whatever the store held before.
    void firstStartInAnEmptyFolder()
    {
        CoreFixture f;
        writeSetting(*f.ctx.Settings, keys::StartWizard, false);
        QVERIFY(LoadSettings(f.settingsFile(), *f.ctx.Settings));
        const SettingsStore &s = *f.ctx.Settings;
        QVERIFY(s.isEmpty());
        QCOMPARE(readSetting(s, keys::VelmoraActive), true);
        QCOMPARE(readSetting(s, keys::StartWizard), true);
        QCOMPARE(readSetting(s, keys::ShowSidebar), false);
        QCOMPARE(readSetting(s, keys::HotKey), u"++");
        QCOMPARE(readSetting(s, keys::Language), u"English");
        QCOMPARE(readSetting(s, keys::ActiveLevel), 2);
    }

    void damagedFileGivesDefaults_data()
    {
        QTest::addColumn<QByteArray>("fileBytes");
        QRandomGenerator gen(7);
        QByteArray random(4096, Qt::Uninitialized);
        for (char &c : random)
            c = static_cast<char>(gen.bounded(256));
        QTest::newRow("random bytes") << random;
        QTest::newRow("random bytes enciphered") << encrypted(random);
        QTest::newRow("odd length") << encrypted(QByteArray("\xFF\xFE[\0", 5));
        // A good settings text written under another key.
        const QByteArray plain = utf16le(u"[General Settings]\r\nShowSidebar=1\r\n"_s);
        QByteArray foreign(plain.size(), Qt::Uninitialized);
        EncryptBuffer(reinterpret_cast<const std::uint8_t *>(plain.constData()),
                      std::int32_t(plain.size()), reinterpret_cast<std::uint8_t *>(foreign.data()),
                      CipherKey{0x1111, 0x2222, 0x3333}, std::int32_t(foreign.size()));
        QTest::newRow("another key") << foreign;
    }
    void damagedFileGivesDefaults()
    {
        QFETCH(QByteArray, fileBytes);
        CoreFixture f;
        writeBytes(f.settingsFile(), fileBytes);
        QVERIFY(LoadSettings(f.settingsFile(), *f.ctx.Settings));
        QCOMPARE(readSetting(*f.ctx.Settings, keys::ShowSidebar), false);
        QCOMPARE(readSetting(*f.ctx.Settings, keys::HotKey), u"++");
        QCOMPARE(readSetting(*f.ctx.Settings, keys::LastUsedCount), 10);
    }

    void unreadableFileLeavesTheStore()
    {
        CoreFixture f;
        QVERIFY(QDir().mkpath(f.settingsFile())); // a folder where the file should be
        writeSetting(*f.ctx.Settings, keys::UserName, u"kept"_s);
        QString error;
        QVERIFY(!LoadSettings(f.settingsFile(), *f.ctx.Settings, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(readSetting(*f.ctx.Settings, keys::UserName), u"kept");
    }

    // Tests run as root, so the folder lies under a regular file to make the write fail.
    void failedSaveIsShownOnceAndChangesNothing()
    {
        CoreFixture f;
        const QString blocker = f.dir.filePath(u"blocker"_s);
        writeBytes(blocker, "x");
        f.ctx.folders.setDataFolder(blocker + u"/sub/"_s);
        writeSetting(*f.ctx.Settings, keys::UserName, u"Zoë"_s);

        SaveSettings(f.ctx);
        QCOMPARE(f.prompter.messages.size(), 1);
        const QString prefix = u"Failed. Try running Quorvo \"as administrator\"\r\n"_s;
        QVERIFY(f.prompter.messages.front().startsWith(prefix));
        QVERIFY(f.prompter.messages.front().size() > prefix.size()); // the cause follows
        QCOMPARE(readSetting(*f.ctx.Settings, keys::UserName), u"Zoë");

        SaveSettings(f.ctx);
        QCOMPARE(f.prompter.messages.size(), 2); // once per save, no retry
    }

    void readCurrentWorkingFolder_data()
    {
        QTest::addColumn<QString>("stored"); // "<none>": no local file; "@": an existing folder
        QTest::addColumn<bool>("usesStored");
        QTest::newRow("no local file") << "<none>" << false;
        QTest::newRow("key absent") << "<absent>" << false;
        QTest::newRow("existing folder") << "@" << true;
        QTest::newRow("missing folder") << "/no/such/folder/" << false;
        QTest::newRow("empty value") << "" << false;
    }
    void readCurrentWorkingFolder()
    {
        QFETCH(QString, stored);
        QFETCH(bool, usesStored);
        CoreFixture f;
        const QString working = f.dir.filePath(u"work/"_s);
        QVERIFY(QDir().mkpath(working + u"VelmoraSettings"_s));
        if (stored == u"@")
            stored = working;
        if (stored != u"<none>") {
            SettingsStore local;
            writeSetting(local, keys::UserName, u"x"_s);
            if (stored != u"<absent>")
                writeSetting(local, keys::CurrentWorkingFolder, stored);
            SaveSettings(f.ctx, f.ctx.folders.LocalDataFolder + u"VelmoraSettings/"_s, &local);
        }
        // Only the local file counts, wherever DataFolder points at the moment.
        f.ctx.folders.setDataFolder(working);
        SettingsStore elsewhere;
        writeSetting(elsewhere, keys::CurrentWorkingFolder, f.dir.path());
        SaveSettings(f.ctx, QString(), &elsewhere);

        QCOMPARE(ReadCurrentWorkingFolder(f.ctx.folders),
                 usesStored ? stored : f.ctx.folders.LocalDataFolder);
    }
};

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "testsettingsfile.moc"
