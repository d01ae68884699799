#pragma once

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

class QThread;

namespace quorvo {

// Runs one piece of blocking work (a network request) on a thread of its own, so that the
// windows stay alive; done runs afterwards on the thread that started it. Ending the task
// cancels the work and waits for it, and done is then not called.
class BackgroundTask final : public QObject
{
    Q_OBJECT

public:
    using Work = std::function<void(const std::atomic_bool &cancel)>;

    explicit BackgroundTask(QObject *parent = nullptr);
    ~BackgroundTask() override;

    // False when work is under way already. The work must own or copy what it uses.
    bool start(Work work, std::function<void()> done);
    void cancel();
    bool busy() const { return m_thread != nullptr; }

private:
    void workerDone();

    QThread *m_thread = nullptr;
    std::shared_ptr<std::atomic_bool> m_cancel;
    std::function<void()> m_done;
};

} // namespace quorvo
