#pragma once

#include <QObject>
#include <QString>

class QTcpServer;
class QTcpSocket;

namespace quorvo {

// Whether a redirect's form-encoded query or fragment carries `state`, once and exactly (compared
// in constant time); never for an empty state.
bool CarriesState(const QString &query, const QString &state);

// The end of a login in the desktop's browser: a small HTTP server on loopback whose address
// is the login's redirect page. The token comes back in the address's fragment, which a
// browser never sends, so the page hands it on with a line of script to "/token".
// Any local user can reach a loopback port, so an answer is taken only when it brings back the
// login's state, unguessable and new for each login, and comes from a process of this user;
// everything else is turned away and the catcher keeps waiting for the real one.
class RedirectCatcher final : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *RedirectPath = "/connect/login_success.html";
    static constexpr const char *TokenPath = "/token";

    explicit RedirectCatcher(QObject *parent = nullptr);
    ~RedirectCatcher() override;

    // Listens on a free port of 127.0.0.1 (again, when it did before) for a new login: its
    // state is new, and an earlier login's answer is no longer taken.
    bool listen();
    void close();
    bool listening() const;
    // http://127.0.0.1:<port>/connect/login_success.html
    QString redirectUri() const;
    // The state the login address must carry: 256 random bits from the system's
    // cryptographic source, base64url-encoded.
    QString state() const { return m_state; }

Q_SIGNALS:
    // Once per login: the redirect page's address with what came after "#" (or, for a refused
    // login, the page's query) as its fragment.
    void redirected(const QString &address);

private:
    void serve(QTcpSocket *socket);
    bool isThisLogin(const QTcpSocket &socket, const QString &query) const;

    QTcpServer *m_server;
    QString m_state;
};

} // namespace quorvo
