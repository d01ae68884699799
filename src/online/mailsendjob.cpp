#include "online/mailsendjob.h"

#include "online/backgroundtask.h"

#include <memory>

namespace quorvo {

SendResult ComposeAndSend(const SmtpServer &server, const MailMessage &mail,
                          const std::atomic_bool *cancel)
{
    const ComposedMail composed = ComposeMessage(mail);
    if (!composed.ok) {
        SendResult r;
        r.status = SendResult::Status::Failed;
        r.message = composed.error;
        return r;
    }
    QStringList recipients;
    for (const QString &to : mail.to)
        recipients << BareAddress(to);
    return SendMail(server, BareAddress(mail.fromAddress), recipients, composed.bytes, cancel);
}

MailSendJob::MailSendJob(QObject *parent) : QObject(parent), m_task(new BackgroundTask(this))
{
    qRegisterMetaType<quorvo::SendResult>();
}

MailSendJob::~MailSendJob()
{
    // Before the signal's receivers go: the sending is cancelled and waited for.
    delete m_task;
}

bool MailSendJob::busy() const
{
    return m_task->busy();
}

bool MailSendJob::start(const SmtpServer &server, const MailMessage &mail)
{
    auto result = std::make_shared<SendResult>();
    // The worker holds its own copies: the job may end before it does.
    return m_task->start(
        [server, mail, result](const std::atomic_bool &cancel) {
            *result = ComposeAndSend(server, mail, &cancel);
        },
        [this, result] { Q_EMIT finished(*result); });
}

void MailSendJob::cancel()
{
    m_task->cancel();
}

} // namespace quorvo
