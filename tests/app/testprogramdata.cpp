#include "app/programdata.h"
#include "appfixture.h"
#include "core/settingkeys.h"
#include "repository/iconlist.h"

using namespace quorvo;
using namespace quorvo::test;

namespace {

enum class Working { NotSet, WithSettingsFolder, WithoutSettingsFolder, Missing, LocalItself };

} // namespace

Q_DECLARE_METATYPE(Working)

class TestProgramData : public QObject
{
    Q_OBJECT

    // The local settings name the working folder and carry UserName "local"; a working
    // folder's own settings file carries UserName "working".
    static QString prepare(AppFixture &fx, Working working, bool ownSettingsFile)
    {
        const QString folder = fx.dir.filePath(QStringLiteral("work/"));
        QList<SettingValue> local{{"General Settings", "UserName", QStringLiteral("local")}};
        switch (working) {
        case Working::NotSet:
            break;
        case Working::WithSettingsFolder:
            QDir().mkpath(folder + "VelmoraSettings");
            local.append({"General Settings", "CurrentWorkingFolder", folder});
            break;
        case Working::WithoutSettingsFolder:
            QDir().mkpath(folder);
            local.append({"General Settings", "CurrentWorkingFolder", folder});
            break;
        case Working::Missing:
            local.append({"General Settings", "CurrentWorkingFolder", folder});
            break;
        case Working::LocalItself:
            local.append({"General Settings", "CurrentWorkingFolder", fx.localData()});
            break;
        }
        writeSettingsFile(fx.localData() + "VelmoraSettings", local);
        if (ownSettingsFile)
            writeSettingsFile(folder + "VelmoraSettings",
                              {{"General Settings", "UserName", QStringLiteral("working")}});
        return folder;
    }

private Q_SLOTS:
    void workingFolder_data()
    {
        QTest::addColumn<Working>("working");
        QTest::addColumn<bool>("ownSettingsFile");
        QTest::addColumn<bool>("moves");
        QTest::addColumn<QString>("userName");
        QTest::newRow("none set") << Working::NotSet << false << false << "local";
        QTest::newRow("with its settings")
            << Working::WithSettingsFolder << true << true << "working";
        QTest::newRow("settings folder, no file")
            << Working::WithSettingsFolder << false << true << "local";
        QTest::newRow("no settings folder")
            << Working::WithoutSettingsFolder << false << false << "local";
        QTest::newRow("missing") << Working::Missing << false << false << "local";
        QTest::newRow("the local folder") << Working::LocalItself << false << false << "local";
    }
    void workingFolder()
    {
        QFETCH(Working, working);
        QFETCH(bool, ownSettingsFile);
        QFETCH(bool, moves);
        QFETCH(QString, userName);
        AppFixture fx;
        const QString folder = prepare(fx, working, ownSettingsFile);
        AppState state;
        fx.init(state);

        const ProgramDataResult result = LoadProgramData(state, false);

        const QString expected = moves ? folder : fx.localData();
        QCOMPARE(result.folderChanged, moves);
        QCOMPARE(result.tableReloaded, moves);
        QCOMPARE(state.folders.DataFolder, expected);
        QCOMPARE(state.folders.SettingsFolder, expected + "VelmoraSettings/");
        QCOMPARE(state.folders.TempFolder, expected + "VelmoraSettings/Temp/");
        QCOMPARE(state.folders.VersionsFolder, expected + "VelmoraSettings/Versions/");
        QCOMPARE(state.folders.AppFolder, fx.appFolder());
        QCOMPARE(readSetting(*state.Settings, keys::UserName), userName);
        QVERIFY(fx.prompter.messages.isEmpty());
    }

    void firstStartHasDefaultsAndAnEmptyTable()
    {
        AppFixture fx;
        AppState state;
        fx.init(state);
        state.Settings->WriteString("General Settings", "UserName", "stale");

        const ProgramDataResult result = LoadProgramData(state, true);

        QVERIFY(result.tableReloaded);
        QVERIFY(!result.folderChanged);
        QVERIFY(state.Settings->isEmpty());
        QVERIFY(readSetting(*state.Settings, keys::StartWizard));
        QCOMPARE(state.cdsClipboardData.size(), 0);
        QCOMPARE(state.icons.count(), IconList::BuiltInCount);
    }

    void workingFolderBringsItsItems()
    {
        AppFixture fx;
        const QString folder = prepare(fx, Working::WithSettingsFolder, true);
        {
            AppState other; // the program that worked in that folder before
            other.folders.setDataFolder(folder);
            ItemRecord item;
            item.Caption = QStringLiteral("kept in the working folder");
            item.TheContent = item.Caption;
            other.cdsClipboardData.Append(item);
        }
        AppState state;
        fx.init(state);

        LoadProgramData(state, false);

        QCOMPARE(state.cdsClipboardData.size(), 1);
        QCOMPARE(state.cdsClipboardData.at(0).Caption,
                 QStringLiteral("kept in the working folder"));
    }
};

QTEST_MAIN(TestProgramData)
#include "testprogramdata.moc"
