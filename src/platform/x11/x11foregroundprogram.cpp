#include "platform/x11/x11foregroundprogram.h"

#include "platform/x11/x11windowinfo.h"

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace quorvo {

namespace {

template <typename T> std::unique_ptr<T, decltype(&std::free)> reply(T *r)
{
    return {r, &std::free};
}

xcb_window_t activeWindow(xcb_connection_t *c)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    static const char name[] = "_NET_ACTIVE_WINDOW";
    auto atom =
        reply(xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, std::strlen(name), name), nullptr));
    if (atom && atom->atom != XCB_ATOM_NONE) {
        auto prop = reply(xcb_get_property_reply(
            c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr));
        if (prop && xcb_get_property_value_length(prop.get()) >= 4) {
            const auto window = *static_cast<xcb_window_t *>(xcb_get_property_value(prop.get()));
            if (window != XCB_WINDOW_NONE)
                return window;
        }
    }
    auto focus = reply(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    if (!focus || focus->focus == root || focus->focus <= XCB_INPUT_FOCUS_POINTER_ROOT)
        return XCB_WINDOW_NONE;
    return focus->focus;
}

} // namespace

QString X11ForegroundProgram::foregroundProgram()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c)
        return {};
    const xcb_window_t window = activeWindow(c);
    if (window == XCB_WINDOW_NONE)
        return {};
    X11WindowInfo info(c);
    const std::uint32_t pid = X11WindowInfo::liveProcess(info.windowProcessId(window));
    return pid ? X11WindowInfo::executableName(pid) : QString();
}

} // namespace quorvo
