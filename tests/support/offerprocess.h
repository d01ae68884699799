#pragma once

#include <QProcess>
#include <QStringList>

namespace quorvo::test {

// A program of the tests' own that takes the clipboard and prints "ready" once it owns it;
// killed when the test is done with it.
class OfferProcess
{
public:
    OfferProcess(const QString &program, const QStringList &arguments, int timeoutMs)
    {
        m_process.start(program, arguments);
        m_ready =
            m_process.waitForReadyRead(timeoutMs) && m_process.readLine().trimmed() == "ready";
    }
    ~OfferProcess()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    OfferProcess(const OfferProcess &) = delete;
    OfferProcess &operator=(const OfferProcess &) = delete;
    bool ready() const { return m_ready; }

private:
    QProcess m_process;
    bool m_ready = false;
};

} // namespace quorvo::test
