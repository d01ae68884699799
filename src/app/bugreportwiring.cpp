#include "app/bugreportwiring.h"

#include "core/translation.h"
#include "online/crashreport.h"
#include "repository/appstate.h"
#include "ui/bugreport/fBugReport.h"

#include <QPlainTextEdit>

namespace quorvo {

BugReportWiring::BugReportWiring(AppState &state, QObject *parent) : QObject(parent), m_state(state)
{
    Timer1.setSingleShot(true);
    Timer1.setInterval(200);
    connect(&Timer1, &QTimer::timeout, this, &BugReportWiring::Timer1Timer);
}

void BugReportWiring::ReportUnexpectedError(const QString &report)
{
    const QString question =
        Translate(m_state,
                  QStringLiteral("Oops, an error occured. Do you want to help us improve Quorvo")) +
        QLatin1Char('?');
    if (m_state.prompter->messageBox(question, MessageButtons::YesNo, MessageKind::Question) ==
        MessageAnswer::No)
        return;
    FBugText = report;
    Timer1.start();
}

void BugReportWiring::OfferSavedReport(const QString &settingsFolder)
{
    const QString report = TakeSavedCrashReport(settingsFolder);
    if (!report.isEmpty())
        ReportUnexpectedError(report);
}

void BugReportWiring::Timer1Timer()
{
    Timer1.stop();
    {
        TfrmBugReport window(m_state);
        window.mReport()->setPlainText(FBugText);
        window.exec();
    }
    FBugText.clear();
}

} // namespace quorvo
