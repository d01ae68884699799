#pragma once

#include <QDeadlineTimer>
#include <QtTest>
#include <functional>

namespace quorvo::test {

// Waits, serving this process's events meanwhile (its own clipboard offers among them),
// until done() holds or timeoutMs have passed, asking every intervalMs.
inline bool waitUntil(const std::function<bool()> &done, int timeoutMs, int intervalMs = 100)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (done())
            return true;
        QTest::qWait(intervalMs);
    }
    return done();
}

} // namespace quorvo::test
