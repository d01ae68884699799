#include "platform/x11/x11windowinfo.h"

#include "platform/x11/xconnectionholder.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/res.h>
#include <xcb/xcb.h>

namespace quorvo {

namespace {

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T> Reply<T> reply(T *r)
{
    return Reply<T>(r, &std::free);
}

// Parents walked up from the input focus to find a titled window.
constexpr int MaxParentSteps = 16;
// How far after an exited connecting process its forked successor is looked for.
constexpr std::uint32_t MaxForkDistance = 32;

// The parent process id from /proc/<pid>/stat, or -1 when the process does not exist.
long long parentProcessId(std::uint32_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // "pid (comm) state ppid ...": the command may hold blanks and parentheses.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() : -1;
}

bool isSubreaper(long long pid)
{
    if (pid <= 1)
        return true;
    const QString exe =
        QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid))).fileName();
    return exe == u"systemd";
}

} // namespace

X11WindowInfo::X11WindowInfo()
{
    if (auto *x11 =
            qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        m_connection = x11->connection();
    if (m_connection)
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
}

X11WindowInfo::X11WindowInfo(xcb_connection_t *connection) : m_connection(connection)
{
    if (m_connection)
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
}

std::uint32_t X11WindowInfo::atom(const char *name)
{
    if (const auto it = m_atoms.constFind(name); it != m_atoms.cend())
        return *it;
    auto r = reply(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, std::strlen(name), name), nullptr));
    if (!r)
        return XCB_ATOM_NONE;
    m_atoms.insert(name, r->atom);
    return r->atom;
}

std::uint32_t X11WindowInfo::windowProcessId(std::uint32_t window)
{
    if (!m_connection || window == XCB_WINDOW_NONE)
        return 0;
    const xcb_query_extension_reply_t *res = xcb_get_extension_data(m_connection, &xcb_res_id);
    if (res && res->present) {
        xcb_res_client_id_spec_t clientId{window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
        auto ids = reply(xcb_res_query_client_ids_reply(
            m_connection, xcb_res_query_client_ids(m_connection, 1, &clientId), nullptr));
        if (ids) {
            for (auto it = xcb_res_query_client_ids_ids_iterator(ids.get()); it.rem;
                 xcb_res_client_id_value_next(&it)) {
                // What was asked for and the length in bytes of the answer's values.
                const auto &[asked, valueBytes] = *it.data;
                if ((asked.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) &&
                    valueBytes >= sizeof(std::uint32_t))
                    return *xcb_res_client_id_value_value(it.data);
            }
        }
    }
    // A client on another machine, or a server without X-Resource: what the window says.
    auto pid = reply(xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, 0, window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 0, 1),
        nullptr));
    if (pid && pid->format == 32 && xcb_get_property_value_length(pid.get()) >= 4)
        return *static_cast<const std::uint32_t *>(xcb_get_property_value(pid.get()));
    return 0;
}

std::uint32_t X11WindowInfo::liveProcess(std::uint32_t pid)
{
    if (pid == 0 || parentProcessId(pid) >= 0)
        return pid;
    // Command-line tools (xclip, xsel) connect and then fork into the background, so the
    // server knows the exited parent. Their successor is an orphaned process soon after it
    // that kept the connection; any other process there is not the owner, and no name is
    // better than a wrong one (it decides whether the copy is stored at all).
    for (std::uint32_t next = pid + 1; next <= pid + MaxForkDistance; ++next) {
        const long long parent = parentProcessId(next);
        if (parent >= 0 && isSubreaper(parent) && HoldsXConnection(next))
            return next;
    }
    return 0;
}

QString X11WindowInfo::executableName(std::uint32_t pid)
{
    if (pid == 0)
        return {};
    const QString proc = QStringLiteral("/proc/%1/").arg(pid);
    const QString exe = QFile::symLinkTarget(proc + QStringLiteral("exe"));
    if (!exe.isEmpty())
        return QFileInfo(exe).fileName();
    // Another user's process: its link cannot be read, but its command name can.
    QFile comm(proc + QStringLiteral("comm"));
    if (comm.open(QIODevice::ReadOnly))
        return QString::fromUtf8(comm.readAll()).trimmed();
    return {};
}

QString X11WindowInfo::clipboardOwnerProgram()
{
    if (!m_connection)
        return {};
    auto owner = reply(xcb_get_selection_owner_reply(
        m_connection, xcb_get_selection_owner(m_connection, atom("CLIPBOARD")), nullptr));
    if (!owner || owner->owner == XCB_WINDOW_NONE)
        return {};
    return executableName(liveProcess(windowProcessId(owner->owner)));
}

QString X11WindowInfo::windowTitle(std::uint32_t window)
{
    const std::uint32_t utf8 = atom("UTF8_STRING");
    for (const std::uint32_t property : {atom("_NET_WM_NAME"), std::uint32_t(XCB_ATOM_WM_NAME)}) {
        auto r = reply(xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
            nullptr));
        if (!r || r->format != 8 || xcb_get_property_value_length(r.get()) == 0)
            continue;
        const auto *data = static_cast<const char *>(xcb_get_property_value(r.get()));
        const int length = xcb_get_property_value_length(r.get());
        return r->type == utf8 ? QString::fromUtf8(data, length)
                               : QString::fromLatin1(data, length);
    }
    return {};
}

QString X11WindowInfo::foregroundWindowTitle()
{
    if (!m_connection)
        return {};
    auto active = reply(
        xcb_get_property_reply(m_connection,
                               xcb_get_property(m_connection, 0, m_root, atom("_NET_ACTIVE_WINDOW"),
                                                XCB_ATOM_WINDOW, 0, 1),
                               nullptr));
    if (active && active->type == XCB_ATOM_WINDOW) {
        if (xcb_get_property_value_length(active.get()) < 4)
            return {};
        const auto window =
            *static_cast<const std::uint32_t *>(xcb_get_property_value(active.get()));
        return window == XCB_WINDOW_NONE ? QString() : windowTitle(window);
    }
    // No window manager: the focus window or the nearest titled window above it.
    auto focus =
        reply(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    std::uint32_t window = focus ? focus->focus : std::uint32_t(XCB_WINDOW_NONE);
    for (int step = 0; step < MaxParentSteps &&
                       window > std::uint32_t(XCB_INPUT_FOCUS_POINTER_ROOT) && window != m_root;
         ++step) {
        if (QString title = windowTitle(window); !title.isEmpty())
            return title;
        auto tree = reply(
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
        window = tree ? tree->parent : std::uint32_t(XCB_WINDOW_NONE);
    }
    return {};
}

} // namespace quorvo
