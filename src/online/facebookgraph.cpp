#include "online/facebookgraph.h"

#include "buildconfig.h"
#include "online/redirectcatcher.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

namespace quorvo {

namespace {

QString buildValue(const char *environmentName, const char *compiled)
{
    const QString value = qEnvironmentVariable(environmentName);
    return value.isEmpty() ? QString::fromUtf8(compiled) : value;
}

QString withSlash(QString base)
{
    if (!base.endsWith(u'/'))
        base += u'/';
    return base;
}

// A value put into a query: a token is letters and digits, anything else is encoded so that
// it cannot end the value.
QString queryValue(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString graphAddress(const FacebookConfig &config, const char *path, const QString &token)
{
    return config.graphBase + QLatin1String(path) + QStringLiteral("?access_token=") +
           queryValue(token);
}

// The answer's JSON object, or why there is none.
std::optional<QJsonObject> jsonObject(const QByteArray &body, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        *error = QStringLiteral("Facebook's answer could not be read (it is not JSON)");
        return std::nullopt;
    }
    return doc.object();
}

} // namespace

FacebookConfig FacebookConfig::fromBuild()
{
    FacebookConfig c;
    c.webBase = withSlash(buildValue("QUORVO_FACEBOOK_WEB", QUORVO_FACEBOOK_WEB));
    c.graphBase = withSlash(buildValue("QUORVO_FACEBOOK_GRAPH", QUORVO_FACEBOOK_GRAPH));
    c.appId = buildValue("QUORVO_FACEBOOK_APP_ID", QUORVO_FACEBOOK_APP_ID);
    c.appSecret = buildValue("QUORVO_FACEBOOK_APP_SECRET", QUORVO_FACEBOOK_APP_SECRET);
    return c;
}

QByteArray UrlEncodeBytes(const QByteArray &bytes)
{
    // Qt keeps letters, digits and - . _ ~ by itself; "~" goes encoded here.
    return bytes.toPercentEncoding("/:;?", "~");
}

QString LoginDialogAddress(const FacebookConfig &config, const QString &redirectUri,
                           const QString &state)
{
    return config.webBase + QStringLiteral("dialog/oauth/?client_id=") + queryValue(config.appId) +
           QStringLiteral("&redirect_uri=") + redirectUri +
           QStringLiteral("&response_type=token&scope=publish_actions&state=") + queryValue(state);
}

QString TokenExchangeAddress(const FacebookConfig &config, const QString &token)
{
    return config.graphBase + QStringLiteral("oauth/access_token?client_id=") +
           queryValue(config.appId) + QStringLiteral("&client_secret=") +
           queryValue(config.appSecret) +
           QStringLiteral("&grant_type=fb_exchange_token&fb_exchange_token=") + queryValue(token);
}

QString PhotoUploadAddress(const FacebookConfig &config, const QString &token)
{
    return graphAddress(config, "me/photos", token);
}

QString StatusMessageAddress(const FacebookConfig &config, const QString &token)
{
    return graphAddress(config, "me/feed", token);
}

std::optional<RedirectToken> ReadRedirect(const QString &address, const QString &redirectUri,
                                          const QString &state)
{
    static const QString marker = QStringLiteral("#access_token=");
    const qsizetype at = address.indexOf(marker);
    if (at < 0)
        return std::nullopt;
    const QUrl page(address);
    const QUrl expected(redirectUri);
    if (page.scheme() != expected.scheme() || page.host() != expected.host() ||
        page.port() != expected.port() || page.path() != expected.path() ||
        !CarriesState(address.mid(at + 1), state))
        return std::nullopt;
    RedirectToken r;
    const qsizetype start = at + marker.size();
    const qsizetype end = address.indexOf(u'&', start);
    r.token = address.mid(start, end < 0 ? -1 : end - start);
    if (r.token.isEmpty())
        return std::nullopt;
    static const QString lifetimeKey = QStringLiteral("expires_in=");
    const QString lower = address.toLower();
    const qsizetype lifetimeAt = lower.indexOf(lifetimeKey);
    if (lifetimeAt >= 0) {
        // At most seven digits: a lifetime of more than 115 days is not expected.
        const QString text = lower.mid(lifetimeAt + lifetimeKey.size(), 7);
        qsizetype digits = 0;
        while (digits < text.size() && text.at(digits).isDigit())
            ++digits;
        if (digits > 0)
            r.lifetimeSeconds = text.left(digits).toLongLong();
    }
    return r;
}

ExchangeAnswer ReadExchangeAnswer(const HttpResult &answer)
{
    ExchangeAnswer r;
    if (answer.status != HttpResult::Status::Answered) {
        r.error = answer.error;
        return r;
    }
    // Older servers answer in form encoding, newer ones in JSON.
    if (answer.body.startsWith("access_token=")) {
        r.token = QUrlQuery(QString::fromUtf8(answer.body.trimmed()))
                      .queryItemValue(QStringLiteral("access_token"), QUrl::FullyDecoded);
    } else if (const auto json = jsonObject(answer.body, &r.error)) {
        r.token = json->value(QStringLiteral("access_token")).toString();
        if (r.token.isEmpty())
            r.error = QStringLiteral("Facebook's answer to the token exchange holds no token");
    }
    if (!answer.ok() && r.error.isEmpty()) {
        r.token.clear();
        r.error = answer.failureText();
    }
    return r;
}

PostOutcome ReadPostAnswer(const HttpResult &answer)
{
    using Kind = PostOutcome::Kind;
    if (answer.status != HttpResult::Status::Answered)
        return {Kind::Failed, answer.error};
    const QByteArray &body = answer.body;
    const bool refused = body.contains("\"error\":") || body.toLower().contains("bad request") ||
                         body.contains("\"error_code\":") || answer.httpStatus == 400 ||
                         answer.httpStatus == 401 || answer.httpStatus == 403;
    QString error;
    const std::optional<QJsonObject> json = jsonObject(body, &error);
    if (refused) {
        QString reason = json ? json->value(QStringLiteral("error"))
                                    .toObject()
                                    .value(QStringLiteral("message"))
                                    .toString()
                              : QString();
        if (reason.isEmpty())
            reason = answer.failureText();
        return {Kind::Refused, QStringLiteral("Facebook refused the post: %1").arg(reason)};
    }
    if (!answer.ok())
        return {Kind::Failed,
                QStringLiteral("Facebook could not take the post: %1").arg(answer.failureText())};
    if (!json)
        return {Kind::Failed, error};
    if (json->value(QStringLiteral("id")).toString().isEmpty())
        return {Kind::Failed, QStringLiteral("Facebook's answer does not name the new post")};
    return {Kind::Posted, QStringLiteral("Successfully posted to Facebook")};
}

PostOutcome PostToFacebook(const FacebookConfig &config, const QString &token,
                           const ShareContent &content, const HttpOptions &options)
{
    if (!content.photo) {
        const QByteArray body = "message=" + UrlEncodeBytes(content.text.toUtf8());
        return ReadPostAnswer(HttpPost(StatusMessageAddress(config, token), body,
                                       "application/x-www-form-urlencoded", options));
    }
    QFile file(content.filePath);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxPhotoBytes)
        return {PostOutcome::Kind::Failed,
                QStringLiteral("The picture %1 cannot be read (%2)")
                    .arg(content.filePath,
                         file.isOpen() ? QStringLiteral("it is too large") : file.errorString())};
    MultipartField source;
    source.name = "source";
    source.fileName = QFileInfo(content.filePath).fileName().toUtf8();
    source.contentType = "application/octet-stream";
    source.data = file.readAll();
    return ReadPostAnswer(HttpPostMultipart(PhotoUploadAddress(config, token), {source}, options));
}

} // namespace quorvo
