#pragma once

#include "online/httpclient.h"

#include <QString>

#include <optional>

namespace quorvo {

// Where the program talks to Facebook and as which application. The compiled values are
// CMake cache variables; an environment variable of the same name replaces each one at run
// time (QUORVO_FACEBOOK_WEB, QUORVO_FACEBOOK_GRAPH, QUORVO_FACEBOOK_APP_ID,
// QUORVO_FACEBOOK_APP_SECRET), which is how a test points the program at its own server.
struct FacebookConfig
{
    QString webBase;   // the login dialog's host, ending in "/"
    QString graphBase; // the Graph API's host, ending in "/"
    QString appId;
    QString appSecret;

    static FacebookConfig fromBuild();
    // A build without an application id cannot ask for a login.
    bool configured() const { return !appId.isEmpty(); }
};

// A token whose lifetime is shorter than this is exchanged for a long-lived one first.
inline constexpr qint64 LongLivedTokenSeconds = 5000000;

// Letters, digits and - . / : ; ? _ stay as they are; every other byte is %XX (upper-case
// hexadecimal). "&" and "=" are encoded too, so that a text cannot add fields to the form.
QByteArray UrlEncodeBytes(const QByteArray &bytes);

// state: the login's own unguessable value, which the answer must bring back.
QString LoginDialogAddress(const FacebookConfig &config, const QString &redirectUri,
                           const QString &state);
QString TokenExchangeAddress(const FacebookConfig &config, const QString &token);
QString PhotoUploadAddress(const FacebookConfig &config, const QString &token);
QString StatusMessageAddress(const FacebookConfig &config, const QString &token);

struct RedirectToken
{
    QString token;
    // -1: the address gave no readable lifetime.
    qint64 lifetimeSeconds = -1;
};
// The token of an address that is redirectUri (scheme, host, port and path) with
// "#access_token=" in it and the login's state in its fragment; nothing for any other
// address, another state or an empty token.
std::optional<RedirectToken> ReadRedirect(const QString &address, const QString &redirectUri,
                                          const QString &state);

// The long-lived token of a token exchange's answer, or the reason there is none.
struct ExchangeAnswer
{
    QString token;
    QString error;
};
ExchangeAnswer ReadExchangeAnswer(const HttpResult &answer);

struct PostOutcome
{
    enum class Kind {
        Posted,
        // Facebook said no: an error in the answer, a bad request, or the token refused.
        Refused,
        // No answer, or one that cannot be read: the token stays.
        Failed,
    };
    Kind kind = Kind::Failed;
    QString message;
};
PostOutcome ReadPostAnswer(const HttpResult &answer);

// A larger picture is not sent: Facebook would refuse it after a long upload.
inline constexpr qint64 MaxPhotoBytes = 64 * 1024 * 1024;

// What one share sends: a picture file as a photo, otherwise the text as a status message.
struct ShareContent
{
    bool photo = false;
    QString filePath;
    QString text;
};
PostOutcome PostToFacebook(const FacebookConfig &config, const QString &token,
                           const ShareContent &content, const HttpOptions &options = {});

} // namespace quorvo
