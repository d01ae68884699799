#pragma once

#include <QObject>
#include <QSystemTrayIcon>

class QMenu;
class QTimer;

namespace quorvo {

struct CoreContext;

// The program's icon in the notification area. Its tip tells whether capture is active.
// Where the desktop has no notification area the program runs without the icon; a tray
// host that starts (or ends) later is noticed, and the icon comes (or goes) with it.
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
    // Asks for the icon: shown at once where a tray host runs, else as soon as one starts.
    void show();
    void remove();
    // Whether the icon is in a notification area now.
    bool isShown() const;
    // Opened by a right click (and by whatever the tray host offers for a context menu).
    void setContextMenu(QMenu *menu);
    QSystemTrayIcon *icon() const { return m_icon; }

Q_SIGNALS:
    // A left click (or the tray host's activation) on the icon.
    void WMTrayIcon();
    // A tray host started or ended while the icon was asked for (isShown() tells which).
    void shownChanged(bool shown);

private:
    void checkHost();

    QSystemTrayIcon *m_icon = nullptr;
    QTimer *m_hostCheck = nullptr;
    bool m_wanted = false;
    bool m_hostSeen = false;
};

} // namespace quorvo
