#include "online/httpclient.h"

#include "buildconfig.h"

#include <QSaveFile>
#include <QUrl>
#include <curl/curl.h>
#include <memory>

namespace quorvo {

namespace {

using Status = HttpResult::Status;

// Where the answer's body goes while it arrives.
struct Sink
{
    const HttpOptions *options = nullptr;
    QByteArray *memory = nullptr;
    QSaveFile *file = nullptr;
    qint64 received = 0;
    bool tooLarge = false;
    bool fileFailed = false;
};

size_t writeBody(char *data, size_t size, size_t count, void *user)
{
    auto *sink = static_cast<Sink *>(user);
    const qint64 n = qint64(size * count);
    if (sink->received + n > sink->options->maxBodyBytes) {
        sink->tooLarge = true;
        return 0;
    }
    sink->received += n;
    if (sink->file) {
        if (sink->file->write(data, n) != n) {
            sink->fileFailed = true;
            return 0;
        }
    } else {
        sink->memory->append(data, n);
    }
    return size_t(n);
}

int transferInfo(void *user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t)
{
    const auto *sink = static_cast<const Sink *>(user);
    const HttpOptions &options = *sink->options;
    if (options.cancel && options.cancel->load())
        return 1;
    if (options.progress)
        options.progress(qint64(now), total > 0 ? qint64(total) : -1);
    return 0;
}

QString hostOf(const QString &url)
{
    const QUrl u(url);
    return u.port() > 0 ? QStringLiteral("%1:%2").arg(u.host()).arg(u.port()) : u.host();
}

QString describe(CURLcode code, const QString &url, const char *detail)
{
    const QString where = hostOf(url);
    switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
        return QStringLiteral("The address %1 is not an HTTP or HTTPS address (%2)")
            .arg(url, detail);
    case CURLE_URL_MALFORMAT:
        return QStringLiteral("The address %1 is not valid").arg(url);
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("The server %1 is not known").arg(where);
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("No server answers at %1 (%2)").arg(where, detail);
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("The server at %1 did not answer in time").arg(where);
    case CURLE_TOO_MANY_REDIRECTS:
        return QStringLiteral("The server at %1 redirected too many times").arg(where);
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("The TLS handshake with %1 failed (%2)").arg(where, detail);
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("The certificate of %1 could not be verified (%2)")
            .arg(where, detail);
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        return QStringLiteral("The connection to %1 broke off before the whole answer arrived")
            .arg(where);
    default:
        return QStringLiteral("The request to %1 failed (%2)").arg(where, detail);
    }
}

// The settings every request shares; the caller adds the method and its body.
struct Request
{
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle{curl_easy_init(), curl_easy_cleanup};
    QByteArray url;
    QByteArray caFile;
    char error[CURL_ERROR_SIZE] = {};

    Request(const QString &address, const HttpOptions &options, Sink &sink)
        : url(address.toUtf8()), caFile(options.caFile.toLocal8Bit())
    {
        static const CURLcode globalInit = curl_global_init(CURL_GLOBAL_DEFAULT);
        Q_UNUSED(globalInit);
        CURL *h = handle.get();
        curl_easy_setopt(h, CURLOPT_URL, url.constData());
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
        // A redirect never leaves HTTPS for a plain connection.
        const bool secure = address.startsWith(QLatin1String("https:"), Qt::CaseInsensitive);
        curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR,
                         secure || options.redirectsToHttpsOnly ? "https" : "http,https");
        curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, options.maxRedirects > 0 ? 1L : 0L);
        curl_easy_setopt(h, CURLOPT_MAXREDIRS, long(options.maxRedirects));
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!caFile.isEmpty())
            curl_easy_setopt(h, CURLOPT_CAINFO, caFile.constData());
        curl_easy_setopt(h, CURLOPT_USERAGENT, "Quorvo/" QUORVO_VERSION);
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, long(options.connectTimeoutSeconds));
        curl_easy_setopt(h, CURLOPT_TIMEOUT, long(options.totalTimeoutSeconds));
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, long(options.stallBytesPerSecond));
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, long(options.stallTimeoutSeconds));
        // An announced size above the limit is refused before a byte of the body is read.
        curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(options.maxBodyBytes));
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, writeBody);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, transferInfo);
        curl_easy_setopt(h, CURLOPT_XFERINFODATA, &sink);
        curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error);
    }

    HttpResult perform(const Sink &sink, const HttpOptions &options)
    {
        CURL *h = handle.get();
        const CURLcode code = curl_easy_perform(h);
        HttpResult r;
        if (code == CURLE_OK) {
            r.status = Status::Answered;
            long status = 0;
            curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
            r.httpStatus = int(status);
            const char *type = nullptr;
            if (curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
                r.contentType = type;
            const char *target = nullptr;
            if (curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &target) == CURLE_OK && target)
                r.location = QString::fromUtf8(target);
            return r;
        }
        const QString address = QString::fromUtf8(url);
        if (code == CURLE_ABORTED_BY_CALLBACK) {
            r.status = Status::Cancelled;
            r.error = QStringLiteral("The transfer was cancelled");
        } else if (sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            r.status = Status::TooLarge;
            r.error = QStringLiteral("The answer from %1 is larger than %2 bytes")
                          .arg(hostOf(address))
                          .arg(options.maxBodyBytes);
        } else if (sink.fileFailed) {
            r.status = Status::FileError;
            r.error = QStringLiteral("The downloaded file could not be written (%1)")
                          .arg(sink.file->errorString());
        } else {
            r.status = Status::NoAnswer;
            r.error = describe(code, address, error[0] ? error : curl_easy_strerror(code));
        }
        return r;
    }
};

