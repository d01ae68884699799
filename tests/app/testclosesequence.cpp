#include "app/closesequence.h"
#include "appfixture.h"
#include "core/settingkeys.h"
#include "core/settingsfile.h"
#include "ui/mainwindow/fMain.h"
#include "ui/mainwindow/trayicon.h"

#include <QSystemTrayIcon>

using namespace quorvo;
using namespace quorvo::test;

class TestCloseSequence : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void closeQuery_data()
    {
        QTest::addColumn<bool>("confirmExit");
        QTest::addColumn<bool>("closeForUpdate");
        QTest::addColumn<int>("answer"); // MessageAnswer given when asked
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("closes");
        QTest::newRow("no confirmation")
            << false << false << int(MessageAnswer::No) << false << true;
        QTest::newRow("confirmed with Yes")
            << true << false << int(MessageAnswer::Yes) << true << true;
        QTest::newRow("refused with No")
            << true << false << int(MessageAnswer::No) << true << false;
        QTest::newRow("update or session end")
            << true << true << int(MessageAnswer::No) << false << true;
    }
    void closeQuery()
    {
        QFETCH(bool, confirmExit);
        QFETCH(bool, closeForUpdate);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, closes);
        AppFixture fx;
        AppState state;
        fx.init(state);
        writeSetting(*state.Settings, keys::ConfirmExit, confirmExit);
        state.fCloseForUpdate = closeForUpdate;
        fx.prompter.answers.push_back(MessageAnswer(answer));

        QCOMPARE(FormCloseQuery(state), closes);
        QCOMPARE(fx.prompter.messages,
                 asked ? QStringList{QStringLiteral("Are you sure you want to exit?")}
                       : QStringList{});
    }

    void closeStoresPositionAndSettings()
    {
        AppFixture fx;
        AppState state;
        fx.init(state);
        QVERIFY(QDir().mkpath(state.folders.SettingsFolder));
        writeSetting(*state.Settings, keys::UserName, QStringLiteral("Ada"));
        TfrmMain frm;
        frm.resize(900, 600);
        frm.move(120, 80);
        frm.pnid()->show();

        FormClose(state, frm);

        QVERIFY(!state.Settings); // released: nothing may write settings after the close
        QVERIFY(!frm.pnid()->icon()->isVisible());
        SettingsStore saved;
        QVERIFY(LoadSettings(state.folders.SettingsFolder + "VelmoraSettings.stm", saved));
        QCOMPARE(readSetting(saved, keys::UserName), QStringLiteral("Ada"));
        QCOMPARE(readSetting(saved, keys::Left), 120);
        QCOMPARE(readSetting(saved, keys::Top), 80);
        QCOMPARE(readSetting(saved, keys::Width), 900);
        QCOMPARE(readSetting(saved, keys::Height), 600);
        QCOMPARE(readSetting(saved, keys::Maximized), false);
        QVERIFY(fx.prompter.messages.isEmpty());
    }

    void failedSaveIsReportedAndTheCloseGoesOn()
    {
        AppFixture fx;
        AppState state;
        fx.init(state); // SettingsFolder does not exist: the save must fail
        TfrmMain frm;

        FormClose(state, frm);

        QVERIFY(!state.Settings);
        QCOMPARE(fx.prompter.messages.size(), 1);
        QVERIFY(fx.prompter.messages[0].startsWith(
            "Failed. Try running Quorvo \"as administrator\"\r\n"));
    }
};

QTEST_MAIN(TestCloseSequence)
#include "testclosesequence.moc"
