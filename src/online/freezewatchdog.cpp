#include "online/freezewatchdog.h"

#include "online/crashhandler.h"
#include "online/crashreport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <execinfo.h>
#include <signal.h>

namespace quorvo {

namespace {

// The signal that asks the main thread for its stack; real-time signals are queued and
// unused by Qt and the C library above SIGRTMIN.
int stackSignal()
{
    return SIGRTMIN + 4;
}

void *g_mainFrames[64];
std::atomic<int> g_mainFrameCount{-1};

void onStackRequest(int)
{
    g_mainFrameCount.store(backtrace(g_mainFrames, 64), std::memory_order_release);
}

// Four beats and looks within the limit, but no more than one each ten seconds: an idle
// program in the tray should not wake the processor for its watchdog.
std::chrono::milliseconds beatInterval(std::chrono::milliseconds limit)
{
    return std::chrono::milliseconds(std::clamp<qint64>(limit.count() / 4, 10, 10000));
}

qint64 nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QString mainThreadStack(pthread_t mainThread)
{
    g_mainFrameCount.store(-1);
    if (pthread_kill(mainThread, stackSignal()) != 0)
        return {};
    for (int i = 0; i < 200 && g_mainFrameCount.load(std::memory_order_acquire) < 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const int count = g_mainFrameCount.load(std::memory_order_acquire);
    QList<quintptr> frames;
    // The first two frames are the stack request's handler and the signal's return path.
    for (int i = 2; i < count; ++i)
        frames.append(reinterpret_cast<quintptr>(g_mainFrames[i]));
    return SymbolizeFrames(frames, CurrentMemoryMap());
}

} // namespace

FreezeWatchdog::FreezeWatchdog(std::chrono::milliseconds limit, const QString &settingsFolder,
                               QObject *parent)
    : QObject(parent), m_limit(limit),
      m_reportPath(QDir(settingsFolder).filePath(QString::fromLatin1(SavedCrashReportName))),
      m_mainThread(pthread_self()), m_lastBeat(nowMs())
{
    struct sigaction action
    {
    };
    action.sa_handler = onStackRequest;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(stackSignal(), &action, nullptr);
    m_beat.setInterval(beatInterval(limit));
    connect(&m_beat, &QTimer::timeout, this, [this] { m_lastBeat = nowMs(); });
    m_beat.start();
    m_thread = std::thread([this] { watch(); });
}

FreezeWatchdog::~FreezeWatchdog()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void FreezeWatchdog::watch()
{
    const auto interval = beatInterval(m_limit);
    qint64 reportedBeat = -1;
    std::unique_lock lock(m_mutex);
    while (!m_wake.wait_for(lock, interval, [this] { return m_stop; })) {
        const qint64 beat = m_lastBeat.load();
        const qint64 frozen = nowMs() - beat;
        if (frozen > m_limit.count() && beat != reportedBeat) {
            reportedBeat = beat;
            lock.unlock();
            reportFreeze(frozen);
            lock.lock();
        }
    }
}

void FreezeWatchdog::reportFreeze(qint64 frozenMs)
{
    const QString error =
        QStringLiteral("the main thread has not responded for %1 ms").arg(frozenMs);
    const QString stack = mainThreadStack(m_mainThread);
    const QString report = QStringLiteral("Quorvo bug report\n") + CrashReportHeader() +
                           QStringLiteral("Time: %1\nError: %2\nStack:\n%3Threads:\n%4")
                               .arg(QDateTime::currentDateTime().toString(Qt::ISODate), error,
                                    stack, CrashReportThreads());
    // The same freeze (the same place) is reported once; how long it lasted does not count.
    if (!IsFirstReport(QStringLiteral("freeze\n") + stack))
        return;
    QSaveFile file(m_reportPath);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(report.toLocal8Bit());
        file.commit();
    }
    const QString path = m_reportPath;
    CrashHandler::Deliver({}, report, path);
}

} // namespace quorvo
