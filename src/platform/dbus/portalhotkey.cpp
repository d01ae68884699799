#include "platform/dbus/portalhotkey.h"

#include "platform/dbus/desktopshortcut.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QLoggingCategory>

namespace {

// One entry of BindShortcuts' list, a(sa{sv}): the shortcut's id and its properties.
struct PortalShortcut
{
    QString id;
    QVariantMap properties;
};

QDBusArgument &operator<<(QDBusArgument &argument, const PortalShortcut &shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, PortalShortcut &shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

} // namespace

Q_DECLARE_METATYPE(PortalShortcut)

namespace quorvo {

namespace {

Q_LOGGING_CATEGORY(lcHotKey, "quorvo.platform.hotkey")

const QString Service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString Path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString Interface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString RequestInterface = QStringLiteral("org.freedesktop.portal.Request");
constexpr int CallTimeoutMs = 3000;

QString shortcutId(int id)
{
    return QStringLiteral("hot-key-menu-%1").arg(id);
}

// Where the portal puts the request made with token: known before the call, so that the
// answer cannot come before the program listens for it.
QString requestPath(const QString &token)
{
    QString sender = QDBusConnection::sessionBus().baseService().mid(1);
    sender.replace(u'.', u'_');
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

// A handle comes as an object path or, from older portals, as a string.
QString pathOf(const QVariant &value)
{
    return value.canConvert<QDBusObjectPath>() ? value.value<QDBusObjectPath>().path()
                                               : value.toString();
}

} // namespace

PortalGlobalHotKey::PortalGlobalHotKey(QObject *parent) : GlobalHotKey(parent)
{
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
    QDBusConnection::sessionBus().connect(
        Service, Path, Interface, QStringLiteral("Activated"), this,
        SLOT(activated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
}

PortalGlobalHotKey::~PortalGlobalHotKey()
{
    closeSession();
}

bool PortalGlobalHotKey::available()
{
    QDBusMessage get = QDBusMessage::createMethodCall(
        Service, Path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << Interface << QStringLiteral("version");
    const QDBusMessage reply = QDBusConnection::sessionBus().call(get, QDBus::Block, CallTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

bool PortalGlobalHotKey::RegisterHotKey(int id, unsigned modifiers, unsigned virtualKey)
{
    const QString trigger = shortcutTrigger(modifiers, virtualKey);
    if (trigger.isEmpty()) {
        qCWarning(lcHotKey) << "hot key not registered: no key for virtual-key code" << virtualKey;
        UnregisterHotKey(id);
        return false;
    }
    m_triggers.insert(id, trigger);
    rebind();
    return !m_pendingRequest.isEmpty();
}

void PortalGlobalHotKey::UnregisterHotKey(int id)
{
    if (m_triggers.remove(id) > 0)
        rebind();
}

void PortalGlobalHotKey::rebind()
{
    closeSession();
    if (!m_pendingRequest.isEmpty()) {
        // The answer to the request under way starts the next round.
        m_rebindWanted = true;
        return;
    }
    if (m_triggers.isEmpty())
        return;
    const QString token = QStringLiteral("quorvo%1").arg(++m_tokens);
    request(QStringLiteral("CreateSession"),
            {QVariantMap{{QStringLiteral("session_handle_token"), token}}},
            SLOT(sessionCreated(uint, QVariantMap)));
}

void PortalGlobalHotKey::closeSession()
{
    if (m_session.isEmpty())
        return;
    QDBusMessage close = QDBusMessage::createMethodCall(
        Service, m_session, QStringLiteral("org.freedesktop.portal.Session"),
        QStringLiteral("Close"));
    QDBusConnection::sessionBus().send(close);
    m_session.clear();
}

bool PortalGlobalHotKey::request(const QString &method, QVariantList arguments, const char *slot)
{
    const QString token = QStringLiteral("quorvo%1").arg(++m_tokens);
    QVariantMap options = arguments.takeLast().toMap();
    options.insert(QStringLiteral("handle_token"), token);
    arguments.append(options);
    QDBusConnection bus = QDBusConnection::sessionBus();
    m_pendingRequest = requestPath(token);
    bus.connect(Service, m_pendingRequest, RequestInterface, QStringLiteral("Response"), this,
                slot);
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface, method);
    call.setArguments(arguments);
    const QDBusReply<QDBusObjectPath> handle = bus.call(call, QDBus::Block, CallTimeoutMs);
    if (!handle.isValid()) {
        qCWarning(lcHotKey) << "hot key not registered: the portal's" << method
                            << "failed:" << handle.error().message();
        bus.disconnect(Service, m_pendingRequest, RequestInterface, QStringLiteral("Response"),
                       this, slot);
        m_pendingRequest.clear();
        return false;
    }
    // A portal older than the predictable paths answers where it says.
    if (handle.value().path() != m_pendingRequest) {
        bus.disconnect(Service, m_pendingRequest, RequestInterface, QStringLiteral("Response"),
                       this, slot);
        m_pendingRequest = handle.value().path();
        bus.connect(Service, m_pendingRequest, RequestInterface, QStringLiteral("Response"), this,
                    slot);
    }
    return true;
}

bool PortalGlobalHotKey::answered(const char *slot)
{
    QDBusConnection::sessionBus().disconnect(Service, m_pendingRequest, RequestInterface,
                                             QStringLiteral("Response"), this, slot);
    m_pendingRequest.clear();
    if (!m_rebindWanted)
        return true;
    m_rebindWanted = false;
    rebind();
    return false;
}

void PortalGlobalHotKey::sessionCreated(uint response, const QVariantMap &results)
{
    if (response != 0) {
        qCWarning(lcHotKey) << "hot key not registered: the portal made no session";
        answered(SLOT(sessionCreated(uint, QVariantMap)));
        return;
    }
    m_session = pathOf(results.value(QStringLiteral("session_handle")));
    if (!answered(SLOT(sessionCreated(uint, QVariantMap))))
        return;
    QList<PortalShortcut> shortcuts;
    for (auto it = m_triggers.cbegin(); it != m_triggers.cend(); ++it) {
        shortcuts.append(
            {shortcutId(it.key()),
             {{QStringLiteral("description"), QStringLiteral("Pop up the hot-key menu")},
              {QStringLiteral("preferred_trigger"), it.value()}}});
    }
    request(QStringLiteral("BindShortcuts"),
            {QVariant::fromValue(QDBusObjectPath(m_session)), QVariant::fromValue(shortcuts),
             QString(), QVariantMap()},
            SLOT(shortcutsBound(uint, QVariantMap)));
}

void PortalGlobalHotKey::shortcutsBound(uint response, const QVariantMap &results)
{
    if (!answered(SLOT(shortcutsBound(uint, QVariantMap))))
        return;
    if (response != 0) {
        qCWarning(lcHotKey) << "hot key not registered: the desktop did not bind it";
        return;
    }
    const auto bound =
        qdbus_cast<QList<PortalShortcut>>(results.value(QStringLiteral("shortcuts")));
    for (const PortalShortcut &shortcut : bound) {
        qCInfo(lcHotKey)
            << "hot key bound by the desktop:" << shortcut.id
            << shortcut.properties.value(QStringLiteral("trigger_description")).toString();
    }
}

void PortalGlobalHotKey::activated(const QDBusObjectPath &session, const QString &shortcut,
                                   qulonglong timestamp, const QVariantMap &options)
{
    Q_UNUSED(timestamp);
    Q_UNUSED(options);
    if (session.path() != m_session)
        return;
    for (auto it = m_triggers.cbegin(); it != m_triggers.cend(); ++it) {
        if (shortcutId(it.key()) == shortcut)
            Q_EMIT hotKeyPressed(it.key());
    }
}

} // namespace quorvo
