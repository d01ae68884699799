#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <pthread.h>
#include <thread>

namespace quorvo {

// Watches the main thread from a thread of its own: when the main thread's event loop has
// not run for `limit`, a report with the main thread's stack goes to the settings folder
// (so a program the user then ends still offers it at the next start) and, once the main
// thread runs again, to the crash handler's reporter. One report per freeze.
class FreezeWatchdog final : public QObject
{
public:
    static constexpr std::chrono::milliseconds DefaultLimit{600000};

    // Made on the main thread.
    FreezeWatchdog(std::chrono::milliseconds limit, const QString &settingsFolder,
                   QObject *parent = nullptr);
    ~FreezeWatchdog() override;

private:
    void watch();
    void reportFreeze(qint64 frozenMs);

    const std::chrono::milliseconds m_limit;
    const QString m_reportPath;
    const pthread_t m_mainThread;
    QTimer m_beat;
    std::atomic<qint64> m_lastBeat;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace quorvo
