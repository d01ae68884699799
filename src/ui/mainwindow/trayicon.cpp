#include "ui/mainwindow/trayicon.h"

#include "core/corecontext.h"
#include "core/translation.h"

#include <QSystemTrayIcon>

namespace quorvo {

namespace {
constexpr qsizetype MaxTipLength = 127;
}

TrayIcon::TrayIcon(QObject *parent) : QObject(parent)
{
    m_icon = new QSystemTrayIcon(QIcon(QStringLiteral(":/quorvo/quorvo.svg")), this);
    m_icon->setObjectName(QStringLiteral("pnid"));
    connect(m_icon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger)
                    Q_EMIT WMTrayIcon();
            });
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
    if (QSystemTrayIcon::isSystemTrayAvailable())
        m_icon->show();
}

void TrayIcon::remove()
{
    m_icon->hide();
}

} // namespace quorvo
