#include "platform/x11/x11globalhotkey.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace quorvo {

namespace {

Q_LOGGING_CATEGORY(lcHotKey, "quorvo.platform.hotkey")

constexpr xcb_keysym_t KeysymF1 = 0xffbe;
constexpr xcb_keysym_t KeysymNumLock = 0xff7f;
constexpr xcb_keysym_t KeysymScrollLock = 0xff14;
constexpr std::uint16_t ModifierBits = 0x00ff; // the state bits below the pointer buttons
constexpr std::uint8_t BadAccess = 10;

template <typename T> std::unique_ptr<T, decltype(&std::free)> reply(T *r)
{
    return {r, &std::free};
}

xcb_connection_t *applicationConnection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The keycodes that produce keysym on the current keyboard map, the first one.
xcb_keycode_t keycodeOf(xcb_connection_t *c, xcb_keysym_t keysym)
{
    std::unique_ptr<xcb_key_symbols_t, decltype(&xcb_key_symbols_free)> symbols(
        xcb_key_symbols_alloc(c), &xcb_key_symbols_free);
    if (!symbols)
        return 0;
    std::unique_ptr<xcb_keycode_t, decltype(&std::free)> codes(
        xcb_key_symbols_get_keycode(symbols.get(), keysym), &std::free);
    return codes ? codes.get()[0] : xcb_keycode_t(0);
}

std::uint16_t xModifiers(unsigned flags)
{
    std::uint16_t mask = 0;
    if (flags & GlobalHotKey::ModAlt)
        mask |= XCB_MOD_MASK_1;
    if (flags & GlobalHotKey::ModControl)
        mask |= XCB_MOD_MASK_CONTROL;
    if (flags & GlobalHotKey::ModShift)
        mask |= XCB_MOD_MASK_SHIFT;
    return mask;
}

} // namespace

X11GlobalHotKey::X11GlobalHotKey(QObject *parent, xcb_connection_t *connection)
    : GlobalHotKey(parent), m_connection(connection ? connection : applicationConnection())
{
    if (m_connection)
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installNativeEventFilter(this);
}

X11GlobalHotKey::~X11GlobalHotKey()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    for (const Grab &grab : std::as_const(m_grabs))
        ungrab(grab);
    if (m_connection)
        xcb_flush(m_connection);
}

unsigned X11GlobalHotKey::keysymOfVirtualKey(unsigned virtualKey)
{
    if (virtualKey >= 112 && virtualKey <= 123)
        return KeysymF1 + (virtualKey - 112);
    // The keysyms of lower-case letters: the key's own symbol without Shift.
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return virtualKey - 'A' + 'a';
    if (virtualKey >= '0' && virtualKey <= '9')
        return virtualKey;
    return 0;
}

QList<std::uint16_t> X11GlobalHotKey::lockMasks() const
{
    QList<std::uint16_t> masks{XCB_MOD_MASK_LOCK};
    const xcb_keycode_t num = keycodeOf(m_connection, KeysymNumLock);
    const xcb_keycode_t scroll = keycodeOf(m_connection, KeysymScrollLock);
    auto map = reply(xcb_get_modifier_mapping_reply(
        m_connection, xcb_get_modifier_mapping(m_connection), nullptr));
    if (!map)
        return masks;
    const xcb_keycode_t *codes = xcb_get_modifier_mapping_keycodes(map.get());
    const int perModifier = map->keycodes_per_modifier;
    // Shift, Lock and Control are fixed; Num Lock and Scroll Lock sit on one of Mod1..Mod5.
    for (int modifier = 3; modifier < 8; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            const xcb_keycode_t code = codes[modifier * perModifier + i];
            if (code != 0 && (code == num || code == scroll)) {
                const auto mask = std::uint16_t(1u << modifier);
                if (!masks.contains(mask))
                    masks.append(mask);
            }
        }
    }
    return masks;
}

bool X11GlobalHotKey::RegisterHotKey(int id, unsigned modifiers, unsigned virtualKey)
{
    UnregisterHotKey(id);
    if (!m_connection)
        return false;
    const unsigned keysym = keysymOfVirtualKey(virtualKey);
    // Grabbing keycode 0 would take every key of the keyboard.
    const xcb_keycode_t keycode = keysym ? keycodeOf(m_connection, keysym) : 0;
    if (keycode == 0) {
        qCWarning(lcHotKey) << "hot key not registered: no key for virtual-key code" << virtualKey;
        return false;
    }

    Grab grab{keycode, xModifiers(modifiers), {}};
    const QList<std::uint16_t> locks = lockMasks();
    m_lockBits = 0;
    for (const std::uint16_t lock : locks)
        m_lockBits |= lock;
    QList<xcb_void_cookie_t> cookies;
    for (unsigned subset = 0; subset < (1u << locks.size()); ++subset) {
        std::uint16_t variant = grab.modifiers;
        for (int i = 0; i < locks.size(); ++i) {
            if (subset & (1u << i))
                variant |= locks[i];
        }
        grab.variants.append(variant);
        cookies.append(xcb_grab_key_checked(m_connection, 1, m_root, variant, keycode,
                                            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    bool taken = false;
    for (const xcb_void_cookie_t cookie : cookies) {
        auto error = reply(xcb_request_check(m_connection, cookie));
        if (error) {
            taken = true;
            if (error->error_code != BadAccess)
                qCWarning(lcHotKey) << "hot key grab failed with X error" << error->error_code;
        }
    }
    if (taken) {
        // Half a combination would work only with some locks on: give all of it back.
        ungrab(grab);
        xcb_flush(m_connection);
        qCWarning(lcHotKey) << "hot key not registered: another program holds modifiers"
                            << modifiers << "with virtual-key code" << virtualKey;
        return false;
    }
    m_grabs.insert(id, grab);
    return true;
}

void X11GlobalHotKey::UnregisterHotKey(int id)
{
    const auto it = m_grabs.constFind(id);
    if (it == m_grabs.cend())
        return;
    ungrab(*it);
    m_grabs.erase(it);
    xcb_flush(m_connection);
}

void X11GlobalHotKey::ungrab(const Grab &grab)
{
    if (!m_connection)
        return;
    for (const std::uint16_t variant : grab.variants)
        xcb_ungrab_key(m_connection, grab.keycode, m_root, variant);
}

bool X11GlobalHotKey::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t" || m_grabs.isEmpty())
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
        return false;
    const auto *press = static_cast<const xcb_key_press_event_t *>(message);
    if (press->root != m_root)
        return false;
    const std::uint16_t state = press->state & ModifierBits & ~m_lockBits;
    for (auto it = m_grabs.cbegin(); it != m_grabs.cend(); ++it) {
        if (it->keycode == press->detail && it->modifiers == state) {
            // Queued, and the event left to Qt: it takes the press's time as its own, which a
            // popup shown in answer needs to take the keyboard.
            QMetaObject::invokeMethod(
                this, [this, id = it.key()] { Q_EMIT hotKeyPressed(id); }, Qt::QueuedConnection);
        }
    }
    return false;
}

} // namespace quorvo
