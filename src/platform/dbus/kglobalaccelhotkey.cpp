#include "platform/dbus/kglobalaccelhotkey.h"

#include "platform/dbus/desktopshortcut.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QLoggingCategory>

namespace quorvo {

namespace {

Q_LOGGING_CATEGORY(lcHotKey, "quorvo.platform.hotkey")

const QString Service = QStringLiteral("org.kde.kglobalaccel");
const QString Path = QStringLiteral("/kglobalaccel");
const QString Interface = QStringLiteral("org.kde.KGlobalAccel");
const QString ComponentInterface = QStringLiteral("org.kde.kglobalaccel.Component");
const QString Component = QStringLiteral("quorvo");

// The daemon's setShortcut flags: the keys are the present ones, not defaults, and they
// replace what its configuration kept for the action.
constexpr uint SetPresent = 2;
constexpr uint NoAutoloading = 4;
// A daemon that hangs must not hang the program for long.
constexpr int CallTimeoutMs = 3000;

QDBusMessage call(const QString &method, const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(Service, Path, Interface, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message, QDBus::Block, CallTimeoutMs);
}

} // namespace

KGlobalAccelHotKey::KGlobalAccelHotKey(QObject *parent) : GlobalHotKey(parent) {}

KGlobalAccelHotKey::~KGlobalAccelHotKey()
{
    const QList<int> ids = m_active.keys();
    for (const int id : ids)
        UnregisterHotKey(id);
}

bool KGlobalAccelHotKey::available()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QDBusReply<bool> running = bus.interface()->isServiceRegistered(Service);
    return running.isValid() && running.value();
}

QStringList KGlobalAccelHotKey::actionId(int id)
{
    return {Component, QStringLiteral("hot-key-menu-%1").arg(id), QStringLiteral("Quorvo"),
            QStringLiteral("Pop up the hot-key menu")};
}

bool KGlobalAccelHotKey::RegisterHotKey(int id, unsigned modifiers, unsigned virtualKey)
{
    UnregisterHotKey(id);
    const int key = qtKeyOfHotKey(modifiers, virtualKey);
    if (key == 0) {
        qCWarning(lcHotKey) << "hot key not registered: no key for virtual-key code" << virtualKey;
        return false;
    }
    const QStringList action = actionId(id);
    const QDBusMessage registered = call(QStringLiteral("doRegister"), {action});
    if (registered.type() == QDBusMessage::ErrorMessage) {
        qCWarning(lcHotKey) << "hot key not registered: kglobalaccel:" << registered.errorMessage();
        return false;
    }
    listen();
    const QDBusReply<QList<int>> keys =
        call(QStringLiteral("setShortcut"),
             {action, QVariant::fromValue(QList<int>{key}), SetPresent | NoAutoloading});
    if (!keys.isValid()) {
        qCWarning(lcHotKey) << "hot key not registered: kglobalaccel:" << keys.error().message();
        return false;
    }
    // The daemon gives a key that another component's shortcut holds to nobody.
    if (!keys.value().contains(key)) {
        qCWarning(lcHotKey) << "hot key not registered: another program holds it";
        return false;
    }
    m_active.insert(id, action);
    return true;
}

void KGlobalAccelHotKey::UnregisterHotKey(int id)
{
    const QStringList action = m_active.take(id);
    if (action.isEmpty())
        return;
    // Without waiting: at the end of the program an unanswered call must not hold it up.
    QDBusMessage message =
        QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("setInactive"));
    message << action;
    QDBusConnection::sessionBus().send(message);
}

void KGlobalAccelHotKey::listen()
{
    if (m_listening)
        return;
    // The component's object exists once an action of it was registered.
    const QDBusReply<QDBusObjectPath> component = call(QStringLiteral("getComponent"), {Component});
    if (!component.isValid()) {
        qCWarning(lcHotKey) << "kglobalaccel names no object for the component:"
                            << component.error().message();
        return;
    }
    m_listening =
        QDBusConnection::sessionBus().connect(Service, component.value().path(), ComponentInterface,
                                              QStringLiteral("globalShortcutPressed"), this,
                                              SLOT(shortcutPressed(QString, QString, qlonglong)));
}

void KGlobalAccelHotKey::shortcutPressed(const QString &component, const QString &action,
                                         qlonglong timestamp)
{
    Q_UNUSED(timestamp);
    if (component != Component)
        return;
    for (auto it = m_active.cbegin(); it != m_active.cend(); ++it) {
        if (it.value().at(1) == action)
            Q_EMIT hotKeyPressed(it.key());
    }
}

} // namespace quorvo
