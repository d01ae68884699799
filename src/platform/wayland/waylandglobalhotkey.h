#pragma once

#include "platform/globalhotkey.h"

namespace quorvo {

// A Wayland compositor that offers neither KDE's shortcut daemon nor the GlobalShortcuts
// portal (sway and the other wlroots compositors) gives no program a key of the whole
// desktop: the compositor's own key bindings run `quorvo --menu` instead (README).
// Registering is refused, with that hint in the log.
class WaylandGlobalHotKey final : public GlobalHotKey
{
public:
    using GlobalHotKey::GlobalHotKey;
    bool RegisterHotKey(int id, unsigned modifiers, unsigned virtualKey) override;
    void UnregisterHotKey(int id) override { Q_UNUSED(id); }
};

} // namespace quorvo
