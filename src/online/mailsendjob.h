#pragma once

#include "online/mailmessage.h"
#include "online/smtpsender.h"

#include <QObject>

#include <atomic>
#include <memory>


namespace quorvo {

class BackgroundTask;

// One sending, composed and carried out on a worker thread so that the window stays alive;
// finished() comes back on the thread that started it. Ending the job cancels the sending and
// waits for the worker.
class MailSendJob final : public QObject
{
    Q_OBJECT

public:
    explicit MailSendJob(QObject *parent = nullptr);
    ~MailSendJob() override;

    // False when a sending is under way already.
    bool start(const SmtpServer &server, const MailMessage &mail);
    void cancel();
    bool busy() const;

Q_SIGNALS:
    void finished(const quorvo::SendResult &result);

private:
    BackgroundTask *m_task;
};

// Compose and send in one go, on the calling thread.
SendResult ComposeAndSend(const SmtpServer &server, const MailMessage &mail,
                          const std::atomic_bool *cancel = nullptr);

} // namespace quorvo
