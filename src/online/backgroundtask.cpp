#include "online/backgroundtask.h"

#include <QThread>

namespace quorvo {

BackgroundTask::BackgroundTask(QObject *parent) : QObject(parent) {}

BackgroundTask::~BackgroundTask()
{
    if (m_thread) {
        cancel();
        m_thread->wait();
        delete m_thread;
    }
}

bool BackgroundTask::start(Work work, std::function<void()> done)
{
    if (m_thread)
        return false;
    m_cancel = std::make_shared<std::atomic_bool>(false);
    m_done = std::move(done);
    m_thread = QThread::create([work = std::move(work), cancel = m_cancel] { work(*cancel); });
    connect(m_thread, &QThread::finished, this, &BackgroundTask::workerDone);
    m_thread->start();
    return true;
}

void BackgroundTask::cancel()
{
    if (m_cancel)
        m_cancel->store(true);
}

void BackgroundTask::workerDone()
{
    QThread *thread = m_thread;
    m_thread = nullptr;
    thread->wait();
    thread->deleteLater();
    // done may start the next piece of work.
    const std::function<void()> done = std::exchange(m_done, nullptr);
    if (done)
        done();
}

} // namespace quorvo
