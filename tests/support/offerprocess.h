#pragma once

#include <QProcess>
#include <QStringList>
#include <QTemporaryFile>
#include <memory>
#include <utility>
#include <vector>

namespace quorvo::test {

// A program of the tests' own that takes the clipboard and prints "ready" once it owns it;
// killed when the test is done with it.
class OfferProcess
{
public:
    OfferProcess(const QString &program, const QStringList &arguments, int timeoutMs)
    {
        start(program, arguments, timeoutMs);
    }
    // The tests' offering program (testcaptureoffer), given each type's data through a file
    // of its own that lives as long as the offer.
    OfferProcess(const QString &program, const QList<std::pair<QString, QByteArray>> &offer,
                 int timeoutMs)
    {
        QStringList arguments;
        for (const auto &[type, data] : offer) {
            auto file = std::make_unique<QTemporaryFile>();
            file->open();
            file->write(data);
            file->flush();
            arguments << type << file->fileName();
            m_files.push_back(std::move(file));
        }
        start(program, arguments, timeoutMs);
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
    void start(const QString &program, const QStringList &arguments, int timeoutMs)
    {
        m_process.start(program, arguments);
        m_ready =
            m_process.waitForReadyRead(timeoutMs) && m_process.readLine().trimmed() == "ready";
    }

    std::vector<std::unique_ptr<QTemporaryFile>> m_files;
    QProcess m_process;
    bool m_ready = false;
};

} // namespace quorvo::test
