#include "core/settingkeys.h"
#include "core/settingsfile.h"
#include "core/settingsvalues.h"
#include "corefixture.h"
#include "everysettingkey.h"

Q_DECLARE_METATYPE(quorvo::HotKeyFields)

using namespace quorvo;
using namespace quorvo::test;

class TestSettingsValues : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What the dialog loads it writes back unchanged, key by key.
    void everyKeyRoundTrips()
    {
        CoreFixture fx;
        QVERIFY(writeEveryKey(*fx.ctx.Settings, fx.ctx.folders.SettingsFolder));
        fx.ctx.Settings->WriteString("General Settings", "WorkingFolders",
                                     fx.ctx.folders.LocalDataFolder + ",/srv/shared/");

        const SettingsValues values = LoadSettingsValues(fx.ctx);
        QCOMPARE(values.hotKey, (HotKeyFields{"CTRL", "ALT", "F5"}));
        QCOMPARE(values.extensions, (QList<CheckEntry>{{".md", false}, {".txt", true}}));
        QCOMPARE(values.soundFile, QStringLiteral("ding.wav"));
        QVERIFY(values.playSound);

        SettingsStore written;
        WriteSettingsValues(written, values);
        for (const KeyValue &kv : EveryKey) {
            if (qstrcmp(kv.key, "SoundFile") == 0)
                continue; // written by StoreSoundFile
            QCOMPARE(written.ReadString(kv.section, kv.key, "<missing>"),
                     QString::fromUtf8(kv.value));
        }
        QCOMPARE(written.ReadString("General Settings", "WorkingFolders", {}),
                 fx.ctx.folders.LocalDataFolder + ",/srv/shared/");
    }

    // A first start: the defaults, the 41 built-in extensions ticked, the local data folder.
    void defaultsOfAnEmptySettingsFile()
    {
        CoreFixture fx;
        const SettingsValues values = LoadSettingsValues(fx.ctx);
        QCOMPARE(values.extensions.size(), 41);
        QVERIFY(std::all_of(values.extensions.begin(), values.extensions.end(),
                            [](const CheckEntry &e) { return e.ticked; }));
        QCOMPARE(values.workingFolders, QStringList{fx.ctx.folders.LocalDataFolder});
        QCOMPARE(values.currentFolder, fx.ctx.folders.LocalDataFolder);
        QCOMPARE(values.hotKey, HotKeyFields{});
        QCOMPARE(values.fileVersionsToKeep, 1);

        SettingsStore written;
        WriteSettingsValues(written, values);
        QCOMPARE(readSetting(written, keys::SelectedExtensions),
                 QString::fromLatin1(DefaultSelectedExtensions));
        QCOMPARE(readSetting(written, keys::ExtensionsList).split(',').size(), 41);
        QCOMPARE(readSetting(written, keys::HotKey), QStringLiteral("++"));
        QCOMPARE(readSetting(written, keys::SelectedFolders), QString());
    }

    // A sound named in the settings whose file is gone is off when the dialog opens.
    void missingSoundFileTurnsTheSoundOff()
    {
        CoreFixture fx;
        fx.ctx.Settings->WriteString("General Settings", "PlaySound", "1");
        fx.ctx.Settings->WriteString("General Settings", "SoundFile", "gone.wav");
        const SettingsValues values = LoadSettingsValues(fx.ctx);
        QVERIFY(!values.playSound);
        QVERIFY(values.soundFile.isEmpty());
    }

    void hotKeyRules_data()
    {
        QTest::addColumn<HotKeyFields>("chosen");
        QTest::addColumn<HotKeyFields>("kept");
        QTest::newRow("two modifiers")
            << HotKeyFields{"CTRL", "ALT", "V"} << HotKeyFields{"CTRL", "ALT", "V"};
        QTest::newRow("same modifier twice")
            << HotKeyFields{"CTRL", "CTRL", "V"} << HotKeyFields{"CTRL", "", "V"};
        QTest::newRow("no modifier") << HotKeyFields{"", "", "V"} << HotKeyFields{};
        QTest::newRow("second modifier only")
            << HotKeyFields{"", "SHIFT", "F2"} << HotKeyFields{"", "SHIFT", "F2"};
    }
    void hotKeyRules()
    {
        QFETCH(HotKeyFields, chosen);
        QFETCH(HotKeyFields, kept);
        QCOMPARE(ApplyHotKeyRules(chosen), kept);
    }

    void addedExtensionIsNormalisedOnce()
    {
        QList<CheckEntry> list{{".c", false}, {".zip", false}};
        QVERIFY(AddCheckEntry(list, NormalizeExtension("TXT")));
        QVERIFY(!AddCheckEntry(list, NormalizeExtension(".txt")));
        QVERIFY(!AddCheckEntry(list, NormalizeExtension("  ")));
        QCOMPARE(list, (QList<CheckEntry>{{".c", false}, {".txt", true}, {".zip", false}}));
    }

    void soundFileOnOk_data()
    {
        QTest::addColumn<QString>("field"); // "@" stands for the outside folder
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<bool>("playSound");
        QTest::addColumn<QStringList>("soundsLeft");
        QTest::newRow("chosen path") << "@/ding.wav"
                                     << "ding.wav" << true << QStringList{"ding.wav"};
        QTest::newRow("bare name kept") << "old.mp3"
                                        << "old.mp3" << true << QStringList{"old.mp3"};
        QTest::newRow("chosen file gone") << "@/none.wav"
                                          << "" << false << QStringList{"old.mp3"};
        QTest::newRow("empty") << ""
                               << "" << false << QStringList{"old.mp3"};
    }
    void soundFileOnOk()
    {
        QFETCH(QString, field);
        QFETCH(QString, storedName);
        QFETCH(bool, playSound);
        QFETCH(QStringList, soundsLeft);
        CoreFixture fx;
        const QString outside = fx.dir.filePath("sounds");
        QVERIFY(QDir().mkpath(outside));
        writeBytes(outside + "/ding.wav", "RIFF");
        writeBytes(fx.ctx.folders.SettingsFolder + "old.mp3", "ID3");
        fx.ctx.Settings->WriteString("General Settings", "SoundFile", "old.mp3");
        fx.ctx.Settings->WriteString("General Settings", "PlaySound", "1");

        QVERIFY(StoreSoundFile(fx.ctx, field.replace('@', outside)));

        QCOMPARE(readSetting(*fx.ctx.Settings, keys::SoundFile), storedName);
        QCOMPARE(readSetting(*fx.ctx.Settings, keys::PlaySound), playSound);
        QCOMPARE(QDir(fx.ctx.folders.SettingsFolder)
                     .entryList({"*.mp3", "*.wav"}, QDir::Files, QDir::Name),
                 soundsLeft);
    }

    // While another data folder is in use, the choice of folder goes to the local settings
    // file and leaves the settings of the folder in use alone.
    void workingFolderGoesToTheLocalSettingsFile()
    {
        CoreFixture fx;
        const QString elsewhere = fx.dir.filePath("shared/");
        QVERIFY(QDir().mkpath(elsewhere + "VelmoraSettings"));
        fx.ctx.folders.setDataFolder(elsewhere);

        QVERIFY(SaveWorkingFolder(fx.ctx, fx.ctx.folders.LocalDataFolder));

        SettingsStore local;
        QVERIFY(LoadSettings(localSettingsFilePath(fx.ctx.folders), local));
        QCOMPARE(readSetting(local, keys::CurrentWorkingFolder), fx.ctx.folders.LocalDataFolder);
        QCOMPARE(fx.ctx.Settings->ReadString("General Settings", "CurrentWorkingFolder", "-"),
                 QStringLiteral("-"));

        // A folder that has gone is replaced by the one in use.
        fx.ctx.folders.setDataFolder(fx.ctx.folders.LocalDataFolder);
        QVERIFY(SaveWorkingFolder(fx.ctx, fx.dir.filePath("gone/")));
        QCOMPARE(readSetting(*fx.ctx.Settings, keys::CurrentWorkingFolder),
                 fx.ctx.folders.LocalDataFolder);
    }
};

QTEST_GUILESS_MAIN(TestSettingsValues)
#include "testsettingsvalues.moc"
