#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

namespace quorvo {

// The program's own file name, the name under which a copy of a new version runs as the
// updater, and the downloaded new version before the updater has put it in place.
inline constexpr const char *ProgramFileName = "quorvo";
inline constexpr const char *UpdaterFileName = "zelup";
inline constexpr const char *NewVersionFileName = "newversion";

// Is this process the updater copy (its executable's file name, lower-cased, is "zelup")?
bool IsUpdaterProcess(const QString &executablePath);

// The updater: waits for the old program to end, puts "newversion" in the place of
// "quorvo" in one rename (so a program is always there to start) and starts it. The old
// program counts as running while it holds its instance lock (`lockPath`).
class UpdaterRun final : public QObject
{
    Q_OBJECT

public:
    UpdaterRun(const QString &appFolder, const QString &lockPath, int intervalMs = 500);

    // Enables Timer2; the first attempt comes after one interval.
    void start();
    int UpdateRetries = 0;

Q_SIGNALS:
    // The updater's work is over: replaced and started, or given up with the reason
    // (the old program stays in place).
    void finished(bool replaced, const QString &message);

private:
    void Timer2Timer();
    bool oldProgramRunning() const;
    QString replace();

    QString m_folder;
    QString m_lockPath;
    int m_interval;
    QTimer Timer2;
};

} // namespace quorvo
