#pragma once

#include "platform/globalhotkey.h"

#include <QHash>
#include <QStringList>

namespace quorvo {

// The hot key held by KDE's shortcut daemon (org.kde.kglobalaccel on the session bus), which
// is how a program gets a key of the whole desktop in a Plasma Wayland session. The key is
// an action of the component "quorvo", so the user sees and may change it in the desktop's
// shortcut settings too; a press arrives as the component's globalShortcutPressed signal.
class KGlobalAccelHotKey final : public GlobalHotKey
{
    Q_OBJECT

public:
    explicit KGlobalAccelHotKey(QObject *parent = nullptr);
    ~KGlobalAccelHotKey() override;

    // Whether the daemon runs on the session bus now. Only a running one is taken: one that
    // is merely activatable outside Plasma would hold keys nobody delivers.
    static bool available();

    // Hands the combination to the daemon as this program's present shortcut, replacing
    // whatever the daemon kept from an earlier run. False when the daemon gives the action
    // no key (another program's shortcut holds it) or does not answer.
    bool RegisterHotKey(int id, unsigned modifiers, unsigned virtualKey) override;
    // The action stays known to the daemon but inactive: the key is free for others.
    void UnregisterHotKey(int id) override;

    // The daemon's name of the action that id stands for: component, action, and their
    // names for people.
    static QStringList actionId(int id);

private Q_SLOTS:
    void shortcutPressed(const QString &component, const QString &action, qlonglong timestamp);

private:
    void listen();

    QHash<int, QStringList> m_active;
    bool m_listening = false;
};

} // namespace quorvo
