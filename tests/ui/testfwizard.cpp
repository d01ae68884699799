// The welcome wizard's pages: greeting and name, the two sources, the search hand-off, the
// feedback's Send rule and its sending to the support address through a real SMTP server.
#include "buildconfig.h"
#include "core/settingkeys.h"
#include "scriptedprompter.h"
#include "smtptestserver.h"
#include "ui/wizard/fWizard.h"
#include "uifixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace quorvo;

class TestFWizard : public QObject
{
    Q_OBJECT

private:
    test::SmtpTestServer m_server;

    struct Wizard
    {
        test::UiFixture fixture{QStringLiteral("English")};
        test::ScriptedPrompter prompter;
        QStringList searches;
        int mailSettingsOpened = 0;
        std::optional<std::pair<bool, bool>> sourcesAnswer;
        QPointer<TfrmWizard> frm;

        Wizard() { fixture.ctx.prompter = &prompter; }
        ~Wizard() { delete frm.data(); }
        TfrmWizard *open(int items = 7)
        {
            TfrmWizard::Hooks hooks;
            hooks.search = [this](const QString &text) { searches << text; };
            hooks.openSourcesSettings = [this] { return sourcesAnswer; };
            hooks.openMailSettings = [this] { ++mailSettingsOpened; };
            delete frm.data();
            frm = new TfrmWizard(fixture.ctx, items, hooks);
            frm->show();
            frm->FormShow();
            return frm;
        }
        SettingsStore &settings() { return *fixture.ctx.Settings; }
    };

private slots:
    void initTestCase() { QVERIFY(m_server.start()); }

    void firstStartAsksForTheName()
    {
        Wizard w;
        TfrmWizard *frm = w.open(7);
        QVERIFY(frm->txtYourName()->isVisible());
        QCOMPARE(frm->focusWidget(), frm->txtYourName());
        QCOMPARE(frm->cxLabel1()->text(), QStringLiteral("Hi"));
        QVERIFY(frm->cbClipboard()->isChecked());
        QVERIFY(!frm->cbShell()->isChecked());
        QCOMPARE(frm->cxLabel4()->text(), QStringLiteral("Items in the repository: 7"));
        QVERIFY(!frm->btnSend()->isEnabled());
    }

