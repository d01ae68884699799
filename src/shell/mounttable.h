#pragma once

#include <QByteArray>
#include <QList>

namespace quorvo {

// The mounted file systems of this process, to tell local disks from network and pseudo
// file systems. Paths are the raw bytes the kernel uses.
class MountTable final
{
public:
    struct Mount
    {
        QByteArray point;
        QByteArray type;
        QByteArray source;
    };

    // Read from /proc/self/mountinfo; empty when it cannot be read.
    static MountTable current();
    // From the text of a mountinfo file.
    static MountTable fromMountInfo(const QByteArray &text);

    // The type of a file system names a local disk, not a network share or a pseudo file
    // system. A FUSE file system counts as local only when it is a known disk driver.
    static bool isLocalType(const QByteArray &type, const QByteArray &mountPoint);

    // The file system holding path (the mount with the longest matching point) is local.
    // Without a table every path counts as local.
    bool isLocal(const QByteArray &path) const;

    const QList<Mount> &mounts() const { return m_mounts; }

private:
    QList<Mount> m_mounts;
};

} // namespace quorvo
