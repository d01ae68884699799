#include "platform/wayland/virtualkeyboard.h"

#include "virtual-keyboard-unstable-v1-client-protocol.h"

#include <QLoggingCategory>
#include <chrono>
#include <cstring>
#include <memory>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

namespace quorvo {

namespace {

Q_LOGGING_CATEGORY(lcKeys, "quorvo.platform.wayland")

// evdev key codes (linux/input-event-codes.h).
constexpr std::uint32_t KeyLeftCtrl = 29;
constexpr std::uint32_t KeyV = 47;

std::uint32_t now()
{
    using namespace std::chrono;
    return std::uint32_t(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

void VirtualKeyboard::offered(wl_registry *registry, std::uint32_t name, const char *interface,
                              std::uint32_t)
{
    if (!m_manager && std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
        m_manager = static_cast<zwp_virtual_keyboard_manager_v1 *>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
}

void VirtualKeyboard::bind(wl_seat *seat)
{
    if (!m_manager || !seat)
        return;
    std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(
        xkb_context_new(XKB_CONTEXT_NO_FLAGS), &xkb_context_unref);
    std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap(
        context ? xkb_keymap_new_from_names(context.get(), nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS)
                : nullptr,
        &xkb_keymap_unref);
    if (!keymap) {
        qCWarning(lcKeys) << "no keymap for the virtual keyboard";
        return;
    }
    std::unique_ptr<char, decltype(&std::free)> text(
        xkb_keymap_get_as_string(keymap.get(), XKB_KEYMAP_FORMAT_TEXT_V1), &std::free);
    const xkb_mod_index_t control = xkb_keymap_mod_get_index(keymap.get(), XKB_MOD_NAME_CTRL);
    if (!text || control == XKB_MOD_INVALID)
        return;
    m_controlMask = 1u << control;
    const size_t size = std::strlen(text.get()) + 1;
    const int fd = ::memfd_create("quorvo-keymap", MFD_CLOEXEC);
    if (fd < 0)
        return;
    bool written = true;
    for (size_t done = 0; written && done < size;) {
        const ssize_t n = ::write(fd, text.get() + done, size - done);
        written = n > 0;
        done += written ? size_t(n) : 0;
    }
    if (written) {
        m_keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(m_manager, seat);
        zwp_virtual_keyboard_v1_keymap(m_keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                       std::uint32_t(size));
    }
    ::close(fd);
}

void VirtualKeyboard::sendPaste()
{
    if (!m_keyboard)
        return;
    const std::uint32_t t = now();
    zwp_virtual_keyboard_v1_key(m_keyboard, t, KeyLeftCtrl, WL_KEYBOARD_KEY_STATE_PRESSED);
    zwp_virtual_keyboard_v1_modifiers(m_keyboard, m_controlMask, 0, 0, 0);
    zwp_virtual_keyboard_v1_key(m_keyboard, t, KeyV, WL_KEYBOARD_KEY_STATE_PRESSED);
    zwp_virtual_keyboard_v1_key(m_keyboard, t + 1, KeyV, WL_KEYBOARD_KEY_STATE_RELEASED);
    zwp_virtual_keyboard_v1_key(m_keyboard, t + 1, KeyLeftCtrl, WL_KEYBOARD_KEY_STATE_RELEASED);
    zwp_virtual_keyboard_v1_modifiers(m_keyboard, 0, 0, 0, 0);
}

void VirtualKeyboard::release()
{
    if (m_keyboard)
        zwp_virtual_keyboard_v1_destroy(m_keyboard);
    if (m_manager)
        zwp_virtual_keyboard_manager_v1_destroy(m_manager);
    m_keyboard = nullptr;
    m_manager = nullptr;
}

} // namespace quorvo
