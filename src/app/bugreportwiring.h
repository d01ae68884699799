#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

namespace quorvo {

struct AppState;

// What the user sees of an unexpected error: a question whether to help, then the report
// in its window, opened from a timer outside the error's handling. A report that a crash
// left in the settings folder is offered the same way at the next start.
class BugReportWiring final : public QObject
{
    Q_OBJECT

public:
    explicit BugReportWiring(AppState &state, QObject *parent = nullptr);

    void ReportUnexpectedError(const QString &report);
    // The report an earlier run's crash left in settingsFolder (the local one: crashes write
    // there, whatever working folder the program follows), offered once.
    void OfferSavedReport(const QString &settingsFolder);

    const QString &bugText() const { return FBugText; }
    bool reportPending() const { return Timer1.isActive(); }

private:
    void Timer1Timer();

    AppState &m_state;
    QString FBugText;
    QTimer Timer1;
};

} // namespace quorvo
