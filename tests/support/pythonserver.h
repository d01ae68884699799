#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

namespace quorvo::test {

// A loopback server script of the tests, run on the system's Python: it prints one JSON line
// (its ports and whatever else it tells) once it listens, and ends when its standard input
// closes, which the object's end does.
class PythonServer
{
public:
    // The script's first line, empty when it did not start or said nothing.
    QJsonObject start(const QStringList &scriptAndArguments)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(QUORVO_TEST_PYTHON), scriptAndArguments);
        if (!m_process.waitForStarted(10000))
            return {};
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(30000))
                return {};
        }
        return QJsonDocument::fromJson(m_process.readLine()).object();
    }

    ~PythonServer()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished(3000);
    }

private:
    QProcess m_process;
};

} // namespace quorvo::test
