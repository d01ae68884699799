#include "app/instancechannel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QPointer>
#include <QtEndian>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvo {

namespace {

Q_LOGGING_CATEGORY(lcInstance, "quorvo.instance")

// A request is a command and at most the largest text to add, as JSON.
constexpr qsizetype MaxMessageBytes = 6 * MaxAddBytes + 4096;

// A folder that is the user's own and that nobody else may enter.
bool privateFolder(const QString &path, QString *error)
{
    struct stat st = {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        if (error)
            *error = QStringLiteral("%1 is not a folder").arg(path);
        return false;
    }
    if (st.st_uid != ::getuid() || (st.st_mode & 077) != 0) {
        if (error)
            *error = QStringLiteral("%1 belongs to another user or others may enter it").arg(path);
        return false;
    }
    return true;
}

QByteArray framed(const QJsonObject &object)
{
    const QByteArray body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    QByteArray out(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(body.size()), out.data());
    return out + body;
}

// A whole message taken from the front of buffer, when it is there.
std::optional<QJsonObject> takeMessage(QByteArray &buffer, bool *bad)
{
    *bad = false;
    if (buffer.size() < 4)
        return std::nullopt;
    const quint32 length = qFromBigEndian<quint32>(buffer.constData());
    if (length > quint32(MaxMessageBytes)) {
        *bad = true;
        return std::nullopt;
    }
    if (buffer.size() < 4 + qsizetype(length))
        return std::nullopt;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(buffer.mid(4, length), &parseError);
    buffer.remove(0, 4 + length);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        *bad = true;
        return std::nullopt;
    }
    return doc.object();
}

bool peerIsThisUser(QLocalSocket *socket)
{
    ucred peer = {};
    socklen_t size = sizeof peer;
    return ::getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) ==
               0 &&
           peer.uid == ::getuid();
}

} // namespace

QString instanceSocketPath(QString *error)
{
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::tempPath() + QStringLiteral("/quorvo-%1").arg(::getuid());
    else
        base += QStringLiteral("/quorvo");
    ::mkdir(QFile::encodeName(base).constData(), 0700);
    if (!privateFolder(base, error))
        return {};
    return base + QStringLiteral("/instance");
}

InstanceServer::InstanceServer(QObject *parent) : QObject(parent) {}

InstanceServer::~InstanceServer() = default;

bool InstanceServer::listen(const QString &socketPath, QString *error)
{
    delete m_server;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &InstanceServer::onConnection);
    // Listening replaces whatever file is there, so a live program is asked first.
    if (QFileInfo::exists(socketPath)) {
        QLocalSocket probe;
        probe.connectToServer(socketPath);
        if (probe.waitForConnected(1000)) {
            if (error)
                *error = QStringLiteral("another Quorvo answers at %1").arg(socketPath);
            return false;
        }
        // Left by a program that ended without removing it.
        qCInfo(lcInstance) << "replacing the stale socket" << socketPath;
        QLocalServer::removeServer(socketPath);
    }
    if (m_server->listen(socketPath))
        return true;
    if (error)
        *error = m_server->errorString();
    return false;
}

void InstanceServer::onConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QObject::destroyed, this, [this, socket] { m_buffers.remove(socket); });
        if (!peerIsThisUser(socket)) {
            qCWarning(lcInstance) << "refused a connection of another user";
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadable(socket); });
        onReadable(socket);
    }
}

void InstanceServer::onReadable(QLocalSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    bool bad = false;
    const std::optional<QJsonObject> message = takeMessage(buffer, &bad);
    if (bad) {
        qCWarning(lcInstance) << "refused a request that is not one";
        m_buffers.remove(socket);
        socket->abort();
        return;
    }
    if (!message)
        return;
    m_buffers.remove(socket);
    CliRequest request;
    QString error;
    CliReply reply;
    // The handler may run events (a window that shows, a long copy): the asking process can
    // give up meanwhile, and its socket is then deleted when it disconnects.
    const QPointer<QLocalSocket> asker(socket);
    if (!CliRequest::fromJson(*message, request, &error))
        reply = {ExitUsage, {}, QStringLiteral("The running Quorvo refused the request: %1.\n")
                                    .arg(error)};
    else if (handler)
        reply = handler(request);
    if (!asker || asker->state() != QLocalSocket::ConnectedState) {
        qCInfo(lcInstance) << "the asking process left before its answer";
        return;
    }
    asker->write(framed(reply.toJson()));
    asker->disconnectFromServer();
}

std::optional<CliReply> askRunningInstance(const QString &socketPath, const CliRequest &request,
                                           QString *error, int timeoutMs)
{
    struct stat st = {};
    if (::lstat(QFile::encodeName(socketPath).constData(), &st) != 0)
        return std::nullopt;
    if (!S_ISSOCK(st.st_mode) || st.st_uid != ::getuid() ||
        !privateFolder(QFileInfo(socketPath).path(), error)) {
        if (error && error->isEmpty())
            *error = QStringLiteral("%1 is not a socket of this user").arg(socketPath);
        return std::nullopt;
    }
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(timeoutMs))
        return std::nullopt;
    socket.write(framed(request.toJson()));
    QByteArray buffer;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        bool bad = false;
        if (const auto reply = takeMessage(buffer, &bad))
            return CliReply::fromJson(*reply);
        if (bad)
            break;
        if (socket.bytesToWrite() > 0)
            socket.waitForBytesWritten(timeoutMs);
        if (!socket.waitForReadyRead(int(std::max<qint64>(1, timeoutMs - clock.elapsed()))) &&
            socket.state() != QLocalSocket::ConnectedState && socket.bytesAvailable() == 0)
            break;
        buffer += socket.readAll();
    }
    if (error)
        *error = QStringLiteral("the running Quorvo did not answer");
    return CliReply{ExitFailed, {}, QStringLiteral("The running Quorvo did not answer.\n")};
}

} // namespace quorvo
