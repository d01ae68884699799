#pragma once

#include "quorvodata.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace quorvo::test {

// The real program in its own data home; killed if the test ends while it runs. What it
// writes to standard error is kept for the test (and passed on) when asked for; extraEnv
// adds to its environment (logging rules, say).
class RunningQuorvo
{
public:
    explicit RunningQuorvo(const QString &dataHome, bool keepErrors = false,
                           const QList<std::pair<QString, QString>> &extraEnv = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", dataHome);
        for (const auto &[name, value] : extraEnv)
            env.insert(name, value);
        // The program shows link items through Chromium, which keeps objects alive until the
        // process ends: its exit code must not depend on leaks found there.
        env.insert("ASAN_OPTIONS", "detect_leaks=0");
        m_process.setProcessEnvironment(env);
        if (keepErrors) {
            m_process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
            QObject::connect(&m_process, &QProcess::readyReadStandardError, &m_process, [this] {
                const QByteArray more = m_process.readAllStandardError();
                m_errors += more;
                std::fwrite(more.constData(), 1, size_t(more.size()), stderr);
            });
        } else {
            m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        }
        m_process.start(QStringLiteral(QUORVO_EXECUTABLE), {});
    }
    ~RunningQuorvo()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    RunningQuorvo(const RunningQuorvo &) = delete;
    RunningQuorvo &operator=(const RunningQuorvo &) = delete;

    qint64 pid() const { return m_process.processId(); }
    bool hasEnded(int withinMs) { return m_process.waitForFinished(withinMs); }
    QString howItEnded() const
    {
        return QStringLiteral("state %1, status %2, code %3")
            .arg(m_process.state())
            .arg(m_process.exitStatus())
            .arg(m_process.exitCode());
    }
    // True when the program ended by itself with exit code 0.
    bool endsCleanly(int withinMs)
    {
        return (m_process.state() == QProcess::NotRunning || m_process.waitForFinished(withinMs)) &&
               m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }
    // Standard error so far (with keepErrors).
    QByteArray errors() const { return m_errors; }

private:
    QProcess m_process;
    QByteArray m_errors;
};

} // namespace quorvo::test
