#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace quorvo {

// Holds a data folder for one running program. Two programs over the same folder would
// both capture every copy and each rewrite the whole repository, undoing what the other
// deleted or edited. A lock left by a program that has ended is taken over.
class InstanceLock final
{
public:
    InstanceLock();
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // Takes the lock in settingsFolder; false when another running program holds it (or
    // the lock cannot be written), with the reason in *error.
    bool acquire(const QString &settingsFolder, QString *error);

    static constexpr char FileName[] = "quorvo.lock";

private:
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace quorvo
