#include "platform/x11/x11windowstate.h"

#include <QGuiApplication>
#include <QRegion>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace quorvo {

namespace {

struct FreeDeleter
{
    void operator()(void *p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_connection_t *connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    Reply<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::vector<xcb_atom_t> stateAtoms(xcb_connection_t *c, xcb_window_t window, xcb_atom_t state)
{
    Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, state, XCB_ATOM_ATOM, 0, 64), nullptr));
    if (!r || r->type != XCB_ATOM_ATOM)
        return {};
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(r.get()));
    return {atoms, atoms + xcb_get_property_value_length(r.get()) / sizeof(xcb_atom_t)};
}

xcb_screen_t *screenOf(xcb_connection_t *c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data;
}

std::vector<xcb_window_t> windowList(xcb_connection_t *c, xcb_window_t root, xcb_atom_t name)
{
    Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, name, XCB_ATOM_WINDOW, 0, 4096), nullptr));
    if (!r || r->type != XCB_ATOM_WINDOW)
        return {};
    const auto *ids = static_cast<const xcb_window_t *>(xcb_get_property_value(r.get()));
    return {ids, ids + xcb_get_property_value_length(r.get()) / sizeof(xcb_window_t)};
}

// The window's place on the screen, or an empty rectangle when it is not viewable.
QRect viewableRect(xcb_connection_t *c, xcb_window_t window, xcb_window_t root)
{
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return {};
    Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    Reply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr));
    if (!geometry || !origin)
        return {};
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

} // namespace

bool RectCovered(const QRect &area, const QList<QRect> &above)
{
    QRegion visible(area);
    for (const QRect &r : above) {
        visible -= r;
        if (visible.isEmpty())
            return true;
    }
    return visible.isEmpty();
}

bool IsWindowCovered(QWindow *window)
{
    xcb_connection_t *c = connection();
    if (!c || !window || !window->isVisible())
        return false;
    const xcb_window_t root = screenOf(c)->root;
    const auto own = static_cast<xcb_window_t>(window->winId());
    // Bottom to top; the windows after our own lie above it.
    const std::vector<xcb_window_t> stack =
        windowList(c, root, atom(c, "_NET_CLIENT_LIST_STACKING"));
    const auto self = std::find(stack.begin(), stack.end(), own);
    if (self == stack.end())
        return false;
    QList<QRect> above;
    for (auto it = self + 1; it != stack.end(); ++it) {
        const QRect r = viewableRect(c, *it, root);
        if (!r.isEmpty())
            above.append(r);
    }
    const QRect ownRect = viewableRect(c, own, root);
    return !ownRect.isEmpty() && RectCovered(ownRect, above);
}

void SetTaskbarEntryShown(QWindow *window, bool shown)
{
    xcb_connection_t *c = connection();
    if (!c || !window)
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t state = atom(c, "_NET_WM_STATE");
    const xcb_atom_t skip = atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skip == XCB_ATOM_NONE)
        return;

    // The window manager owns the state of a mapped (or iconic) window; it is only asked to
    // change it. Qt keeps what is written before mapping when it adds its own states.
    if (window->isVisible()) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = id;
        event.type = state;
        event.data.data32[0] = shown ? 0 : 1; // _NET_WM_STATE_REMOVE / _NET_WM_STATE_ADD
        event.data.data32[1] = skip;
        event.data.data32[3] = 1; // from a normal application
        xcb_send_event(c, 0, screenOf(c)->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&event));
        xcb_flush(c);
        return;
    }
    std::vector<xcb_atom_t> atoms = stateAtoms(c, id, state);
    std::erase(atoms, skip);
    if (!shown)
        atoms.push_back(skip);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(atoms.size()), atoms.data());
    xcb_flush(c);
}

bool SetBlurBehind(QWindow *window, bool enable)
{
    xcb_connection_t *c = connection();
    if (!c || !window)
        return false;
    const xcb_window_t root = screenOf(c)->root;
    const xcb_atom_t blur = atom(c, "_KDE_NET_WM_BLUR_BEHIND_REGION");
    Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096),
        nullptr));
    if (!r || r->type != XCB_ATOM_ATOM)
        return false;
    const auto *supported = static_cast<const xcb_atom_t *>(xcb_get_property_value(r.get()));
    const int count = xcb_get_property_value_length(r.get()) / int(sizeof(xcb_atom_t));
    if (std::find(supported, supported + count, blur) == supported + count)
        return false;
    const auto id = static_cast<xcb_window_t>(window->winId());
    // An empty region stands for the whole window.
    if (enable)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, blur, XCB_ATOM_CARDINAL, 32, 0, nullptr);
    else
        xcb_delete_property(c, id, blur);
    xcb_flush(c);
    return true;
}

bool TaskbarEntryHidden(QWindow *window)
{
    xcb_connection_t *c = connection();
    if (!c || !window)
        return false;
    const xcb_atom_t skip = atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
    const std::vector<xcb_atom_t> atoms =
        stateAtoms(c, static_cast<xcb_window_t>(window->winId()), atom(c, "_NET_WM_STATE"));
    return std::find(atoms.begin(), atoms.end(), skip) != atoms.end();
}

} // namespace quorvo
