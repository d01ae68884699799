#include "app/instancelock.h"

#include <QLockFile>

namespace quorvo {

InstanceLock::InstanceLock() = default;

InstanceLock::~InstanceLock() = default;

bool InstanceLock::acquire(const QString &settingsFolder, QString *error)
{
    auto lock = std::make_unique<QLockFile>(settingsFolder + QLatin1String(FileName));
    // A running program holds its lock however long it runs; only a lock whose process has
    // gone counts as stale.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        return true;
    }
    if (error) {
        qint64 pid = 0;
        QString host;
        QString application;
        if (lock->error() == QLockFile::LockFailedError &&
            lock->getLockInfo(&pid, &host, &application))
            *error = QStringLiteral("process %1 on %2").arg(pid).arg(host);
        else
            *error = QStringLiteral("the lock file cannot be written");
    }
    return false;
}

} // namespace quorvo
