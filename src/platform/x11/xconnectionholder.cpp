#include "platform/x11/xconnectionholder.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <cstring>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/unix_diag.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quorvo {

namespace {

// Inodes of the sockets bound to an X server's local address, accepted connections included
// (they carry the listening socket's address).
QSet<quint32> xServerSockets()
{
    QSet<quint32> inodes;
    QFile table(QStringLiteral("/proc/net/unix"));
    if (!table.open(QIODevice::ReadOnly))
        return inodes;
    table.readLine(); // the column names
    while (!table.atEnd()) {
        // "Num RefCount Protocol Flags Type St Inode Path"
        const QList<QByteArray> fields = table.readLine().simplified().split(' ');
        if (fields.size() >= 8 && fields[7].contains("/.X11-unix/X"))
            inodes.insert(fields[6].toUInt());
    }
    return inodes;
}

// The socket inodes among the process's open files.
QList<quint32> socketsOf(std::uint32_t pid)
{
    QList<quint32> inodes;
    const QString fdFolder = QStringLiteral("/proc/%1/fd/").arg(pid);
    const QStringList fds = QDir(fdFolder).entryList(QDir::System | QDir::NoDotAndDotDot);
    for (const QString &fd : fds) {
        const QString target = QFile::symLinkTarget(fdFolder + fd);
        // The link reads "socket:[inode]"; symLinkTarget makes it a path in the folder.
        const qsizetype open = target.lastIndexOf(QLatin1String("socket:["));
        if (open >= 0)
            inodes.append(target.mid(open + 8).chopped(1).toUInt());
    }
    return inodes;
}

// The inode of the socket connected to the Unix socket inode, or 0.
class PeerQuery final
{
public:
    PeerQuery() : m_fd(::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG)) {}
    ~PeerQuery()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    PeerQuery(const PeerQuery &) = delete;
    PeerQuery &operator=(const PeerQuery &) = delete;

    quint32 peerOf(quint32 inode) const
    {
        if (m_fd < 0)
            return 0;
        struct
        {
            nlmsghdr header;
            unix_diag_req request;
        } message{};
        message.header.nlmsg_len = sizeof message;
        message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
        message.header.nlmsg_flags = NLM_F_REQUEST;
        message.request.sdiag_family = AF_UNIX;
        message.request.udiag_states = ~0U;
        message.request.udiag_ino = inode;
        message.request.udiag_show = UDIAG_SHOW_PEER;
        message.request.udiag_cookie[0] = message.request.udiag_cookie[1] = ~0U;
        sockaddr_nl kernel{};
        kernel.nl_family = AF_NETLINK;
        if (::sendto(m_fd, &message, sizeof message, 0, reinterpret_cast<sockaddr *>(&kernel),
                     sizeof kernel) < 0)
            return 0;
        alignas(nlmsghdr) char answer[8192];
        const ssize_t n = ::recv(m_fd, answer, sizeof answer, 0);
        if (n <= 0)
            return 0;
        const auto *reply = reinterpret_cast<const nlmsghdr *>(answer);
        if (!NLMSG_OK(reply, size_t(n)) || reply->nlmsg_type != SOCK_DIAG_BY_FAMILY)
            return 0;
        const auto *diag = static_cast<const unix_diag_msg *>(NLMSG_DATA(reply));
        auto length = int(reply->nlmsg_len - NLMSG_LENGTH(sizeof *diag));
        for (auto *attr = reinterpret_cast<const rtattr *>(diag + 1); RTA_OK(attr, length);
             attr = RTA_NEXT(attr, length)) {
            if (attr->rta_type == UNIX_DIAG_PEER && RTA_PAYLOAD(attr) >= sizeof(quint32)) {
                quint32 peer = 0;
                std::memcpy(&peer, RTA_DATA(attr), sizeof peer);
                return peer;
            }
        }
        return 0;
    }

private:
    int m_fd;
};

} // namespace

bool HoldsXConnection(std::uint32_t pid)
{
    const QList<quint32> sockets = socketsOf(pid);
    if (sockets.isEmpty())
        return false;
    const QSet<quint32> server = xServerSockets();
    const PeerQuery query;
    for (const quint32 inode : sockets) {
        if (server.contains(query.peerOf(inode)))
            return true;
    }
    return false;
}

} // namespace quorvo
