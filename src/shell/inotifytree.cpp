#include "shell/inotifytree.h"

#include "shell/shelllog.h"

#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace quorvo {

namespace {

constexpr quint32 WatchMask = IN_CREATE | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO |
                              IN_ONLYDIR | IN_DONT_FOLLOW | IN_EXCL_UNLINK;

bool isUnder(const QByteArray &path, const QByteArray &folder)
{
    return path == folder || (path.startsWith(folder) && path.at(folder.size()) == '/');
}

QByteArray joined(const QByteArray &folder, const char *name)
{
    QByteArray path = folder;
    if (!path.endsWith('/'))
        path.append('/');
    path.append(name);
    return path;
}

} // namespace

InotifyTree::InotifyTree(QObject *parent) : QObject(parent) {}

InotifyTree::~InotifyTree()
{
    stop();
}

bool InotifyTree::start(const QList<QByteArray> &roots, bool localOnly)
{
    stop();
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0) {
        qCWarning(lcShell) << "inotify is not available:" << std::strerror(errno);
        return false;
    }
    m_roots = roots;
    m_localOnly = localOnly;
    m_mounts = localOnly ? MountTable::current() : MountTable();
    m_unwatched = 0;
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &InotifyTree::readEvents);
    for (const QByteArray &root : roots) {
        QByteArray r = root;
        while (r.size() > 1 && r.endsWith('/'))
            r.chop(1);
        if (!localOnly || m_mounts.isLocal(r))
            addTree(r, false);
    }
    reportLimit();
    return true;
}

void InotifyTree::stop()
{
    // stop() may run inside the notifier's own signal (a handler, an overflow).
    if (m_notifier) {
        m_notifier->setEnabled(false);
        m_notifier->disconnect(this);
        m_notifier->deleteLater();
        m_notifier = nullptr;
    }
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_paths.clear();
    m_pending = {};
    m_fresh.clear();
}

InotifyTree::WatchOutcome InotifyTree::addWatch(const QByteArray &dir)
{
    const int wd = inotify_add_watch(m_fd, dir.constData(), WatchMask);
    if (wd < 0) {
        if (errno == ENOSPC) {
            ++m_unwatched;
            return WatchOutcome::OverLimit;
        }
        if (errno != EACCES && errno != ENOENT && errno != ENOTDIR)
            qCWarning(lcShell) << "cannot watch" << dir << std::strerror(errno);
        return WatchOutcome::Skipped;
    }
    // The same folder reached twice (nested roots, bind mounts) is entered once.
    if (m_paths.contains(wd))
        return WatchOutcome::Skipped;
    m_paths.insert(wd, dir);
    return WatchOutcome::Added;
}

