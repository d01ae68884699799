#include "platform/wayland/waylandkeyinjector.h"

#include "platform/dbus/dbusnotifier.h"
#include "platform/wayland/waylandsession.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QThread>

namespace quorvo {

namespace {

Q_LOGGING_CATEGORY(lcKeys, "quorvo.platform.wayland")

// How long the paste waits for the compositor to give the focus back.
constexpr int FocusReturnMs = 1000;

// The keys go to whichever window has the focus when the compositor reads them, and the
// window of the hot-key menu hides on this program's other connection: until the program
// the user works in is in front again, keys sent now could reach that window instead.
void waitForTheFocusToLeave(const WaylandSession &session)
{
    const QString own = QGuiApplication::desktopFileName();
    if (!session.knowsFrontWindow() || own.isEmpty())
        return;
    const QDeadlineTimer deadline(FocusReturnMs);
    while (!deadline.hasExpired() && session.frontAppId() == own)
        QThread::msleep(5);
}

} // namespace

WaylandKeyInjector::WaylandKeyInjector(std::shared_ptr<WaylandSession> session)
    : m_session(std::move(session))
{}

void WaylandKeyInjector::SendPaste()
{
    if (m_session && m_session->canSendKeys()) {
        waitForTheFocusToLeave(*m_session);
        if (m_session->sendPaste())
            return;
    }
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
