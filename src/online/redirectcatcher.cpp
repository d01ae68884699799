#include "online/redirectcatcher.h"

#include <QFile>
#include <QHostAddress>
#include <QPointer>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>
#include <QtEndian>
#include <array>
#include <openssl/crypto.h>
#include <optional>
#include <unistd.h>
#include <utility>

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
const char *const RefusedPage =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Quorvo</title></head><body>"
    "<p>This answer does not belong to the login under way.</p></body></html>";

void answer(QTcpSocket *socket, const char *status, const QByteArray &body)
{
    QByteArray reply = QByteArray("HTTP/1.1 ") + status + "\r\n";
    reply += "Content-Type: text/html; charset=utf-8\r\n";
    reply += "Cache-Control: no-store\r\nConnection: close\r\n";
    reply += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    socket->write(reply);
    socket->disconnectFromHost();
}

QString newState()
{
    std::array<quint32, 8> words;
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(words.data()), sizeof(words))
            .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// An end of a TCP connection as the kernel's tables write it: each 32-bit word of the
// address's bytes (in network order) read as a number of this machine, then the port, all in
// upper-case hexadecimal.
QByteArray tableEndpoint(const QByteArray &address, quint16 port)
{
    QByteArray text;
    for (qsizetype at = 0; at + 4 <= address.size(); at += 4)
        text += QByteArray::number(qFromUnaligned<quint32>(address.constData() + at), 16)
                    .toUpper()
                    .rightJustified(8, '0');
    return text + ':' + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
}

QByteArray ipv4Bytes(const QHostAddress &address)
{
    const quint32 word = qToBigEndian(address.toIPv4Address());
    return QByteArray(reinterpret_cast<const char *>(&word), sizeof(word));
}

QByteArray ipv6Bytes(const QHostAddress &address)
{
    // An IPv4 address as the IPv6 socket of a dual-stack client sees it: ::ffff:a.b.c.d.
    const Q_IPV6ADDR bytes = address.toIPv6Address();
    return QByteArray(reinterpret_cast<const char *>(bytes.c), sizeof(bytes.c));
}

// The owner (user id) of the socket at the other end of a loopback connection, from the
// kernel's tables of TCP sockets. *readable: whether any table could be read at all.
std::optional<uint> peerOwner(const QTcpSocket &socket, bool *readable)
{
    *readable = false;
    using Bytes = QByteArray (*)(const QHostAddress &);
    const std::pair<const char *, Bytes> tables[] = {{"/proc/net/tcp", ipv4Bytes},
                                                     {"/proc/net/tcp6", ipv6Bytes}};
    for (const auto &[name, bytes] : tables) {
        QFile table(QString::fromLatin1(name));
        if (!table.open(QIODevice::ReadOnly))
            continue;
        *readable = true;
        const QByteArray peer = tableEndpoint(bytes(socket.peerAddress()), socket.peerPort());
        const QByteArray ours = tableEndpoint(bytes(socket.localAddress()), socket.localPort());
        table.readLine(); // the heading
        while (!table.atEnd()) {
            // sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid ...
            const QList<QByteArray> fields = table.readLine().simplified().split(' ');
            if (fields.size() > 7 && fields.at(1) == peer && fields.at(2) == ours) {
                bool ok = false;
                const uint uid = fields.at(7).toUInt(&ok);
                return ok ? std::optional<uint>(uid) : std::nullopt;
            }
        }
    }
    return std::nullopt;
}

} // namespace

bool CarriesState(const QString &query, const QString &state)
{
    const QStringList given =
        QUrlQuery(query).allQueryItemValues(QStringLiteral("state"), QUrl::FullyDecoded);
    if (state.isEmpty() || given.size() != 1)
        return false;
    const QByteArray a = given.first().toUtf8();
    const QByteArray b = state.toUtf8();
    return a.size() == b.size() &&
           CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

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
    m_state = newState();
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
        const QString fragment =
            QString::fromUtf8(query < 0 ? QByteArray() : target.mid(query + 1));
        if (!isThisLogin(*socket, fragment)) {
            answer(socket, "403 Forbidden", RefusedPage);
            return;
        }
        answer(socket, "200 OK", DonePage);
        const QString page = redirectUri();
        // One answer per login: whatever comes later is not this login's.
        close();
        Q_EMIT redirected(page + u'#' + fragment);
    } else {
        answer(socket, "404 Not Found", {});
    }
}

bool RedirectCatcher::isThisLogin(const QTcpSocket &socket, const QString &query) const
{
    if (!CarriesState(query, m_state))
        return false;
    // The state is no secret from the other users while a browser started with the login
    // address shows it on its command line; the answer must come from this user's process
    // too. Without the kernel's tables the state alone decides.
    bool readable = false;
    const std::optional<uint> owner = peerOwner(socket, &readable);
    return !readable || (owner && *owner == uint(::geteuid()));
}

} // namespace quorvo
