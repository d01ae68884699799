#include "online/selfupdate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace quorvo {

namespace {

// Attempts before the updater gives up, and the extra pause before the last one.
constexpr int MaxRetries = 4;
constexpr int PauseBeforeLastMs = 1000;

} // namespace

bool IsUpdaterProcess(const QString &executablePath)
{
    return QFileInfo(executablePath).fileName().toLower() == QLatin1String(UpdaterFileName);
}

UpdaterRun::UpdaterRun(const QString &appFolder, const QString &lockPath, int intervalMs)
    : m_folder(appFolder), m_lockPath(lockPath), m_interval(intervalMs)
{
    Timer2.setSingleShot(true);
    connect(&Timer2, &QTimer::timeout, this, &UpdaterRun::Timer2Timer);
}

void UpdaterRun::start()
{
    Timer2.start(m_interval);
}

bool UpdaterRun::oldProgramRunning() const
{
    // A lock whose holder has ended is stale and taken over; only a live holder refuses.
    QLockFile lock(m_lockPath);
    if (!lock.tryLock(0))
        return lock.error() == QLockFile::LockFailedError;
    lock.unlock();
    return false;
}

QString UpdaterRun::replace()
{
    const QDir dir(m_folder);
    const QByteArray from =
        QFile::encodeName(dir.filePath(QString::fromLatin1(NewVersionFileName)));
    const QByteArray to = QFile::encodeName(dir.filePath(QString::fromLatin1(ProgramFileName)));
    // rename(2) swaps the name over in one step: at no moment is there no program.
    if (std::rename(from.constData(), to.constData()) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    return {};
}

void UpdaterRun::Timer2Timer()
{
    Timer2.stop();
    QString problem = oldProgramRunning() ? QStringLiteral("Quorvo is still running") : replace();
    if (!problem.isEmpty()) {
        ++UpdateRetries;
        if (UpdateRetries >= MaxRetries) {
            Q_EMIT finished(false, problem);
            return;
        }
        Timer2.start(UpdateRetries == MaxRetries - 1 ? m_interval + PauseBeforeLastMs : m_interval);
        return;
    }
    const QString program = QDir(m_folder).filePath(QString::fromLatin1(ProgramFileName));
    if (!QProcess::startDetached(program, {}, m_folder)) {
        Q_EMIT finished(true, QStringLiteral("the new version could not be started"));
        return;
    }
    Q_EMIT finished(true, {});
}

} // namespace quorvo
