#include "online/redirectcatcher.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace quorvo {

namespace {

// A request line and headers larger than this are not a browser's.
constexpr qsizetype MaxRequestBytes = 16 * 1024;
constexpr int RequestTimeoutMs = 10000;

const char *const ForwardPage =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Quorvo</title></head><body>"
    "<p>Finishing the login&hellip;</p><script>"
    "var rest = window.location.hash.substring(1) || window.location.search.substring(1);"
    "window.location.replace('/token?' + rest);"
    "</script></body></html>";
const char *const DonePage =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Quorvo</title></head><body>"
    "<p>Quorvo has the answer of the login. You can close this page.</p></body></html>";

void answer(QTcpSocket *socket, const char *status, const QByteArray &body)
{
    QByteArray reply = QByteArray("HTTP/1.1 ") + status + "\r\n";
    reply += "Content-Type: text/html; charset=utf-8\r\n";
    reply += "Cache-Control: no-store\r\nConnection: close\r\n";
    reply += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    socket->write(reply);
    socket->disconnectFromHost();
}

} // namespace

RedirectCatcher::RedirectCatcher(QObject *parent) : QObject(parent), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            // A connection that never sends a whole request is dropped.
            QTimer::singleShot(RequestTimeoutMs, socket, [socket] { socket->abort(); });
        }
    });
}

RedirectCatcher::~RedirectCatcher() = default;

bool RedirectCatcher::listen()
{
    if (m_server->isListening())
        return true;
    return m_server->listen(QHostAddress::LocalHost, 0);
}

void RedirectCatcher::close()
{
    m_server->close();
}

bool RedirectCatcher::listening() const
{
    return m_server->isListening();
}

QString RedirectCatcher::redirectUri() const
{
    return QStringLiteral("http://127.0.0.1:%1%2")
        .arg(m_server->serverPort())
        .arg(QLatin1String(RedirectPath));
}

void RedirectCatcher::serve(QTcpSocket *socket)
{
    const QByteArray request = socket->peek(MaxRequestBytes + 1);
    if (request.size() > MaxRequestBytes) {
        answer(socket, "431 Request Header Fields Too Large", {});
        return;
    }
    if (!request.contains("\r\n\r\n"))
        return; // more to come
    socket->readAll();
    const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
    if (requestLine.size() != 3 || requestLine[0] != "GET") {
        answer(socket, "405 Method Not Allowed", {});
        return;
    }
    const QByteArray target = requestLine[1];
    const qsizetype query = target.indexOf('?');
    const QByteArray path = query < 0 ? target : target.left(query);
    if (path == RedirectPath) {
        answer(socket, "200 OK", ForwardPage);
    } else if (path == TokenPath && m_server->isListening()) {
        answer(socket, "200 OK", DonePage);
        const QString page = redirectUri();
        // One answer per login: whatever comes later is not this login's.
        close();
        Q_EMIT redirected(page + u'#' +
                          QString::fromUtf8(query < 0 ? QByteArray() : target.mid(query + 1)));
    } else {
        answer(socket, "404 Not Found", {});
    }
}

} // namespace quorvo