HttpResult toMemory(Request &request, Sink &sink, const HttpOptions &options)
{
    QByteArray body;
    sink.memory = &body;
    HttpResult r = request.perform(sink, options);
    r.body = std::move(body);
    return r;
}

struct Headers
{
    curl_slist *list = nullptr;
    ~Headers() { curl_slist_free_all(list); }
};

} // namespace

QString HttpResult::failureText() const
{
    if (status != Status::Answered)
        return error;
    return QStringLiteral("The server answered with status %1").arg(httpStatus);
}

HttpResult HttpGet(const QString &url, const HttpOptions &options)
{
    Sink sink{&options};
    Request request(url, options, sink);
    return toMemory(request, sink, options);
}

HttpResult HttpGetToFile(const QString &url, const QString &path, const HttpOptions &options)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        HttpResult r;
        r.status = Status::FileError;
        r.error = QStringLiteral("%1 cannot be written (%2)").arg(path, file.errorString());
        return r;
    }
    Sink sink{&options};
    sink.file = &file;
    Request request(url, options, sink);
    HttpResult r = request.perform(sink, options);
    if (!r.ok()) {
        file.cancelWriting();
        return r;
    }
    if (!file.commit()) {
        r.status = Status::FileError;
        r.error = QStringLiteral("%1 cannot be written (%2)").arg(path, file.errorString());
    }
    return r;
}

HttpResult HttpPost(const QString &url, const QByteArray &body, const QByteArray &contentType,
                    const HttpOptions &options)
{
    Sink sink{&options};
    Request request(url, options, sink);
    CURL *h = request.handle.get();
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.constData());
    Headers headers;
    const QByteArray typeHeader = "Content-Type: " + contentType;
    headers.list = curl_slist_append(nullptr, typeHeader.constData());
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.list);
    return toMemory(request, sink, options);
}

HttpResult HttpPostMultipart(const QString &url, const QList<MultipartField> &fields,
                             const HttpOptions &options)
{
    Sink sink{&options};
    Request request(url, options, sink);
    CURL *h = request.handle.get();
    std::unique_ptr<curl_mime, decltype(&curl_mime_free)> mime(curl_mime_init(h), curl_mime_free);
    for (const MultipartField &field : fields) {
        curl_mimepart *part = curl_mime_addpart(mime.get());
        curl_mime_name(part, field.name.constData());
        curl_mime_data(part, field.data.constData(), size_t(field.data.size()));
        if (!field.fileName.isEmpty())
            curl_mime_filename(part, field.fileName.constData());
        if (!field.contentType.isEmpty())
            curl_mime_type(part, field.contentType.constData());
    }
    curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.get());
    return toMemory(request, sink, options);
}

bool TlsLibrariesReady()
{
    const curl_version_info_data *info = curl_version_info(CURLVERSION_NOW);
    return info && (info->features & CURL_VERSION_SSL) != 0;
}

} // namespace quorvo
