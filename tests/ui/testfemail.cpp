// The e-mail composer: when it may send, what it refuses before sending, and a sending to a
// real SMTP server on loopback with the busy state, Cancel and the fields kept.
#include "core/settingkeys.h"
#include "scriptedprompter.h"
#include "smtptestserver.h"
#include "ui/email/fEmail.h"
#include "uifixture.h"
#include "waituntil.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace quorvo;
using Status = SendResult::Status;

class TestFEmail : public QObject
{
    Q_OBJECT

private:
    test::SmtpTestServer m_server;

    struct Composer
    {
        test::UiFixture fixture{QStringLiteral("English")};
        test::ScriptedPrompter prompter;
        QString status;
        int settingsOpened = 0;
        std::unique_ptr<TfrmEmail> frm;

        Composer(bool configured, std::function<void(SettingsStore &)> settingsDialog = {})
        {
            fixture.ctx.prompter = &prompter;
            if (configured) {
                writeSetting(*fixture.ctx.Settings, keys::Email, QStringLiteral("me@example.test"));
                writeSetting(*fixture.ctx.Settings, keys::Server, QStringLiteral("127.0.0.1"));
            }
            TfrmEmail::Hooks hooks;
            hooks.showStatus = [this](const QString &text) { status = text; };
            hooks.openMailSettings = [this, settingsDialog] {
                ++settingsOpened;
                if (settingsDialog)
                    settingsDialog(*fixture.ctx.Settings);
            };
            frm = std::make_unique<TfrmEmail>(fixture.ctx, QStringLiteral("you@example.test"),
                                              configured, hooks);
            frm->setAttribute(Qt::WA_DeleteOnClose, false);
            frm->show();
        }
        void fill(const QString &to, const QString &subject, const QString &text)
        {
            frm->txtTo()->setText(to);
            frm->txtSubject()->setText(subject);
            frm->mMessage()->setPlainText(text);
        }
        void usePort(int port) { writeSetting(*fixture.ctx.Settings, keys::Port, port); }
    };

private slots:
    void initTestCase() { QVERIFY(m_server.start()); }

    void sendNeedsMailSettings()
    {
        Composer unset(false);
        QCOMPARE(unset.frm->txtTo()->text(), QStringLiteral("you@example.test"));
        QCOMPARE(unset.frm->txtFrom()->text(), QStringLiteral("Sent By Quorvo <>"));
        QVERIFY(!unset.frm->btnSend()->isEnabled());
        QVERIFY(unset.frm->lblNoEmail()->isVisible());
        QCOMPARE(unset.frm->lblNoEmail()->text(), QStringLiteral("Email settings are missing"));

        Composer set(true);
        QCOMPARE(set.frm->txtFrom()->text(), QStringLiteral("Sent By Quorvo <me@example.test>"));
        QVERIFY(set.frm->btnSend()->isEnabled());
        QVERIFY(!set.frm->lblNoEmail()->isVisible());
    }

    // The link opens the settings; what they hold when they close decides.
    void settingsLinkRechecks()
    {
        Composer c(false, [](SettingsStore &s) {
            writeSetting(s, keys::Email, QStringLiteral("new@example.test"));
            writeSetting(s, keys::Server, QStringLiteral("mail.example.test"));
        });
        QTest::mouseClick(c.frm->lblNoEmail(), Qt::LeftButton);
        QCOMPARE(c.settingsOpened, 1);
        QVERIFY(c.frm->btnSend()->isEnabled());
        QVERIFY(!c.frm->lblNoEmail()->isVisible());
        QCOMPARE(c.frm->txtFrom()->text(), QStringLiteral("Sent By Quorvo <new@example.test>"));
    }

