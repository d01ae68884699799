#include "ui/mainwindow/trayicon.h"

#include "core/corecontext.h"
#include "core/translation.h"

#include <QSystemTrayIcon>
#include <QTimer>

namespace quorvo {

namespace {
constexpr qsizetype MaxTipLength = 127;
// Qt tells of no tray host that comes or goes: it is asked again this often.
constexpr int HostCheckIntervalMs = 2000;
} // namespace

TrayIcon::TrayIcon(QObject *parent) : QObject(parent)
{
    m_icon = new QSystemTrayIcon(QIcon(QStringLiteral(":/quorvo/quorvo.svg")), this);
    m_icon->setObjectName(QStringLiteral("pnid"));
    connect(m_icon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger)
                    Q_EMIT WMTrayIcon();
            });
    m_hostCheck = new QTimer(this);
    m_hostCheck->setInterval(HostCheckIntervalMs);
    connect(m_hostCheck, &QTimer::timeout, this, &TrayIcon::checkHost);
}

void TrayIcon::setContextMenu(QMenu *menu)
{
    m_icon->setContextMenu(menu);
}

QString TrayIcon::TrayTip(const CoreContext &ctx, bool active)
{
    const QString state =
        Translate(ctx, active ? QStringLiteral("Active") : QStringLiteral("Inactive"));
    return (QStringLiteral("Quorvo - ") + state).left(MaxTipLength);
}

void TrayIcon::setTip(const QString &tip)
{
    m_icon->setToolTip(tip);
}

QString TrayIcon::tip() const
{
    return m_icon->toolTip();
}

void TrayIcon::show()
{
    m_wanted = true;
    m_hostSeen = QSystemTrayIcon::isSystemTrayAvailable();
    if (m_hostSeen)
        m_icon->show();
    m_hostCheck->start();
}

void TrayIcon::remove()
{
    m_wanted = false;
    m_hostCheck->stop();
    m_icon->hide();
}

bool TrayIcon::isShown() const
{
    return m_wanted && m_hostSeen && m_icon->isVisible();
}

void TrayIcon::checkHost()
{
    const bool available = QSystemTrayIcon::isSystemTrayAvailable();
    if (available == m_hostSeen)
        return;
    m_hostSeen = available;
    // Docked anew in the new host; an icon of a host that ended is gone with it.
    m_icon->hide();
    if (available)
        m_icon->show();
    Q_EMIT shownChanged(isShown());
}

} // namespace quorvo
