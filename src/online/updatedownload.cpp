#include "online/updatedownload.h"

#include <QFile>
#include <QUrl>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace quorvo {

namespace {

void initCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer
{
    std::function<bool(const char *, qint64)> sink;
    qint64 received = 0;
    qint64 limit = 0;
    bool tooLarge = false;
    const UpdateProgress *progress = nullptr;
    const std::atomic_bool *cancel = nullptr;
};

size_t writeBody(char *data, size_t size, size_t count, void *user)
{
    auto *t = static_cast<Transfer *>(user);
    const auto n = qint64(size * count);
    if (t->received + n > t->limit) {
        t->tooLarge = true;
        return 0;
    }
    t->received += n;
    return t->sink(data, n) ? size_t(n) : 0;
}

int onProgress(void *user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t)
{
    const auto *t = static_cast<const Transfer *>(user);
    if (t->progress && *t->progress)
        (*t->progress)(qint64(now), qint64(total));
    return t->cancel && t->cancel->load() ? 1 : 0;
}

bool isLoopbackHost(const QString &host)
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

UpdateHttpResult get(const QString &url, Transfer &t)
{
    UpdateHttpResult result;
    if (!IsAllowedUpdateAddress(url)) {
        result.error = QStringLiteral("the address is neither HTTPS nor on this computer");
        return result;
    }
    initCurl();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        result.error = QStringLiteral("the HTTP client could not be started");
        return result;
    }
    const QByteArray address = url.toUtf8();
    CURL *c = curl.get();
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_URL, address.constData());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 20L);
    // A transfer slower than 100 bytes a second for half a minute has stalled.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 100L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 30L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_USERAGENT, "Quorvo");
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    const CURLcode code = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.status);
    result.tooLarge = t.tooLarge;
    result.cancelled = code == CURLE_ABORTED_BY_CALLBACK;
    result.answered = code == CURLE_OK;
    if (!result.answered) {
        result.error = t.tooLarge     ? QStringLiteral("the answer is larger than allowed")
                       : errorText[0] ? QString::fromUtf8(errorText)
                                      : QString::fromUtf8(curl_easy_strerror(code));
    }
    return result;
}

} // namespace

bool IsAllowedUpdateAddress(const QString &url)
{
    const QUrl u(url);
    if (!u.isValid() || u.host().isEmpty())
        return false;
    const QString scheme = u.scheme().toLower();
    return scheme == QLatin1String("https") ||
           (scheme == QLatin1String("http") && isLoopbackHost(u.host()));
}

UpdateHttpResult UpdateHttpGet(const QString &url, QByteArray *body, qint64 limit)
{
    body->clear();
    Transfer t;
    t.limit = limit;
    t.sink = [body](const char *data, qint64 n) {
        body->append(data, n);
        return true;
    };
    UpdateHttpResult result = get(url, t);
    if (!result.answered)
        body->clear();
    return result;
}

UpdateHttpResult UpdateHttpGetToFile(const QString &url, const QString &path, qint64 limit,
                                     const UpdateProgress &progress, const std::atomic_bool *cancel)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        UpdateHttpResult result;
        result.error = file.errorString();
        return result;
    }
    Transfer t;
    t.limit = limit;
    t.progress = &progress;
    t.cancel = cancel;
    t.sink = [&file](const char *data, qint64 n) { return file.write(data, n) == n; };
    UpdateHttpResult result = get(url, t);
    if (!file.flush() && result.answered) {
        result.answered = false;
        result.error = file.errorString();
    }
    return result;
}

} // namespace quorvo
