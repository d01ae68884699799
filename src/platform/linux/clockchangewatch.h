#pragma once

#include <QObject>

class QSocketNotifier;

namespace quorvo {

// Tells when the wall clock jumped: set by hand or by time synchronisation, or moved on
// after the machine woke from sleep. Timers count elapsed time, so whatever waits for a
// wall-clock moment must look again then.
class ClockChangeWatch final : public QObject
{
    Q_OBJECT

public:
    explicit ClockChangeWatch(QObject *parent = nullptr);
    ~ClockChangeWatch() override;

    bool isWatching() const { return m_fd >= 0; }

Q_SIGNALS:
    void clockChanged();

private:
    void arm();
    void readReady();

    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace quorvo
