#include "shell/mounttable.h"

#include <QFile>
#include <QSet>

namespace quorvo {

namespace {

// mountinfo escapes blanks, tabs, newlines and backslashes in paths as octal.
QByteArray unescapeOctal(const QByteArray &field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out.append(static_cast<char>(code));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    return out;
}

bool underPoint(const QByteArray &path, const QByteArray &point)
{
    if (point == "/")
        return path.startsWith('/');
    return path == point || (path.startsWith(point) && path.at(point.size()) == '/');
}

} // namespace

MountTable MountTable::current()
{
    QFile f(QStringLiteral("/proc/self/mountinfo"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return fromMountInfo(f.readAll());
}

MountTable MountTable::fromMountInfo(const QByteArray &text)
{
    MountTable table;
    for (const QByteArray &line : text.split('\n')) {
        // id parent major:minor root point options [optional...] - type source superoptions
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype dash = fields.indexOf("-");
        if (fields.size() < 5 || dash < 5 || dash + 2 >= fields.size())
            continue;
        table.m_mounts.append(
            {unescapeOctal(fields[4]), fields[dash + 1], unescapeOctal(fields[dash + 2])});
    }
    return table;
}

bool MountTable::isLocalType(const QByteArray &type, const QByteArray &mountPoint)
{
    static const QSet<QByteArray> remoteOrPseudo{
        "nfs",     "nfs4",        "cifs",      "smb3",    "smbfs",      "ncpfs",   "afs",
        "9p",      "ceph",        "glusterfs", "lustre",  "gfs2",       "ocfs2",   "davfs",
        "proc",    "sysfs",       "devtmpfs",  "devpts",  "cgroup",     "cgroup2", "securityfs",
        "debugfs", "tracefs",     "configfs",  "pstore",  "bpf",        "mqueue",  "hugetlbfs",
        "autofs",  "binfmt_misc", "efivarfs",  "fusectl", "rpc_pipefs", "nsfs"};
    if (remoteOrPseudo.contains(type))
        return false;
    if (type.startsWith("fuse")) {
        // fuse.sshfs, fuse.rclone, fuse.gvfsd-fuse …: only drivers of local disks count.
        static const QSet<QByteArray> localFuse{"fuseblk", "fuse.ntfs-3g", "fuse.exfat",
                                                "fuse.bindfs"};
        return localFuse.contains(type);
    }
    // Memory file systems under /run hold the session's runtime files (and gvfs mounts).
    if (type == "tmpfs" && (mountPoint == "/run" || mountPoint.startsWith("/run/")))
        return false;
    return true;
}

bool MountTable::isLocal(const QByteArray &path) const
{
    const Mount *best = nullptr;
    for (const Mount &m : m_mounts) {
        if (underPoint(path, m.point) && (!best || m.point.size() >= best->point.size()))
            best = &m;
    }
    return !best || isLocalType(best->type, best->point);
}

} // namespace quorvo
