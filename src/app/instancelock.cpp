#include "app/instancelock.h"

#include <QFileInfo>
#include <QLockFile>

namespace quorvo {

namespace {

QString canonicalFolder(const QString &folder)
{
    return QFileInfo(folder).canonicalFilePath();
}

} // namespace

InstanceLock::InstanceLock() = default;

InstanceLock::~InstanceLock() = default;

InstanceLock::InstanceLock(InstanceLock &&) noexcept = default;

InstanceLock &InstanceLock::operator=(InstanceLock &&) noexcept = default;

bool InstanceLock::acquire(const QString &settingsFolder, QString *error)
{
    auto lock = std::make_unique<QLockFile>(settingsFolder + QLatin1String(FileName));
    // A running program holds its lock however long it runs; only a lock whose process has
    // gone counts as stale.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        m_folder = canonicalFolder(settingsFolder);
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

bool InstanceLock::holds(const QString &settingsFolder) const
{
    return m_lock && !m_folder.isEmpty() && m_folder == canonicalFolder(settingsFolder);
}

bool FolderLocks::lockLocal(const QString &settingsFolder, QString *error)
{
    return m_local.acquire(settingsFolder, error);
}

bool FolderLocks::lock(const QString &settingsFolder, QString *error)
{
    // The same folder written another way, or through a link, is locked already: a second
    // lock of it would find this program's own.
    if (m_local.holds(settingsFolder))
        return true;
    for (const InstanceLock &held : m_dataFolders) {
        if (held.holds(settingsFolder))
            return true;
    }
    InstanceLock lock;
    if (!lock.acquire(settingsFolder, error))
        return false;
    m_dataFolders.push_back(std::move(lock));
    return true;
}

void FolderLocks::keepOnly(const QString &settingsFolder)
{
    std::erase_if(m_dataFolders,
                  [&](const InstanceLock &held) { return !held.holds(settingsFolder); });
}

} // namespace quorvo
