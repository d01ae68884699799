// The update commands of the main window and the settings dialog, against a vendor site of
// the test's own on loopback; the person's answers come from the scripted prompter.
#include "app/maincontroller.h"
#include "app/updatecommands.h"
#include "appfixture.h"
#include "core/settingkeys.h"
#include "filetree.h"
#include "ui/mainwindow/programmenu.h"
#include "ui/settings/fSettings.h"
#include "ui/settings/settingspages.h"
#include "updatetestserver.h"

#include <QAction>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>

using namespace quorvo;
using namespace quorvo::test;

class TestUpdateCommands : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_site;
    UpdateTestServer m_server;

    // Publishes `version` (none: the version file is missing) and an unsigned program.
    void publish(const QByteArray &version)
    {
        QVERIFY(m_server.publish(version, "unsigned program", 216, nullptr));
    }

    static QStringList appFiles(const AppFixture &fx)
    {
        return QDir(fx.appFolder()).entryList(QDir::Files);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.start(m_site.path()));
        qputenv("QUORVO_VENDOR_SITE", m_server.site().toUtf8());
        qputenv("QUORVO_UPDATE_PUBLIC_KEY", "");
    }

    void trayUpdate_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<bool>("download"); // the answer to the download question
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("messages");
        const QString question = "There is a newer version, download now?";
        QTest::newRow("up to date") << QByteArray("215") << false
                                    << "You are using the most up-to-date version" << QStringList();
        QTest::newRow("no version file")
            << QByteArray() << false << "You are using the most up-to-date version"
            << QStringList();
        QTest::newRow("newer, declined")
            << QByteArray("216") << false << QString() << QStringList{question};
        QTest::newRow("newer, unsigned download")
            << QByteArray("216") << true << QString()
            << QStringList{question, "The new version was refused: no key to check signatures "
                                     "is configured"};
    }

    // Whatever the answer and the download, the program keeps running and nothing
    // downloaded stays.
    void trayUpdate()
    {
        QFETCH(QByteArray, version);
        QFETCH(bool, download);
        QFETCH(QString, status);
        QFETCH(QStringList, messages);
        publish(version);
        AppFixture fx;
        MainController controller(fx.appFolder(), &fx.prompter);
        QVERIFY(controller.FormCreate());
        QAction *update = controller.frmMain().pmMain()->Update1();
        QVERIFY(update->isEnabled());
        fx.prompter.answers = {download ? MessageAnswer::Yes : MessageAnswer::No};
        update->trigger();
        QCOMPARE(fx.prompter.messages, messages);
        QCOMPARE(controller.frmMain().cxLabel1()->text(), status);
        QVERIFY(!controller.state().fCloseForUpdate);
        QCOMPARE(appFiles(fx), QStringList());
    }

    // The start-up check runs once, and only when the setting asks for it.
    void startupCheck_data()
    {
        QTest::addColumn<bool>("checkAtStartup");
        QTest::addColumn<int>("questions");
        QTest::newRow("on") << true << 1;
        QTest::newRow("off") << false << 0;
    }

    void startupCheck()
    {
        QFETCH(bool, checkAtStartup);
        QFETCH(int, questions);
        publish("216");
        AppFixture fx;
        MainController controller(fx.appFolder(), &fx.prompter);
        QVERIFY(controller.FormCreate());
        writeSetting(*controller.state().Settings, keys::CheckVersionStartup, checkAtStartup);
        QVERIFY(!controller.state().VersionChecked);
        controller.updates()->FormActivate();
        controller.updates()->FormActivate();
        QCOMPARE(fx.prompter.messages.size(), questions);
        QVERIFY(controller.state().VersionChecked);
        QVERIFY(controller.frmMain().cxLabel1()->text().isEmpty());
    }

    // The download shows its progress; Cancel stops it, says nothing and keeps nothing.
    void downloadCancelled()
    {
        QTemporaryDir keyFolder;
        SigningKey key;
        QVERIFY(key.make(keyFolder.filePath(QStringLiteral("key.pem")), QStringLiteral("ed25519")));
        QVERIFY(m_server.publish("216", QByteArray(1024 * 1024, 'q'), 216, &key));
        writeFile(m_site.filePath(QStringLiteral("32/quorvo.slow")), {});
        qputenv("QUORVO_UPDATE_PUBLIC_KEY", key.publicKey());
        AppFixture fx;
        MainController controller(fx.appFolder(), &fx.prompter);
        QVERIFY(controller.FormCreate());
        bool cancelled = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&cancelled, &controller] {
            auto *progress = controller.frmMain().findChild<QProgressDialog *>();
            if (progress && progress->isVisible() && !cancelled) {
                cancelled = true;
                progress->findChild<QPushButton *>()->click();
            }
        });
        poll.start(50);
        fx.prompter.answers = {MessageAnswer::Yes};
        controller.frmMain().pmMain()->Update1()->trigger();
        QFile::remove(m_site.filePath(QStringLiteral("32/quorvo.slow")));
        qputenv("QUORVO_UPDATE_PUBLIC_KEY", "");
        QVERIFY(cancelled);
        QCOMPARE(fx.prompter.messages, QStringList{"There is a newer version, download now?"});
        QVERIFY(!controller.state().fCloseForUpdate);
        QCOMPARE(appFiles(fx), QStringList());
    }

    void settingsCheckVersionButton()
    {
        publish("215");
        AppFixture fx;
        MainController controller(fx.appFolder(), &fx.prompter);
        QVERIFY(controller.FormCreate());
        TfrmSettings *dialog = controller.Settings1Click();
        SettingsControls &ui = dialog->controls();
        QVERIFY(ui.btnCheckVersion->isEnabled());
        ui.btnCheckVersion->click();
        QCOMPARE(fx.prompter.messages, QStringList{"You are using the most up-to-date version"});
        QVERIFY(ui.btnCheckVersion->isEnabled());
        QVERIFY(ui.lblPleaseWait->isHidden());
        QVERIFY(dialog->isVisible());
        dialog->reject();
    }
};

QTEST_MAIN(TestUpdateCommands)
#include "testupdatecommands.moc"
