#include "platform/wayland/waylandkeyinjector.h"

#include "platform/dbus/dbusnotifier.h"
#include "platform/wayland/waylandsession.h"

#include <QLoggingCategory>

namespace quorvo {

namespace {

Q_LOGGING_CATEGORY(lcKeys, "quorvo.platform.wayland")

} // namespace

WaylandKeyInjector::WaylandKeyInjector(std::shared_ptr<WaylandSession> session)
    : m_session(std::move(session))
{}

void WaylandKeyInjector::SendPaste()
{
    if (m_session && m_session->sendPaste())
        return;
    if (m_told)
        return;
    m_told = true;
    const QString text = QStringLiteral(
        "This desktop does not let programs type into other windows: the item is on the "
        "clipboard, paste it with Ctrl+V.");
    qCInfo(lcKeys) << text;
    DBusNotifier(QStringLiteral("Quorvo")).notify(QStringLiteral("Quorvo"), text);
}

} // namespace quorvo
