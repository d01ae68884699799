#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <QMetaType>

#include <atomic>

namespace quorvo {

struct SmtpServer
{
    QString host;
    int port = 25;
    // On: TLS from the first byte (implicit TLS). Off: STARTTLS whenever the server offers
    // it, the plain connection only with a server that does not.
    bool ssl = false;
    QString userName;
    QString password;
    // The certificates the server's chain must end in; empty: the system's CA store.
    QString caFile;
};

struct SendResult
{
    enum class Status {
        Sent,
        // Connecting, TLS, certificate or authentication failed: nothing was offered.
        LoginFailed,
        // The server said no to the sender, a recipient or the message.
        Refused,
        // The conversation broke off after login (connection lost, a reply that makes no sense).
        Failed,
        Cancelled,
    };
    Status status = Status::Failed;
    // What went wrong, for a person: the cause and, where there is one, the server's reply.
    QString message;
    // The server's last reply, as it came.
    QString serverReply;
};

} // namespace quorvo
Q_DECLARE_METATYPE(quorvo::SendResult)
namespace quorvo {

// Sends one composed message over SMTP. Blocks until done; cancel (may be null) is polled
// from another thread and ends the conversation at the next chance.
SendResult SendMail(const SmtpServer &server, const QString &mailFrom, const QStringList &rcptTo,
                    const QByteArray &message, const std::atomic_bool *cancel = nullptr);

} // namespace quorvo
