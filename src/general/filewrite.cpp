#include "general/filewrite.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvo {

namespace {

// The system's own words for the last failure ("No space left on device"), so that the
// user learns the cause and not just that something failed.
bool fail(QString *error, const char *step, int code)
{
    if (error)
        *error = QStringLiteral("%1: %2").arg(QLatin1String(step),
                                              QString::fromLocal8Bit(std::strerror(code)));
    return false;
}

bool writeAll(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

} // namespace

bool writeFileAtomically(const QString &fileName, const QByteArray &data, QString *error,
                         const std::function<void()> &beforeRename)
{
    const QByteArray target = QFile::encodeName(fileName);
    QByteArray temp = target + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return fail(error, "create", errno);
    if (!writeAll(fd, data.constData(), data.size()) || ::fsync(fd) != 0) {
        const int code = errno;
        ::close(fd);
        ::unlink(temp.constData());
        return fail(error, "write", code);
    }
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(temp.constData());
        return fail(error, "write", code);
    }
    if (beforeRename)
        beforeRename();
    if (::rename(temp.constData(), target.constData()) != 0) {
        const int code = errno;
        ::unlink(temp.constData());
        return fail(error, "rename", code);
    }
    // The new name is only durable once the folder is.
    const QByteArray folder = QFile::encodeName(QFileInfo(fileName).absolutePath());
    if (const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

namespace {

// Runs op on a descriptor of path opened for reading; false when either fails.
bool onDescriptor(const QString &path, int (*op)(int))
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool done = op(fd) == 0;
    ::close(fd);
    return done;
}

} // namespace

bool syncToDisk(const QString &path)
{
    return onDescriptor(path, ::fsync);
}

bool syncFileSystem(const QString &path)
{
    return onDescriptor(path, ::syncfs);
}

bool renameReplacing(const QString &from, const QString &to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

QString followLinks(const QString &path)
{
    // The system's own limit on a chain of links (SYMLOOP_MAX on Linux).
    constexpr int MostLinks = 40;
    QString current = path;
    for (int hops = 0; hops < MostLinks; ++hops) {
        char buffer[PATH_MAX];
        const ssize_t n =
            ::readlink(QFile::encodeName(current).constData(), buffer, sizeof buffer - 1);
        if (n < 0)
            return current;
        const QString named = QFile::decodeName(QByteArray(buffer, n));
        current = QDir::cleanPath(
            QDir::isAbsolutePath(named) ? named : QFileInfo(current).absolutePath() + u'/' + named);
    }
    return current;
}

namespace {

// The umask the process was started with, once keepNewFilesPrivate() has replaced it; -1
// before.
std::atomic<int> startingUmask{-1};

// The process's umask, read without setting it: umask() would change it for every thread
// for a moment.
mode_t currentUmask()
{
    if (const int mask = startingUmask.load(); mask >= 0)
        return mode_t(mask);
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask);
            }
        }
    }
    return 022; // the common default, when the kernel does not tell
}

} // namespace

void keepNewFilesPrivate()
{
    const mode_t started = ::umask(077);
    // A second call must not take 077 for the user's own umask.
    int expected = -1;
    startingUmask.compare_exchange_strong(expected, int(started));
}

bool keepToOwner(const QString &path)
{
    const auto tighten = [](const QString &p) {
        struct stat st = {};
        const QByteArray name = QFile::encodeName(p);
        if (::lstat(name.constData(), &st) != 0)
            return false;
        if (S_ISLNK(st.st_mode) || (st.st_mode & 077) == 0)
            return true;
        return ::chmod(name.constData(), st.st_mode & 07700) == 0;
    };
    bool ok = tighten(path);
    if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink()) {
        QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            ok = tighten(it.next()) && ok;
    }
    return ok;
}

unsigned newUserFileMode()
{
    return 0666 & ~currentUmask();
}

unsigned userFileMode(const QString &path)
{
    struct stat st = {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode))
        return st.st_mode & 07777;
    return newUserFileMode();
}

bool setFileMode(const QString &path, unsigned mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0;
}

QString withTrailingSeparator(const QString &path)
{
    if (path.isEmpty() || path.endsWith(u'/'))
        return path;
    return path + u'/';
}

} // namespace quorvo
