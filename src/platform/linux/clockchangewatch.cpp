#include "platform/linux/clockchangewatch.h"

#include <QLoggingCategory>
#include <QSocketNotifier>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <limits>
#include <sys/timerfd.h>
#include <unistd.h>

namespace quorvo {

namespace {
Q_LOGGING_CATEGORY(lcClock, "quorvo.platform")
} // namespace

// An absolute wall-clock timer set far ahead with TFD_TIMER_CANCEL_ON_SET: the kernel
// cancels it, and wakes the reader with ECANCELED, whenever the wall clock is set or
// jumps at resume from suspend. It never expires on its own.
ClockChangeWatch::ClockChangeWatch(QObject *parent) : QObject(parent)
{
    m_fd = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_fd < 0) {
        qCWarning(lcClock) << "clock changes are not watched: timerfd_create failed" << errno;
        return;
    }
    arm();
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ClockChangeWatch::readReady);
}

ClockChangeWatch::~ClockChangeWatch()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void ClockChangeWatch::arm()
{
    itimerspec farFuture{};
    farFuture.it_value.tv_sec = std::numeric_limits<time_t>::max() / 2;
    if (timerfd_settime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &farFuture,
                        nullptr) != 0)
        qCWarning(lcClock) << "clock changes are not watched: timerfd_settime failed" << errno;
}

void ClockChangeWatch::readReady()
{
    std::uint64_t expirations = 0;
    const ssize_t got = ::read(m_fd, &expirations, sizeof expirations);
    if (got < 0 && errno == ECANCELED) {
        // The cancellation disarms the timer; it has to be set again for the next jump.
        arm();
        Q_EMIT clockChanged();
    }
}

} // namespace quorvo
