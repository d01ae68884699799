#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>

namespace quorvo {

// What became of one GET of the version check or the update download.
struct UpdateHttpResult
{
    bool answered = false;  // a complete answer arrived (whatever its status)
    long status = 0;        // the HTTP status of the answer
    bool cancelled = false; // the user stopped it
    bool tooLarge = false;  // the body went past the allowed size; what came is dropped
    QString error;          // why no complete answer arrived
};

// Called on the downloading thread with the bytes so far and the announced total (0 while
// unknown).
using UpdateProgress = std::function<void(qint64 received, qint64 total)>;

// localhost, ::1 or an address in 127.0.0.0/8: this computer.
bool IsLoopbackHost(const QString &host);

// Whether the program may fetch from this address: HTTPS, or plain HTTP to this computer
// only (a loopback address), so that nothing it runs can come in the clear from outside.
bool IsAllowedUpdateAddress(const QString &url);

// GET into memory, at most `limit` bytes. Certificates are verified, at most three
// redirects are followed and only to HTTPS, and a stalled transfer ends after a time-out.
UpdateHttpResult UpdateHttpGet(const QString &url, QByteArray *body, qint64 limit);

// GET into the file at `path`, at most `limit` bytes; the file is replaced only by a whole
// answer with a 2xx status. A transfer that ends before the announced length counts as no
// answer. `cancel`, when set, stops it.
UpdateHttpResult UpdateHttpGetToFile(const QString &url, const QString &path, qint64 limit,
                                     const UpdateProgress &progress,
                                     const std::atomic_bool *cancel);

} // namespace quorvo