    void refusedBeforeSending_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("toAfter");
        QTest::newRow("no subject") << "you@example.test" << " " << "Please fill all relevant fields before sending"
                                    << "you@example.test";
        QTest::newRow("name before address") << "Anna <a@example.test>" << "s" << "Invalid recipients"
                                             << "Anna <a@example.test>";
        QTest::newRow("trailing semicolon") << "a@example.test;" << "s" << "Invalid recipients"
                                            << "a@example.test,";
    }
    void refusedBeforeSending()
    {
        QFETCH(QString, to);
        QFETCH(QString, subject);
        QFETCH(QString, status);
        QFETCH(QString, toAfter);
        Composer c(true);
        c.usePort(m_server.port("plain"));
        const qsizetype triedBefore = m_server.triedRecipients().size();
        c.fill(to, subject, QStringLiteral("text"));
        c.frm->btnSendClick();
        QCOMPARE(c.status, status);
        QVERIFY(!c.frm->sending());
        QCOMPARE(c.frm->txtTo()->text(), toAfter);
        QCOMPARE(m_server.triedRecipients().size(), triedBefore);
    }

    // Busy while it sends, and afterwards the fields hold what was typed.
    void sendsAndKeepsTheFields()
    {
        Composer c(true);
        c.usePort(m_server.port("plain"));
        const int before = m_server.received();
        c.fill(QStringLiteral("one@example.test; two@example.test"), QStringLiteral("Grüße"),
               QStringLiteral("Hallo"));
        QSignalSpy done(c.frm.get(), &TfrmEmail::sendFinished);
        c.frm->btnSendClick();
        QVERIFY(c.frm->btnCancel()->isVisible());
        QVERIFY(!c.frm->btnSend()->isEnabled());
        QVERIFY(!c.frm->mMessage()->isEnabled());
        QVERIFY(done.wait(20000));
        QCOMPARE(c.status, QStringLiteral("Email was sent successfully"));
        QVERIFY(!c.frm->btnCancel()->isVisible());
        QVERIFY(c.frm->btnSend()->isEnabled());
        QCOMPARE(c.frm->txtTo()->text(), QStringLiteral("one@example.test, two@example.test"));
        QCOMPARE(c.frm->txtSubject()->text(), QStringLiteral("Grüße"));
        QCOMPARE(c.frm->mMessage()->toPlainText(), QStringLiteral("Hallo"));
        QCOMPARE(m_server.received(), before + 1);
        QCOMPARE(m_server.message(before + 1).value("rcpt_tos").toVariant().toStringList(),
                 QStringList({"one@example.test", "two@example.test"}));
    }

    void refusalIsShownInAMessageBox()
    {
        Composer c(true);
        c.usePort(m_server.port("plain"));
        c.fill(QStringLiteral("refused@example.test"), QStringLiteral("s"), QStringLiteral("t"));
        QSignalSpy done(c.frm.get(), &TfrmEmail::sendFinished);
        c.frm->btnSendClick();
        QVERIFY(done.wait(20000));
        QCOMPARE(c.prompter.messages.size(), 1);
        QVERIFY2(c.prompter.messages.first().startsWith(
                     "Error: The mail server refused the recipient <refused@example.test>: 550"),
                 qPrintable(c.prompter.messages.first()));
        QCOMPARE(c.frm->txtTo()->text(), QStringLiteral("refused@example.test"));
    }

    void cancelLeavesTheComposerReady()
    {
        Composer c(true);
        c.usePort(m_server.port("silent"));
        c.fill(QStringLiteral("one@example.test"), QStringLiteral("s"), QStringLiteral("t"));
        QSignalSpy done(c.frm.get(), &TfrmEmail::sendFinished);
        c.frm->btnSendClick();
        QVERIFY(c.frm->sending());
        QTest::mouseClick(c.frm->btnCancel(), Qt::LeftButton);
        QVERIFY(done.wait(20000));
        QCOMPARE(done.first().first().value<SendResult>().status, Status::Cancelled);
        QCOMPARE(c.status, QStringLiteral("Sending was cancelled"));
        QVERIFY(c.frm->btnSend()->isEnabled());
        QVERIFY(c.frm->mMessage()->isEnabled());
    }
};

QTEST_MAIN(TestFEmail)
#include "testfemail.moc"
