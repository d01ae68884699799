#pragma once

#include <cstdint>

struct wl_registry;
struct wl_seat;
struct zwp_virtual_keyboard_manager_v1;
struct zwp_virtual_keyboard_v1;

namespace quorvo {

// Key presses made up through zwp-virtual-keyboard-unstable-v1 where the compositor offers
// it (wlroots compositors); they reach the focused window as typed keys do. The keyboard
// carries a keymap of its own (the default one of xkbcommon), so the key codes sent mean the
// same whatever layout the user types with. Used on the session's thread only.
class VirtualKeyboard final
{
public:
    void offered(wl_registry *registry, std::uint32_t name, const char *interface,
                 std::uint32_t version);
    // Creates the keyboard on seat and hands it its keymap; nothing without a manager.
    void bind(wl_seat *seat);
    bool available() const { return m_keyboard != nullptr; }
    // Ctrl down, V down, V up, Ctrl up.
    void sendPaste();
    void release();

private:
    zwp_virtual_keyboard_manager_v1 *m_manager = nullptr;
    zwp_virtual_keyboard_v1 *m_keyboard = nullptr;
    std::uint32_t m_controlMask = 0;
};

} // namespace quorvo