void InotifyTree::addTree(const QByteArray &root, bool reportFiles)
{
    struct stat rootStat = {};
    if (::lstat(root.constData(), &rootStat) != 0 || !S_ISDIR(rootStat.st_mode))
        return;
    struct Folder
    {
        QByteArray path;
        dev_t device;
    };
    QList<Folder> todo{{root, rootStat.st_dev}};
    while (!todo.isEmpty()) {
        const Folder folder = todo.takeLast();
        // Over the limit the folders below are still entered: they are counted, and files
        // written into a new folder are still found.
        if (addWatch(folder.path) == WatchOutcome::Skipped)
            continue;
        DIR *dir = ::opendir(folder.path.constData());
        if (!dir)
            continue;
        while (const dirent *entry = ::readdir(dir)) {
            const unsigned char type = entry->d_type;
            if (type == DT_LNK || (type == DT_REG && !reportFiles) ||
                std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            const QByteArray path = joined(folder.path, entry->d_name);
            struct stat st = {};
            if (::lstat(path.constData(), &st) != 0)
                continue; // gone meanwhile
            if (S_ISDIR(st.st_mode)) {
                if (m_localOnly && st.st_dev != folder.device && !m_mounts.isLocal(path))
                    continue;
                todo.append({path, st.st_dev});
            } else if (reportFiles && S_ISREG(st.st_mode) && created) {
                created(path);
            }
        }
        ::closedir(dir);
    }
}

void InotifyTree::renameTree(const QByteArray &oldPath, const QByteArray &newPath)
{
    QHash<int, QByteArray> moved;
    for (auto it = m_paths.cbegin(); it != m_paths.cend(); ++it) {
        if (isUnder(it.value(), oldPath))
            moved.insert(it.key(), newPath + it.value().mid(oldPath.size()));
    }
    for (auto it = moved.cbegin(); it != moved.cend(); ++it)
        m_paths.insert(it.key(), it.value());
}

void InotifyTree::dropTree(const QByteArray &path)
{
    QList<int> gone;
    for (auto it = m_paths.cbegin(); it != m_paths.cend(); ++it) {
        if (isUnder(it.value(), path))
            gone.append(it.key());
    }
    for (const int wd : gone) {
        inotify_rm_watch(m_fd, wd);
        m_paths.remove(wd);
    }
}

void InotifyTree::settlePendingMove()
{
    // A folder moved out of the watched trees takes its watches with it.
    if (!m_pending.path.isEmpty() && m_pending.isDir)
        dropTree(m_pending.path);
    m_pending = {};
}

void InotifyTree::holdFresh(const QByteArray &path)
{
    struct stat st = {};
    if (::lstat(path.constData(), &st) != 0)
        return; // gone before it could be read
    // A second link to a file, a symbolic link or a special file is complete as it appears.
    if (!S_ISREG(st.st_mode) || st.st_nlink != 1) {
        if (created)
            created(path);
        return;
    }
    // Files deleted while still open never report their close: past this many, report
    // rather than hold on.
    constexpr qsizetype MaxHeld = 4096;
    if (m_fresh.size() >= MaxHeld) {
        const QSet<QByteArray> held = std::exchange(m_fresh, {});
        for (const QByteArray &p : held) {
            if (created)
                created(p);
        }
    }
    m_fresh.insert(path);
}

void InotifyTree::reportLimit()
{
    if (m_unwatched > m_unwatchedReported && limitReached) {
        m_unwatchedReported = m_unwatched;
        limitReached(m_unwatched);
    }
}

void InotifyTree::rebuild()
{
    qCWarning(lcShell) << "the inotify event queue overflowed; changes were lost and the"
                       << "watches are built anew";
    ++m_overflows;
    const QList<QByteArray> roots = m_roots;
    start(roots, m_localOnly);
}

void InotifyTree::readEvents()
{
    alignas(inotify_event) char buffer[64 * 1024];
    bool overflow = false;
    while (m_fd >= 0) {
        const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
        if (length <= 0)
            break;
        for (ssize_t at = 0; at < length && m_fd >= 0;) {
            const auto *ev = reinterpret_cast<const inotify_event *>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
            if (ev->mask & IN_Q_OVERFLOW) {
                overflow = true;
                continue;
            }
            if (ev->mask & IN_IGNORED) {
                m_paths.remove(ev->wd);
                continue;
            }
            // Settled first: notices queued below a folder that moved out are dropped with it.
            if (!m_pending.path.isEmpty() &&
                !((ev->mask & IN_MOVED_TO) && ev->cookie == m_pending.cookie))
                settlePendingMove();
            const auto folder = m_paths.constFind(ev->wd);
            if (folder == m_paths.cend() || ev->len == 0)
                continue;
            const QByteArray path = joined(folder.value(), ev->name);
            const bool isDir = ev->mask & IN_ISDIR;
            if (ev->mask & IN_CREATE) {
                if (isDir)
                    addTree(path, true);
                else
                    holdFresh(path);
            } else if (ev->mask & IN_CLOSE_WRITE) {
                // The first close of a new file completes its creation: one notice, with
                // the content in place.
                const auto &notice = m_fresh.remove(path) ? created : updated;
                if (notice)
                    notice(path);
            } else if (ev->mask & IN_MOVED_FROM) {
                m_fresh.remove(path);
                m_pending = {ev->cookie, path, isDir};
            } else if (ev->mask & IN_MOVED_TO) {
                if (!m_pending.path.isEmpty()) {
                    const PendingMove from = std::exchange(m_pending, {});
                    if (isDir)
                        renameTree(from.path, path);
                    else if (renamed)
                        renamed(from.path, path);
                } else if (isDir) {
                    // Files may have been written into it before its watch existed.
                    addTree(path, true);
                } else if (created) {
                    created(path);
                }
            }
        }
    }
    if (overflow) {
        rebuild();
        return;
    }
    // The moved-to half of a pair is queued with its moved-from half: when nothing more is
    // queued, the move left the watched trees.
    int queued = 0;
    if (!m_pending.path.isEmpty() &&
        (m_fd < 0 || ::ioctl(m_fd, FIONREAD, &queued) != 0 || queued == 0))
        settlePendingMove();
    reportLimit();
}

} // namespace quorvo
