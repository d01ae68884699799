#pragma once

#include <QObject>
#include <QSystemTrayIcon>

class QMenu;

namespace quorvo {

struct CoreContext;

// The program's icon in the notification area. Its tip tells whether capture is active.
// Where the desktop has no notification area the program simply runs without the icon.
class TrayIcon final : public QObject
{
    Q_OBJECT

public:
    explicit TrayIcon(QObject *parent = nullptr);

    // "Quorvo - " and the translated "Active" or "Inactive", at most 127 characters (the
    // longest tip a notification area is guaranteed to show).
    static QString TrayTip(const CoreContext &ctx, bool active);

    void setTip(const QString &tip);
    QString tip() const;
    void show();
    void remove();
    // Opened by a right click (and by whatever the tray host offers for a context menu).
    void setContextMenu(QMenu *menu);
    QSystemTrayIcon *icon() const { return m_icon; }

Q_SIGNALS:
    // A left click (or the tray host's activation) on the icon.
    void WMTrayIcon();

private:
    QSystemTrayIcon *m_icon = nullptr;
};

} // namespace quorvo
