#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>
#include <functional>

namespace quorvo {

// How one HTTP request may behave. The defaults suit a small answer from a web service.
struct HttpOptions
{
    int connectTimeoutSeconds = 30;
    // Fewer than stallBytesPerSecond bytes a second for this long ends the transfer: a server
    // that stalls midway.
    int stallTimeoutSeconds = 90;
    int stallBytesPerSecond = 1;
    // The whole transfer; 0: no limit beyond the stall time-out.
    int totalTimeoutSeconds = 0;
    // 0: a redirect is not followed, its target comes back in HttpResult::location.
    int maxRedirects = 5;
    // A redirect may lead to HTTPS only, even from a plain address.
    bool redirectsToHttpsOnly = false;
    // A larger answer, announced or counted while it arrives, is refused.
    qint64 maxBodyBytes = 16 * 1024 * 1024;
    // The certificates a server's chain must end in; empty: the system's CA store.
    QString caFile;
    // Polled while the transfer runs (from the thread that runs it); true ends it.
    const std::atomic_bool *cancel = nullptr;
    // Bytes of the answer received so far and its announced size (-1 while unknown). Called
    // on the thread that runs the transfer.
    std::function<void(qint64 received, qint64 total)> progress;
};

struct HttpResult
{
    enum class Status {
        // The server answered, whatever its status code.
        Answered,
        // No answer: not reachable, refused, timed out, TLS or certificate failure, or the
        // connection closed before the whole answer arrived.
        NoAnswer,
        TooLarge,
        Cancelled,
        // The local file of a download could not be written.
        FileError,
    };
    Status status = Status::NoAnswer;
    int httpStatus = 0;
    // The answer's body (empty for downloads to a file).
    QByteArray body;
    QByteArray contentType;
    // The target of a redirect that was not followed.
    QString location;
    // What went wrong, for a person; empty on an answer.
    QString error;

    // An answer with a 2xx status.
    bool ok() const { return status == Status::Answered && httpStatus >= 200 && httpStatus < 300; }
    // The error, or the status code for an answer that is not a success.
    QString failureText() const;
};

// One part of a multipart/form-data body; a part with a file name is sent as a file.
struct MultipartField
{
    QByteArray name;
    QByteArray data;
    QByteArray fileName;
    QByteArray contentType;
};

// HTTP and HTTPS only (also after redirects, and never from HTTPS down to HTTP), with the
// server's certificate and name checked. Each call blocks until done: run it off the user
// interface thread.
HttpResult HttpGet(const QString &url, const HttpOptions &options = {});
// The answer's body goes to path through a temporary file in the same folder, which replaces
// path only when a 2xx answer arrived whole; otherwise path stays as it was and nothing is
// left behind.
HttpResult HttpGetToFile(const QString &url, const QString &path, const HttpOptions &options = {});
HttpResult HttpPost(const QString &url, const QByteArray &body, const QByteArray &contentType,
                    const HttpOptions &options = {});
HttpResult HttpPostMultipart(const QString &url, const QList<MultipartField> &fields,
                             const HttpOptions &options = {});

// Whether HTTPS (and TLS for mail) is available: libcurl was built with a TLS library, on
// Debian the system's OpenSSL.
bool TlsLibrariesReady();

} // namespace quorvo
