#include "app/startup.h"
#include "appfixture.h"
#include "core/folders.h"
#include "repository/itemtraces.h"

using namespace quorvo;
using namespace quorvo::test;

class TestStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void updaterProcess_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("updater");
        QTest::newRow("updater") << "/opt/quorvo/zelup" << true;
        QTest::newRow("any letter case") << "/opt/quorvo/Zelup" << true;
        QTest::newRow("the program") << "/opt/quorvo/quorvo" << false;
        QTest::newRow("other extension") << "/opt/quorvo/zelup.sh" << false;
        QTest::newRow("folder name only") << "/opt/zelup/quorvo" << false;
    }
    void updaterProcess()
    {
        QFETCH(QString, path);
        QFETCH(bool, updater);
        QCOMPARE(IsUpdaterProcess(path), updater);
    }

    void firstStartCreatesTheFolderTree()
    {
        AppFixture fx;
        const Folders folders = Folders::startup(fx.appFolder());
        QCOMPARE(folders.DataFolder, fx.localData());
        QVERIFY(!QFileInfo::exists(fx.localData()));

        QVERIFY(CreateDataFolders(folders));
        for (const char *sub : {"VelmoraSettings", "VelmoraSettings/Temp",
                                "VelmoraSettings/Versions", "VelmoraSettings/unziptoclip"})
            QVERIFY2(QFileInfo(fx.localData() + QLatin1String(sub)).isDir(), sub);
        // A second start finds everything in place.
        QVERIFY(CreateDataFolders(folders));
    }

    void dataFolderThatCannotBeCreated()
    {
        AppFixture fx;
        touch(fx.dir.filePath(QStringLiteral("blocker")));
        Folders folders;
        folders.setDataFolder(fx.dir.filePath(QStringLiteral("blocker/quorvo")));
        QVERIFY(!CreateDataFolders(folders));
        QCOMPARE(
            DataFolderErrorText(),
            QStringLiteral("Error creating data folder, please run Quorvo \"as administrator\""));
    }

    void leftoversOfAnEarlierRunAreRemoved()
    {
        AppFixture fx;
        const Folders folders = Folders::startup(fx.appFolder());
        QVERIFY(CreateDataFolders(folders));
        const QStringList gone{folders.SettingsFolder + "playable.html",
                               folders.SettingsFolder + "hItem.html",
                               folders.SettingsFolder + "hItem1.html", fx.appFolder() + "zelup",
                               fx.appFolder() + "newversion"};
        const QStringList kept{folders.SettingsFolder + "hItem2.html",
                               folders.SettingsFolder + "VelmoraSettings.stm",
                               fx.appFolder() + "zelup.txt", fx.appFolder() + "quorvo"};
        for (const QString &path : gone + kept)
            touch(path);

        DeletePreviewWorkFiles(folders);
        DeleteUpdateLeftovers(fx.appFolder(), std::chrono::milliseconds(0));

        for (const QString &path : gone)
            QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
        for (const QString &path : kept)
            QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "teststartup.moc"
