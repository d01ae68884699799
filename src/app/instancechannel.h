#pragma once

#include "app/commandline.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace quorvo {

// The socket of the session's running Quorvo: <runtime folder>/quorvo/instance, in a folder
// only the user can enter ($XDG_RUNTIME_DIR, or a folder of the user's own under the
// temporary folder). Empty, with the reason, when no such folder can be had.
QString instanceSocketPath(QString *error = nullptr);

// The running program's end: answers requests of later starts of the same user.
class InstanceServer final : public QObject
{
    Q_OBJECT

public:
    explicit InstanceServer(QObject *parent = nullptr);
    ~InstanceServer() override;

    // Carries out one request; the reply goes back to the asking process.
    std::function<CliReply(const CliRequest &)> handler;

    // Listens at socketPath; a socket left by a program that ended is replaced. False when
    // another program answers there, or the socket cannot be made.
    bool listen(const QString &socketPath, QString *error);

private:
    void onConnection();
    void onReadable(QLocalSocket *socket);

    QLocalServer *m_server = nullptr;
    QHash<QLocalSocket *, QByteArray> m_buffers; // what each asking process sent so far
};

// Asks the program running at socketPath; nullopt when none answers there. A socket of
// another owner, or in a folder others may enter, is never used.
std::optional<CliReply> askRunningInstance(const QString &socketPath, const CliRequest &request,
                                           QString *error = nullptr, int timeoutMs = 10000);

} // namespace quorvo
