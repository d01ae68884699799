#include "app/bugreportwiring.h"
#include "appfixture.h"
#include "online/crashreport.h"
#include "ui/bugreport/fBugReport.h"

#include <QApplication>
#include <QPlainTextEdit>

using namespace quorvo;
using namespace quorvo::test;

class TestBugReportWiring : public QObject
{
    Q_OBJECT

private:
    // Closes the report window once it is open; what it showed.
    static QString closeReportWindowWhenShown()
    {
        auto shown = std::make_shared<QString>();
        QTimer *poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, poll, [poll, shown] {
            if (auto *w = qobject_cast<TfrmBugReport *>(QApplication::activeModalWidget())) {
                *shown = w->mReport()->toPlainText();
                w->close();
                poll->deleteLater();
            }
        });
        poll->start(20);
        QTest::qWait(600);
        return *shown;
    }

private Q_SLOTS:
    void declinedReportLeavesNoTrace()
    {
        AppFixture fx;
        AppState state;
        fx.init(state);
        BugReportWiring wiring(state);
        fx.prompter.answers = {MessageAnswer::No};
        wiring.ReportUnexpectedError(QStringLiteral("Error: boom"));
        QCOMPARE(fx.prompter.messages,
                 QStringList{"Oops, an error occured. Do you want to help us improve Quorvo?"});
        QVERIFY(wiring.bugText().isEmpty());
        QVERIFY(!wiring.reportPending());
    }

    // Yes: the window opens from the timer, shows the latest report, and the text is
    // cleared after it closes.
    void acceptedReportOpensWindowFromTimer()
    {
        AppFixture fx;
        AppState state;
        fx.init(state);
        BugReportWiring wiring(state);
        fx.prompter.answers = {MessageAnswer::Yes, MessageAnswer::Yes};
        wiring.ReportUnexpectedError(QStringLiteral("Error: first"));
        wiring.ReportUnexpectedError(QStringLiteral("Error: second"));
        QVERIFY(wiring.reportPending());
        QCOMPARE(closeReportWindowWhenShown(), QStringLiteral("Error: second"));
        QVERIFY(wiring.bugText().isEmpty());
    }

    // A crash's saved report is offered at the next start, and only then.
    void savedReportOfferedOnce()
    {
        AppFixture fx;
        AppState state;
        fx.init(state);
        QVERIFY(QDir().mkpath(state.folders.SettingsFolder));
        touch(state.folders.SettingsFolder + QString::fromLatin1(SavedCrashReportName));
        BugReportWiring wiring(state);
        fx.prompter.answers = {MessageAnswer::No};
        wiring.OfferSavedReport(state.folders.SettingsFolder);
        wiring.OfferSavedReport(state.folders.SettingsFolder);
        QCOMPARE(fx.prompter.messages.size(), 1);
        QVERIFY(!QFileInfo::exists(state.folders.SettingsFolder +
                                   QString::fromLatin1(SavedCrashReportName)));
    }
};

QTEST_MAIN(TestBugReportWiring)
#include "testbugreportwiring.moc"
