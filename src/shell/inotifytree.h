#pragma once

#include "shell/mounttable.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QPointer>
#include <functional>

class QSocketNotifier;

namespace quorvo {

// Recursive inotify watches over folder trees, read on the event loop. Paths are the raw
// bytes of the file system, so no name is lost on the way.
class InotifyTree final : public QObject
{
    Q_OBJECT

public:
    std::function<void(const QByteArray &path)> created;
    std::function<void(const QByteArray &path)> updated;
    std::function<void(const QByteArray &oldPath, const QByteArray &newPath)> renamed;
    // The kernel's watch limit was reached: count folders are not watched.
    std::function<void(int count)> limitReached;

    explicit InotifyTree(QObject *parent = nullptr);
    ~InotifyTree() override;

    // Watches every folder under roots (symbolic links are not followed; unreadable folders
    // are skipped). localOnly: folders on network and pseudo file systems are left out.
    // False when inotify itself is not available.
    bool start(const QList<QByteArray> &roots, bool localOnly);
    void stop();
    bool running() const { return m_fd >= 0; }

    int watchedFolders() const { return static_cast<int>(m_paths.size()); }
    // Folders left out because the watch limit was reached.
    int unwatchedFolders() const { return m_unwatched; }

    // How often the kernel's event queue overflowed.
    int overflows() const { return m_overflows; }

    // Reads and handles every event queued so far.
    void readEvents();

private:
    struct PendingMove
    {
        quint32 cookie = 0;
        QByteArray path;
        bool isDir = false;
    };

    enum class WatchOutcome { Added, Skipped, OverLimit };

    void addTree(const QByteArray &root, bool reportFiles);
    // Skipped: the folder is not entered (already watched, gone, unreadable).
    WatchOutcome addWatch(const QByteArray &dir);
    void renameTree(const QByteArray &oldPath, const QByteArray &newPath);
    void dropTree(const QByteArray &path);
    void settlePendingMove();
    void rebuild();
    void reportLimit();
    // A file created empty and open for writing is reported when its writer closes it.
    void holdFresh(const QByteArray &path);

    int m_fd = -1;
    QPointer<QSocketNotifier> m_notifier;
    QList<QByteArray> m_roots;
    bool m_localOnly = false;
    MountTable m_mounts;
    QHash<int, QByteArray> m_paths; // watch descriptor -> folder
    PendingMove m_pending;
    QSet<QByteArray> m_fresh; // created, not yet closed after writing
    int m_unwatched = 0;
    int m_unwatchedReported = 0;
    int m_overflows = 0;
};

} // namespace quorvo
