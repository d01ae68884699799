#include "app/stallprobe.h"

#include <QLoggingCategory>

namespace quorvo {

namespace {
Q_LOGGING_CATEGORY(lcStall, "quorvo.stall")
constexpr int TickMs = 5;
constexpr int ReportMs = 1000;
} // namespace

StallProbe::StallProbe(QObject *parent) : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(TickMs);
    connect(&m_timer, &QTimer::timeout, this, &StallProbe::tick);
    m_sinceTick.start();
    m_sinceReport.start();
    m_timer.start();
}

bool StallProbe::wanted()
{
    return qEnvironmentVariableIsSet("QUORVO_STALL_PROBE");
}

void StallProbe::tick()
{
    m_longest = std::max(m_longest, m_sinceTick.restart() - TickMs);
    if (m_sinceReport.elapsed() < ReportMs)
        return;
    if (m_longest > 0)
        qCInfo(lcStall).nospace() << "longest stall " << m_longest << " ms";
    m_longest = 0;
    m_sinceReport.restart();
}

} // namespace quorvo
