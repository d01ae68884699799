#pragma once

#include "platform/globalhotkey.h"

#include <QHash>

namespace quorvo {

// Registrations kept in a table; a test presses a combination with press().
class DummyGlobalHotKey final : public GlobalHotKey
{
public:
    struct Combination
    {
        unsigned modifiers = 0;
        unsigned virtualKey = 0;
        bool operator==(const Combination &) const = default;
    };

    QHash<int, Combination> registered;
    // Combinations "another program" holds: registering them fails.
    QList<Combination> taken;

    bool RegisterHotKey(int id, unsigned modifiers, unsigned virtualKey) override
    {
        registered.remove(id);
        const Combination c{modifiers, virtualKey};
        if (taken.contains(c))
            return false;
        registered.insert(id, c);
        return true;
    }
    void UnregisterHotKey(int id) override { registered.remove(id); }

    // What the desktop does when the user presses the combination: the id holding it hears.
    void press(unsigned modifiers, unsigned virtualKey)
    {
        for (auto it = registered.cbegin(); it != registered.cend(); ++it) {
            if (it.value() == Combination{modifiers, virtualKey})
                Q_EMIT hotKeyPressed(it.key());
        }
    }
};

} // namespace quorvo
