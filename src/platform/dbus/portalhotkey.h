#pragma once

#include "platform/globalhotkey.h"

#include <QDBusObjectPath>
#include <QHash>
#include <QVariantMap>

namespace quorvo {

// The hot key through the desktop's GlobalShortcuts portal (org.freedesktop.portal.Desktop),
// for Wayland desktops whose compositor hands keys out that way. The portal works in a
// session: each change of the keys ends the session and binds every key anew in a fresh
// one, with the settings' combination as the preferred trigger; the desktop may ask the
// user first and may give another key, which is logged. Presses arrive as Activated.
class PortalGlobalHotKey final : public GlobalHotKey
{
    Q_OBJECT

public:
    explicit PortalGlobalHotKey(QObject *parent = nullptr);
    ~PortalGlobalHotKey() override;

    // Whether the portal on the session bus offers GlobalShortcuts (a backend implements it).
    static bool available();

    // True when the request went out: the desktop answers later.
    bool RegisterHotKey(int id, unsigned modifiers, unsigned virtualKey) override;
    void UnregisterHotKey(int id) override;

private Q_SLOTS:
    void sessionCreated(uint response, const QVariantMap &results);
    void shortcutsBound(uint response, const QVariantMap &results);
    void activated(const QDBusObjectPath &session, const QString &shortcut, qulonglong timestamp,
                   const QVariantMap &options);

private:
    void rebind();
    void closeSession();
    // Sends a portal request that answers through a Response signal to slot; false when the
    // call failed at once.
    bool request(const QString &method, QVariantList arguments, const char *slot);
    // The request under way was answered: stops listening for it. False when the keys
    // changed meanwhile, and a new round was started instead.
    bool answered(const char *slot);

    QHash<int, QString> m_triggers; // the wanted keys by id
    QString m_session;
    QString m_pendingRequest;
    int m_tokens = 0;
    bool m_rebindWanted = false;
};

} // namespace quorvo
