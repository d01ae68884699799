#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace quorvo {

// Measures how long the user-interface thread goes without running its event loop: a
// short timer that notes how late each of its ticks comes. Every second with a late tick
// it logs the longest delay in category quorvo.stall; bench/bench_capture reads that. Only
// made when the environment sets QUORVO_STALL_PROBE.
class StallProbe final : public QObject
{
    Q_OBJECT
public:
    explicit StallProbe(QObject *parent = nullptr);
    static bool wanted();

private:
    void tick();

    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    QElapsedTimer m_sinceReport;
    qint64 m_longest = 0;
};

} // namespace quorvo
