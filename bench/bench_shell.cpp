// Watched folders: 10,000 files written by another thread as fast as the disk allows into a
// watched tree of 1,000 folders, while the event loop keeps them. Reports how many of the
// files with a ticked extension were kept, the CPU time per notice against the writer's CPU
// time per file (the baseline of this run), and the process memory that watching a tree of
// 10,000 folders takes (goal: under 20 MiB).
#include "../tests/capture/capturefixture.h"
#include "shell/shellfilechanged.h"
#include "shell/tshchangenotify.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <atomic>
#include <cstdio>
#include <malloc.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's runtime; its header is not always installed.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

using namespace quorvo;
using namespace quorvo::test;

namespace {

constexpr int TopFolders = 10;
constexpr int SubFolders = 100; // 1,000 folders with files
constexpr int FilesPerFolder = 10;
constexpr int MemoryTreeFolders = 10000;

double threadCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double residentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1 << 20)
                             : -1;
}

// Live heap bytes; under the address sanitizer without the freed blocks it holds back.
double heapMiB()
{
#if defined(__SANITIZE_ADDRESS__)
    return double(__sanitizer_get_current_allocated_bytes()) / (1 << 20);
#else
    return double(mallinfo2().uordblks) / (1 << 20);
#endif
}

QString leaf(const QString &root, int top, int sub)
{
    return QStringLiteral("%1/d%2/e%3/").arg(root).arg(top).arg(sub);
}

bool writeOne(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write("saved content\n") == 14;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    CaptureFixture f;
    writeSetting(*f.state.Settings, keys::ShellAsSource, true);
    const QString root = f.dir.filePath(QStringLiteral("tree"));
    for (int t = 0; t < TopFolders; ++t)
        for (int s = 0; s < SubFolders; ++s)
            QDir().mkpath(leaf(root, t, s));

    TSHChangeNotify cn;
    AssignShellHandlers(cn, f.ctx);
    int notices = 0;
    bool sentinelSeen = false;
    const auto keep = cn.OnUpdateItem;
    cn.OnCreate = cn.OnUpdateItem = [&](TSHChangeNotify &s, quint32 id, const QString &p) {
        ++notices;
        sentinelSeen |= p.endsWith(QLatin1String("/sentinel.tmp"));
        keep(s, id, p);
    };
    cn.Folders = {root};
    if (!cn.Execute())
        return 1;
    // The repository file is written once at the end: its cost is not the watcher's.
    f.state.cdsClipboardData.beginDeferredHooks();

    std::atomic<bool> written{false};
    double writerCpu = 0;
    int ticked = 0;
    std::thread writer([&] {
        const double start = threadCpuSeconds();
        int n = 0;
        for (int t = 0; t < TopFolders; ++t)
            for (int s = 0; s < SubFolders; ++s)
                for (int k = 0; k < FilesPerFolder; ++k, ++n) {
                    // One in four has an extension that is not ticked.
                    const bool tick = n % 4 != 0;
                    ticked += tick;
                    writeOne(leaf(root, t, s) +
                             QStringLiteral("f%1.%2").arg(n).arg(tick ? "txt" : "tmp"));
                }
        writerCpu = threadCpuSeconds() - start;
        written = true;
    });
    const double start = threadCpuSeconds();
    const QDeadlineTimer deadline(15 * 60 * 1000);
    while (!written && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    writer.join();
    writeOne(root + QStringLiteral("/sentinel.tmp"));
    while (!sentinelSeen && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const double watcherCpu = threadCpuSeconds() - start;
    f.state.cdsClipboardData.endDeferredHooks();
    cn.Stop();

    const int files = TopFolders * SubFolders * FilesPerFolder;
    std::printf("files written: %d in %d folders, %d with a ticked extension\n", files,
                TopFolders * SubFolders, ticked);
    std::printf("kept: %d of %d (%.1f %%)\n", f.table().size(), ticked,
                100.0 * f.table().size() / ticked);
    std::printf("notices handled: %d; CPU per notice %.1f us, writer CPU per file %.1f us, "
                "ratio %.2f\n",
                notices, 1e6 * watcherCpu / std::max(notices, 1), 1e6 * writerCpu / files,
                (watcherCpu / std::max(notices, 1)) / (writerCpu / files));

    const QString big = f.dir.filePath(QStringLiteral("big"));
    for (int i = 0; i < MemoryTreeFolders; ++i)
        QDir().mkpath(QStringLiteral("%1/g%2/h%3").arg(big).arg(i / 100).arg(i % 100));
    TSHChangeNotify wide;
    wide.OnCreate = [](TSHChangeNotify &, quint32, const QString &) {};
    wide.Folders = {big};
    const double rssBefore = residentMiB();
    const double heapBefore = heapMiB();
    wide.Execute();
    const double heap = heapMiB() - heapBefore;
    std::printf("watching %d folders: %.2f MiB of heap (goal under 20 MiB, ratio %.3f); "
                "resident memory grew by %.2f MiB\n",
                wide.tree().watchedFolders(), heap, heap / 20.0, residentMiB() - rssBefore);
    return 0;
}
