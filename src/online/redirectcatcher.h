#pragma once

#include <QObject>
#include <QString>

class QTcpServer;
class QTcpSocket;

namespace quorvo {

// The end of a login in the desktop's browser: a small HTTP server on loopback whose address
// is the login's redirect page. The token comes back in the address's fragment, which a
// browser never sends, so the page hands it on with a line of script to "/token".
class RedirectCatcher final : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *RedirectPath = "/connect/login_success.html";
    static constexpr const char *TokenPath = "/token";

    explicit RedirectCatcher(QObject *parent = nullptr);
    ~RedirectCatcher() override;

    // Listens on a free port of 127.0.0.1 (again, when it did before).
    bool listen();
    void close();
    bool listening() const;
    // http://127.0.0.1:<port>/connect/login_success.html
    QString redirectUri() const;

Q_SIGNALS:
    // Once per login: the redirect page's address with what came after "#" (or, for a refused
    // login, the page's query) as its fragment.
    void redirected(const QString &address);

private:
    void serve(QTcpSocket *socket);

    QTcpServer *m_server;
};

} // namespace quorvo
