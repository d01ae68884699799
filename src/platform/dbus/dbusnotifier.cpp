#include "platform/dbus/dbusnotifier.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QVariantMap>

namespace quorvo {

namespace {
const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
} // namespace

DBusNotifier::DBusNotifier(const QString &appName, QObject *parent)
    : DesktopNotifier(parent), m_appName(appName)
{}

bool DBusNotifier::available() const
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    // A service that is only activatable starts on the first call, which is fine too.
    const QDBusReply<bool> registered = bus.interface()->isServiceRegistered(Service);
    if (registered.isValid() && registered.value())
        return true;
    const QDBusReply<QStringList> activatable = bus.interface()->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(Service);
}

bool DBusNotifier::notify(const QString &summary, const QString &body)
{
    if (!available())
        return false;
    QDBusMessage call =
        QDBusMessage::createMethodCall(Service, Path, Service, QStringLiteral("Notify"));
    // Body markup is optional for servers; plain text shows the same everywhere, so the
    // text is escaped rather than trusted as markup.
    call << m_appName << uint(0) << QStringLiteral("quorvo") << summary << body.toHtmlEscaped()
         << QStringList() << QVariantMap{{QStringLiteral("category"), QStringLiteral("reminder")}}
         << int(-1);
    return QDBusConnection::sessionBus().send(call);
}

} // namespace quorvo