    void nameIsStored_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byLeaving");
        QTest::addColumn<QString>("stored");
        QTest::newRow("Enter") << "Anna Maria" << false << "Anna Maria";
        QTest::newRow("leaving the field") << "Jo" << true << "Jo";
        QTest::newRow("blank is not a name") << "   " << false << "";
    }
    void nameIsStored()
    {
        QFETCH(QString, typed);
        QFETCH(bool, byLeaving);
        QFETCH(QString, stored);
        Wizard w;
        TfrmWizard *frm = w.open();
        QTest::keyClicks(frm->txtYourName(), typed);
        if (byLeaving) {
            QFocusEvent out(QEvent::FocusOut);
            QApplication::sendEvent(frm->txtYourName(), &out);
        } else {
            QTest::keyClick(frm->txtYourName(), Qt::Key_Return);
        }
        QCOMPARE(readSetting(w.settings(), keys::UserName), stored);
        QCOMPARE(frm->txtYourName()->isVisible(), stored.isEmpty());
        if (stored.isEmpty())
            return;
        QCOMPARE(frm->cxLabel1()->text(), QStringLiteral("Hi ") + stored);
        // The next wizard greets at once and starts in the search box.
        frm = w.open();
        QVERIFY(!frm->txtYourName()->isVisible());
        QCOMPARE(frm->cxLabel1()->text(), QStringLiteral("Hi ") + stored);
        QCOMPARE(frm->focusWidget(), frm->txtSearchItem());
    }

    void sourcesGoToTheSettings()
    {
        Wizard w;
        TfrmWizard *frm = w.open();
        QTest::mouseClick(frm->cbShell(), Qt::LeftButton);
        QVERIFY(readSetting(w.settings(), keys::ShellAsSource));
        // "More options" ended with OK and the clipboard box cleared there.
        w.sourcesAnswer = std::pair{false, true};
        frm->btnMoreOptionsClick();
        QVERIFY(!frm->cbClipboard()->isChecked());
        QVERIFY(!readSetting(w.settings(), keys::ClipboardAsSource));
        QVERIFY(readSetting(w.settings(), keys::ShellAsSource));
    }

    void searchHandsOverAndCloses()
    {
        Wizard w;
        TfrmWizard *frm = w.open();
        QTest::keyClick(frm->txtSearchItem(), Qt::Key_Return);
        QVERIFY(w.searches.isEmpty());
        QVERIFY(frm->isVisible());
        QTest::keyClicks(frm->txtSearchItem(), QStringLiteral("invoice"));
        QTest::keyClick(frm->txtSearchItem(), Qt::Key_Return);
        QCOMPARE(w.searches, QStringList("invoice"));
        QTRY_VERIFY(w.frm.isNull());
    }

    void sendFollowsTheFeedbackText()
    {
        Wizard w;
        TfrmWizard *frm = w.open();
        QTest::keyClick(frm->mFeedback(), Qt::Key_A);
        QVERIFY(frm->btnSend()->isEnabled());
        QTest::keyClick(frm->mFeedback(), Qt::Key_Backspace);
        QVERIFY(!frm->btnSend()->isEnabled());
    }

    void feedbackWithoutMailSettingsSendsNothing()
    {
        Wizard w;
        TfrmWizard *frm = w.open();
        QTest::keyClicks(frm->mFeedback(), QStringLiteral("Nice"));
        const int before = m_server.received();
        QSignalSpy done(frm, &TfrmWizard::feedbackFinished);
        // The reason is given before the settings open, not after.
        int openedWhileTold = -1;
        w.prompter.whileAsking = [&] { openedWhileTold = w.mailSettingsOpened; };
        QTest::mouseClick(frm->btnSend(), Qt::LeftButton);
        QCOMPARE(w.prompter.messages.size(), 1);
        QVERIFY(w.prompter.messages[0].startsWith("Set up your mail account first: "));
        QCOMPARE(openedWhileTold, 0);
        QCOMPARE(w.mailSettingsOpened, 1);
        QVERIFY(!frm->btnSend()->isEnabled());
        QCOMPARE(frm->mFeedback()->toPlainText(), QStringLiteral("Nice"));
        QVERIFY(!done.wait(300));
        QCOMPARE(m_server.received(), before);
    }

    // "Show this at start" is the start-up setting, kept at once; "Done" closes the wizard.
    void showAtStartAndDone_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::newRow("shown at start, unticked") << true;
        QTest::newRow("not shown at start, ticked") << false;
    }
    void showAtStartAndDone()
    {
        QFETCH(bool, stored);
        Wizard w;
        writeSetting(w.settings(), keys::StartWizard, stored);
        TfrmWizard *frm = w.open();
        QCOMPARE(frm->cbShowAtStart()->isChecked(), stored);
        frm->cbShowAtStart()->click();
        QCOMPARE(readSetting(w.settings(), keys::StartWizard), !stored);

        QSignalSpy closed(frm, &TfrmWizard::closed);
        QTest::mouseClick(frm->btnDone(), Qt::LeftButton);
        QCOMPARE(closed.count(), 1);
        QTRY_VERIFY(!w.frm);
    }

    // Tab leaves every field, the feedback box included, and goes on to the next control.
    void tabLeavesEveryField()
    {
        Wizard w;
        TfrmWizard *frm = w.open();
        QTest::keyClicks(frm->mFeedback(), QStringLiteral("Nice"));
        const QList<QWidget *> fields{frm->txtYourName(), frm->txtSearchItem(), frm->mFeedback()};
        for (QWidget *field : fields) {
            field->setFocus(Qt::TabFocusReason);
            QCOMPARE(frm->focusWidget(), field);
            QWidget *next = field->nextInFocusChain();
            while (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisible() ||
                   !next->isEnabled())
                next = next->nextInFocusChain();
            QTest::keyClick(field, Qt::Key_Tab);
            QCOMPARE(frm->focusWidget(), next);
        }
        // The Tab went to the next control, not into the text.
        QCOMPARE(frm->mFeedback()->toPlainText(), QStringLiteral("Nice"));
    }

    void feedbackGoesToTheSupportAddress()
    {
        Wizard w;
        writeSetting(w.settings(), keys::Email, QStringLiteral("me@example.test"));
        writeSetting(w.settings(), keys::Server, QStringLiteral("127.0.0.1"));
        writeSetting(w.settings(), keys::Port, m_server.port("plain"));
        TfrmWizard *frm = w.open();
        QTest::keyClicks(frm->mFeedback(), QStringLiteral("Works well"));
        const int before = m_server.received();
        QSignalSpy done(frm, &TfrmWizard::feedbackFinished);
        QTest::mouseClick(frm->btnSend(), Qt::LeftButton);
        QVERIFY(done.wait(20000));
        QCOMPARE(w.mailSettingsOpened, 0);
        QCOMPARE(m_server.received(), before + 1);
        const QJsonObject got = m_server.message(before + 1);
        QCOMPARE(got.value("rcpt_tos").toVariant().toStringList(),
                 QStringList(QStringLiteral(QUORVO_SUPPORT_ADDRESS)));
        QCOMPARE(test::SmtpTestServer::headers(got, "Subject"),
                 QStringList(QStringLiteral("Feedback from Quorvo")));
        QCOMPARE(test::SmtpTestServer::partData(got, 0), QByteArray("\xEF\xBB\xBFWorks well\r\n"));
        QVERIFY(frm->mFeedback()->toPlainText().isEmpty());
        QVERIFY(!frm->btnSend()->isEnabled());
    }
};

QTEST_MAIN(TestFWizard)
#include "testfwizard.moc"
