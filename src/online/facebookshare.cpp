#include "online/facebookshare.h"

#include "core/corecontext.h"
#include "core/settingsfile.h"
#include "online/backgroundtask.h"
#include "online/redirectcatcher.h"
#include "online/secretsetting.h"
#include "platform/desktopopener.h"
#include "repository/contentfiles.h"
#include "repository/iconlist.h"
#include "repository/itemrecord.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>

#include <memory>

namespace quorvo {

namespace {

bool isPictureCaption(const QString &caption)
{
    const QString suffix = QFileInfo(caption).suffix().toLower();
    return !suffix.isEmpty() && IsImageExtension(u'.' + suffix);
}

} // namespace

bool CanShareOnFacebook(const ItemRecord &item)
{
    return item.ContentType == ctText || item.ContentType == ctLink ||
           isPictureCaption(item.Caption);
}

ShareContent ShareContentOf(const CoreContext &ctx, const ItemRecord &item)
{
    ShareContent c;
    if (isPictureCaption(item.Caption)) {
        c.photo = true;
        c.filePath = readSetting(*ctx.Settings, keys::ZipFolder)
                         ? ctx.folders.TempFolder + item.Caption
                         : contentPath(ctx, item.Caption);
    } else {
        c.text = item.TheContent;
    }
    return c;
}

FacebookShare::FacebookShare(CoreContext &ctx, SecretStore &keyring, DesktopOpener &browser,
                             FacebookConfig config, QObject *parent)
    : QObject(parent), m_ctx(ctx), m_keyring(keyring), m_browser(browser),
      m_config(std::move(config)), m_catcher(new RedirectCatcher(this)),
      m_task(new BackgroundTask(this))
{
    connect(m_catcher, &RedirectCatcher::redirected, this, &FacebookShare::redirected);
}

FacebookShare::~FacebookShare() = default;

bool FacebookShare::busy() const
{
    return m_active;
}

QString FacebookShare::storedToken()
{
    return SecretSetting(*m_ctx.Settings, m_keyring, keys::AccessToken).read();
}

void FacebookShare::ShareonFacebook1Click(const ShareContent &content)
{
    if (m_task->busy())
        return;
    m_catcher->close();
    m_content = content;
    m_active = true;
    m_loggedIn = false;
    m_token = storedToken();
    if (m_token.isEmpty())
        startLogin();
    else
        post();
}

void FacebookShare::cancel()
{
    if (!m_active)
        return;
    m_catcher->close();
    m_task->cancel();
    if (!m_task->busy())
        end(false, QStringLiteral("Sharing on Facebook was cancelled"));
}

void FacebookShare::startLogin()
{
    if (!m_config.configured()) {
        end(false, QStringLiteral("This build has no Facebook application to log in with"));
        return;
    }
    if (!m_catcher->listen()) {
        end(false, QStringLiteral("The Facebook login cannot start: no local port is free"));
        return;
    }
    m_redirectUri = m_catcher->redirectUri();
    m_loginState = m_catcher->state();
    const QString address = LoginDialogAddress(m_config, m_redirectUri, m_loginState);
    Q_EMIT loginStarted(address);
    if (!m_browser.openAddress(address)) {
        m_catcher->close();
        end(false, QStringLiteral("The desktop's web browser could not be opened for the "
                                  "Facebook login"));
    }
}

void FacebookShare::redirected(const QString &address)
{
    if (!m_active)
        return;
    const std::optional<RedirectToken> redirect =
        ReadRedirect(address, m_redirectUri, m_loginState);
    if (!redirect) {
        end(false, QStringLiteral("The Facebook login was not completed"));
        return;
    }
    if (redirect->lifetimeSeconds >= LongLivedTokenSeconds) {
        storeToken(redirect->token, redirect->lifetimeSeconds);
        post();
        return;
    }
    // A short-lived token is swapped for a long-lived one before it is kept.
    auto answer = std::make_shared<ExchangeAnswer>();
    const QString exchange = TokenExchangeAddress(m_config, redirect->token);
    HttpOptions options = m_http;
    const qint64 lifetime = redirect->lifetimeSeconds;
    m_task->start(
        [answer, exchange, options](const std::atomic_bool &cancel) mutable {
            options.cancel = &cancel;
            *answer = ReadExchangeAnswer(HttpGet(exchange, options));
        },
        [this, answer, lifetime] {
            if (answer->token.isEmpty()) {
                end(false, QStringLiteral("The Facebook token could not be exchanged: %1")
                               .arg(answer->error));
                return;
            }
            storeToken(answer->token, lifetime);
            post();
        });
}

void FacebookShare::storeToken(const QString &token, qint64 lifetimeSeconds)
{
    m_token = token;
    m_loggedIn = true;
    SecretSetting(*m_ctx.Settings, m_keyring, keys::AccessToken).write(token);
    QString expiration;
    if (lifetimeSeconds >= 0) {
        const QDateTime now = m_ctx.clock ? m_ctx.clock->now() : QDateTime::currentDateTime();
        expiration =
            QLocale::system().toString(now.addSecs(lifetimeSeconds).date(), QLocale::ShortFormat);
    }
    writeSetting(*m_ctx.Settings, keys::AccessTokenExpiration, expiration);
    SaveSettings(m_ctx);
}

void FacebookShare::post()
{
    auto outcome = std::make_shared<PostOutcome>();
    HttpOptions options = m_http;
    m_task->start(
        [outcome, options, config = m_config, token = m_token,
         content = m_content](const std::atomic_bool &cancel) mutable {
            options.cancel = &cancel;
            *outcome = PostToFacebook(config, token, content, options);
        },
        [this, outcome] { postDone(*outcome); });
}

void FacebookShare::postDone(const PostOutcome &outcome)
{
    if (outcome.kind != PostOutcome::Kind::Refused) {
        end(outcome.kind == PostOutcome::Kind::Posted, outcome.message);
        return;
    }
    SecretSetting(*m_ctx.Settings, m_keyring, keys::AccessToken).write(QString());
    SaveSettings(m_ctx);
    // A token just given by a login that is refused again will not fare better after another.
    if (m_loggedIn)
        end(false, outcome.message);
    else
        startLogin();
}

void FacebookShare::end(bool posted, const QString &message)
{
    m_active = false;
    m_catcher->close();
    Q_EMIT finished(posted, message);
}

} // namespace quorvo
