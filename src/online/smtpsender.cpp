#include "online/smtpsender.h"

#include <curl/curl.h>

#include <cstring>
#include <memory>
#include <mutex>

namespace quorvo {

namespace {

void initCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Follows the conversation through libcurl's trace: the last command sent tells which step a
// refusal belongs to, the last reply is what the server said about it.
struct Conversation
{
    QByteArray lastCommand;
    QByteArray lastReply;
    bool replyComplete = true;
    // The goodbye says nothing about the mail.
    bool quitting = false;
};

int trace(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    auto *conv = static_cast<Conversation *>(user);
    const QByteArray text = QByteArray(data, qsizetype(size)).trimmed();
    if (conv->quitting)
        return 0;
    if (type == CURLINFO_HEADER_OUT) {
        if (text.toUpper().startsWith("QUIT")) {
            conv->quitting = true;
            return 0;
        }
        conv->lastCommand = text;
        conv->replyComplete = true;
    } else if (type == CURLINFO_HEADER_IN) {
        // A reply of several lines ("250-..." up to "250 ...") is kept whole.
        if (conv->replyComplete)
            conv->lastReply.clear();
        else
            conv->lastReply += '\n';
        conv->lastReply += text;
        conv->replyComplete = text.size() < 4 || text.at(3) != '-';
    }
    return 0;
}

struct ReadSource
{
    const QByteArray *bytes;
    qsizetype offset = 0;
};

size_t readMessage(char *buffer, size_t size, size_t count, void *user)
{
    auto *source = static_cast<ReadSource *>(user);
    const qsizetype left = source->bytes->size() - source->offset;
    const qsizetype n = std::min<qsizetype>(left, qsizetype(size * count));
    std::memcpy(buffer, source->bytes->constData() + source->offset, size_t(n));
    source->offset += n;
    return size_t(n);
}

int progress(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto *cancel = static_cast<const std::atomic_bool *>(user);
    return cancel && cancel->load() ? 1 : 0;
}

bool commandIs(const QByteArray &command, const char *verb)
{
    return command.toUpper().startsWith(verb);
}

SendResult failure(SendResult::Status status, const QString &message, const Conversation &conv)
{
    SendResult r;
    r.status = status;
    r.serverReply = QString::fromUtf8(conv.lastReply);
    r.message = message;
    return r;
}

SendResult classify(CURLcode code, const SmtpServer &server, const Conversation &conv,
                    const char *curlError)
{
    using S = SendResult::Status;
    const QString where = QStringLiteral("%1:%2").arg(server.host).arg(server.port);
    const QString reply = QString::fromUtf8(conv.lastReply);
    switch (code) {
    case CURLE_ABORTED_BY_CALLBACK:
        return failure(S::Cancelled, QStringLiteral("Sending was cancelled"), conv);
    case CURLE_COULDNT_RESOLVE_HOST:
        return failure(S::LoginFailed,
                       QStringLiteral("The mail server %1 is not known").arg(server.host), conv);
    case CURLE_COULDNT_CONNECT:
        return failure(S::LoginFailed,
                       QStringLiteral("No mail server answers at %1 (%2)").arg(where, curlError),
                       conv);
    case CURLE_OPERATION_TIMEDOUT:
        return failure(S::LoginFailed,
                       QStringLiteral("The mail server at %1 did not answer in time").arg(where),
                       conv);
    case CURLE_SSL_CONNECT_ERROR:
        return failure(S::LoginFailed,
                       QStringLiteral("The TLS handshake with the mail server at %1 failed (%2)")
                           .arg(where, curlError),
                       conv);
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return failure(S::LoginFailed,
                       QStringLiteral("The certificate of the mail server at %1 could not be "
                                      "verified (%2)")
                           .arg(where, curlError),
                       conv);
    case CURLE_USE_SSL_FAILED:
        return failure(S::LoginFailed,
                       QStringLiteral("The mail server at %1 would not start TLS").arg(where),
                       conv);
    case CURLE_LOGIN_DENIED:
        return failure(S::LoginFailed,
                       QStringLiteral("The mail server refused the user name or password: %1")
                           .arg(reply),
                       conv);
    default:
        break;
    }
    // Past the login, a negative reply is a refusal of the step it answers.
    const bool negativeReply = !reply.isEmpty() && (reply.at(0) == u'4' || reply.at(0) == u'5');
    const QByteArray &command = conv.lastCommand;
    if (reply.startsWith(QLatin1String("552")) && (commandIs(command, "MAIL FROM") || commandIs(command, "DATA")))
        return failure(S::Refused,
                       QStringLiteral("The mail server refused the message as too large: %1").arg(reply),
                       conv);
    if (negativeReply && commandIs(command, "MAIL FROM"))
        return failure(S::Refused, QStringLiteral("The mail server refused the sender: %1").arg(reply),
                       conv);
    if (negativeReply && commandIs(command, "RCPT TO")) {
        const QString recipient = QString::fromUtf8(command.mid(8)).trimmed();
        return failure(S::Refused,
                       QStringLiteral("The mail server refused the recipient %1: %2")
                           .arg(recipient, reply),
                       conv);
    }
    if (negativeReply && commandIs(command, "DATA"))
        return failure(S::Refused,
                       QStringLiteral("The mail server refused the message: %1").arg(reply), conv);
    if (negativeReply && (commandIs(command, "AUTH") || commandIs(command, "EHLO")
                          || commandIs(command, "HELO") || command.isEmpty()))
        return failure(S::LoginFailed,
                       QStringLiteral("The mail server at %1 turned the connection down: %2")
                           .arg(where, reply),
                       conv);
    return failure(S::Failed,
                   QStringLiteral("The conversation with the mail server at %1 broke off (%2)")
                       .arg(where, curlError),
                   conv);
}

} // namespace

SendResult SendMail(const SmtpServer &server, const QString &mailFrom, const QStringList &rcptTo,
                    const QByteArray &message, const std::atomic_bool *cancel)
{
    initCurl();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    CURL *h = curl.get();
    const QByteArray url = QStringLiteral("%1://%2:%3")
                               .arg(server.ssl ? u"smtps" : u"smtp", server.host)
                               .arg(server.port)
                               .toUtf8();
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    // An IP address or a host name only: no path, no credentials in the URL.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    if (!server.ssl)
        curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray caFile = server.caFile.toLocal8Bit();
    if (!caFile.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, caFile.constData());
    const QByteArray user = server.userName.toUtf8();
    const QByteArray password = server.password.toUtf8();
    if (!user.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData());
    }
    // The envelope: addresses go in as given, never a line break (they come from checked
    // addresses, but a break here would be a command of its own).
    QByteArray from = "<" + mailFrom.toUtf8() + ">";
    from.replace('\r', "").replace('\n', "");
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, from.constData());
    curl_slist *recipients = nullptr;
    for (const QString &to : rcptTo) {
        QByteArray rcpt = "<" + to.toUtf8() + ">";
        rcpt.replace('\r', "").replace('\n', "");
        recipients = curl_slist_append(recipients, rcpt.constData());
    }
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> rcptList(recipients,
                                                                         curl_slist_free_all);
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, recipients);
    ReadSource source{&message};
    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(h, CURLOPT_READFUNCTION, readMessage);
    curl_easy_setopt(h, CURLOPT_READDATA, &source);
    curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(message.size()));
    Conversation conv;
    curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, trace);
    curl_easy_setopt(h, CURLOPT_DEBUGDATA, &conv);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, cancel);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, 60L);
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);

    const CURLcode code = curl_easy_perform(h);
    if (code == CURLE_OK) {
        SendResult r;
        r.status = SendResult::Status::Sent;
        r.serverReply = QString::fromUtf8(conv.lastReply);
        r.message = QStringLiteral("Email was sent successfully");
        return r;
    }
    const char *detail = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
    return classify(code, server, conv, detail);
}

} // namespace quorvo
