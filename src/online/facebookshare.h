#pragma once

#include "online/facebookgraph.h"

#include <QObject>

namespace quorvo {

struct CoreContext;
struct ItemRecord;
class BackgroundTask;
class DesktopOpener;
class RedirectCatcher;
class SecretStore;

// Whether an item can be shared at all: a text or a link, or a picture by its caption's
// extension.
bool CanShareOnFacebook(const ItemRecord &item);
// What sharing the item sends: its picture file (unpacked into TempFolder when the data
// folder is zipped), otherwise its text.
ShareContent ShareContentOf(const CoreContext &ctx, const ItemRecord &item);

// The "Share on Facebook" command from the click to the post: the stored token is used while
// Facebook takes it; without one, or after a refusal, the login dialog opens in the desktop's
// browser and its redirect comes back to a loopback catcher. A refusal leads to at most one
// new login per share, never a loop. The requests run off the calling thread.
class FacebookShare final : public QObject
{
    Q_OBJECT

public:
    FacebookShare(CoreContext &ctx, SecretStore &keyring, DesktopOpener &browser,
                  FacebookConfig config = FacebookConfig::fromBuild(), QObject *parent = nullptr);
    ~FacebookShare() override;

    // Starts a share; a share under way is given up for it.
    void ShareonFacebook1Click(const ShareContent &content);
    // Gives up the share under way: a login waiting for its redirect, a request running.
    void cancel();
    bool busy() const;
    // Time-outs and limits of the requests (tests shorten them).
    HttpOptions &httpOptions() { return m_http; }

Q_SIGNALS:
    // The login dialog's address, as given to the browser.
    void loginStarted(const QString &address);
    // The end of a share: posted, or why not.
    void finished(bool posted, const QString &message);

private:
    void startLogin();
    void redirected(const QString &address);
    void storeToken(const QString &token, qint64 lifetimeSeconds);
    void post();
    void postDone(const PostOutcome &outcome);
    void end(bool posted, const QString &message);
    QString storedToken();

    CoreContext &m_ctx;
    SecretStore &m_keyring;
    DesktopOpener &m_browser;
    FacebookConfig m_config;
    HttpOptions m_http;
    RedirectCatcher *m_catcher;
    BackgroundTask *m_task;
    ShareContent m_content;
    bool m_active = false;
    bool m_loggedIn = false;
    QString m_token;
    // The redirect page and the state of the login under way.
    QString m_redirectUri;
    QString m_loginState;
};

} // namespace quorvo
