#include "platform/x11/x11keyinjector.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

namespace quorvo {

namespace {

Q_LOGGING_CATEGORY(lcKeys, "quorvo.platform.keys")

constexpr xcb_keysym_t KeysymControlL = 0xffe3;
constexpr xcb_keysym_t KeysymV = 'v';

} // namespace

X11KeyInjector::X11KeyInjector(xcb_connection_t *connection) : m_connection(connection)
{
    if (!m_connection) {
        auto *x11 =
            qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        m_connection = x11 ? x11->connection() : nullptr;
    }
}

void X11KeyInjector::SendPaste()
{
    if (!m_connection)
        return;
    std::unique_ptr<xcb_key_symbols_t, decltype(&xcb_key_symbols_free)> symbols(
        xcb_key_symbols_alloc(m_connection), &xcb_key_symbols_free);
    auto keycode = [&symbols](xcb_keysym_t keysym) -> xcb_keycode_t {
        std::unique_ptr<xcb_keycode_t, decltype(&std::free)> codes(
            symbols ? xcb_key_symbols_get_keycode(symbols.get(), keysym) : nullptr, &std::free);
        return codes ? codes.get()[0] : xcb_keycode_t(0);
    };
    const xcb_keycode_t control = keycode(KeysymControlL);
    const xcb_keycode_t v = keycode(KeysymV);
    if (control == 0 || v == 0) {
        qCWarning(lcKeys) << "no paste sent: the keyboard has no Control or V key";
        return;
    }
    const std::pair<std::uint8_t, xcb_keycode_t> presses[] = {{XCB_KEY_PRESS, control},
                                                              {XCB_KEY_PRESS, v},
                                                              {XCB_KEY_RELEASE, v},
                                                              {XCB_KEY_RELEASE, control}};
    for (const auto &[type, code] : presses)
        xcb_test_fake_input(m_connection, type, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(m_connection);
}

} // namespace quorvo
