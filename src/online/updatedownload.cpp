#include "online/updatedownload.h"

#include "online/httpclient.h"

#include <QUrl>
#include <algorithm>

namespace quorvo {

namespace {

// What the version check and the update may do: three redirects, to HTTPS only, and a
// transfer slower than 100 bytes a second for half a minute has stalled.
HttpOptions updateOptions(qint64 limit)
{
    HttpOptions options;
    options.connectTimeoutSeconds = 20;
    options.stallTimeoutSeconds = 30;
    options.stallBytesPerSecond = 100;
    options.maxRedirects = 3;
    options.redirectsToHttpsOnly = true;
    options.maxBodyBytes = limit;
    return options;
}

UpdateHttpResult fromHttp(const HttpResult &r)
{
    UpdateHttpResult result;
    result.answered = r.status == HttpResult::Status::Answered;
    result.status = r.httpStatus;
    result.cancelled = r.status == HttpResult::Status::Cancelled;
    result.tooLarge = r.status == HttpResult::Status::TooLarge;
    result.error = r.error;
    return result;
}

UpdateHttpResult refusedAddress()
{
    UpdateHttpResult result;
    result.error = QStringLiteral("the address is neither HTTPS nor on this computer");
    return result;
}

} // namespace

bool IsLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    if (host == QLatin1String("::1"))
        return true;
    // 127.0.0.0/8, written as four decimal numbers.
    const QStringList parts = host.split(QLatin1Char('.'));
    if (parts.size() != 4 || parts.first() != QLatin1String("127"))
        return false;
    for (const QString &part : parts) {
        bool ok = false;
        const int n = part.toInt(&ok);
        if (!ok || n < 0 || n > 255)
            return false;
    }
    return true;
}

bool IsAllowedUpdateAddress(const QString &url)
{
    const QUrl u(url);
    if (!u.isValid() || u.host().isEmpty())
        return false;
    const QString scheme = u.scheme().toLower();
    return scheme == QLatin1String("https") ||
           (scheme == QLatin1String("http") && IsLoopbackHost(u.host()));
}

UpdateHttpResult UpdateHttpGet(const QString &url, QByteArray *body, qint64 limit)
{
    body->clear();
    if (!IsAllowedUpdateAddress(url))
        return refusedAddress();
    HttpResult r = HttpGet(url, updateOptions(limit));
    // What came before a failure is no answer.
    if (r.status == HttpResult::Status::Answered)
        *body = std::move(r.body);
    return fromHttp(r);
}

UpdateHttpResult UpdateHttpGetToFile(const QString &url, const QString &path, qint64 limit,
                                     const UpdateProgress &progress, const std::atomic_bool *cancel)
{
    if (!IsAllowedUpdateAddress(url))
        return refusedAddress();
    HttpOptions options = updateOptions(limit);
    options.cancel = cancel;
    if (progress)
        options.progress = [&progress](qint64 received, qint64 total) {
            progress(received, std::max<qint64>(total, 0));
        };
    return fromHttp(HttpGetToFile(url, path, options));
}

} // namespace quorvo
