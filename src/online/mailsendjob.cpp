#include "online/mailsendjob.h"

#include <QThread>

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

MailSendJob::MailSendJob(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<quorvo::SendResult>();
}

MailSendJob::~MailSendJob()
{
    if (m_thread) {
        cancel();
        m_thread->wait();
        delete m_thread;
    }
}

bool MailSendJob::start(const SmtpServer &server, const MailMessage &mail)
{
    if (m_thread)
        return false;
    m_cancel = std::make_shared<std::atomic_bool>(false);
    m_result = std::make_shared<SendResult>();
    // The worker holds its own copies: the job may end before it does.
    m_thread = QThread::create([server, mail, cancel = m_cancel, result = m_result] {
        *result = ComposeAndSend(server, mail, cancel.get());
    });
    connect(m_thread, &QThread::finished, this, &MailSendJob::workerDone);
    m_thread->start();
    return true;
}

void MailSendJob::cancel()
{
    if (m_cancel)
        m_cancel->store(true);
}

void MailSendJob::workerDone()
{
    QThread *thread = m_thread;
    m_thread = nullptr;
    thread->wait();
    thread->deleteLater();
    Q_EMIT finished(*m_result);
}

} // namespace quorvo
