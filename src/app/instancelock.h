#pragma once

#include <QString>
#include <memory>
#include <vector>

class QLockFile;

namespace quorvo {

// Holds a data folder for one running program. Two programs over the same folder would
// both capture every copy, hand out the same `ID`s and write the same journal over each
// other. A lock left by a program that has ended is taken over.
class InstanceLock final
{
public:
    InstanceLock();
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;
    InstanceLock(InstanceLock &&) noexcept;
    InstanceLock &operator=(InstanceLock &&) noexcept;

    // Takes the lock in settingsFolder; false when another running program holds it (or
    // the lock cannot be written), with the reason in *error.
    bool acquire(const QString &settingsFolder, QString *error);
    // Whether the lock held is the one of settingsFolder, however the path is written.
    bool holds(const QString &settingsFolder) const;

    static constexpr char FileName[] = "quorvo.lock";

private:
    std::unique_ptr<QLockFile> m_lock;
    QString m_folder; // canonical
};

// The locks of one running program: the local settings folder's for as long as it runs
// (the updater and later starts of the session look there), and the settings folder's of
// the data folder in use when that lies elsewhere (a working folder that other sessions,
// or other machines, may have chosen too).
class FolderLocks final
{
public:
    bool lockLocal(const QString &settingsFolder, QString *error);
    // Locks the settings folder of a data folder before the program uses it; the locks
    // held stay. False when another running program holds it, with the reason in *error.
    bool lock(const QString &settingsFolder, QString *error);
    // Lets go of every lock but the local one and the one of settingsFolder, once the
    // program writes nothing more into the folders left.
    void keepOnly(const QString &settingsFolder);

private:
    InstanceLock m_local;
    std::vector<InstanceLock> m_dataFolders;
};

} // namespace quorvo
