// An owner of the CLIPBOARD selection that hands its data over in INCR pieces of a size the
// test chooses, and can stall between two pieces or die in the middle of a transfer, as a
// slow or crashing program does (xclip always sends whole pieces at once):
//   incrowner TARGET FILE PIECE_BYTES [stall PIECE MS] [die PIECE]
// "stall 2 3000" waits 3 s before the second piece, "die 2" ends the process abruptly
// after the second piece. It prints "ready" once it owns the selection and ends when
// another program takes the selection and no transfer is in progress, or after two minutes.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>
#include <xcb/xcb.h>

namespace {

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

void notify(xcb_connection_t *c, const xcb_selection_request_event_t &request, xcb_atom_t property)
{
    xcb_selection_notify_event_t n{};
    n.response_type = XCB_SELECTION_NOTIFY;
    n.time = request.time;
    n.requestor = request.requestor;
    n.selection = request.selection;
    n.target = request.target;
    n.property = property;
    xcb_send_event(c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&n));
}

struct Transfer
{
    xcb_window_t requestor = XCB_NONE;
    xcb_atom_t property = XCB_ATOM_NONE;
    xcb_atom_t type = XCB_ATOM_NONE;
    size_t sent = 0;
    int pieces = 0;
    bool ended = false;
};

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 4)
        return 2;
    std::ifstream in(argv[2], std::ios::binary);
    const std::vector<char> data{std::istreambuf_iterator<char>(in),
                                 std::istreambuf_iterator<char>()};
    const size_t piece = std::strtoul(argv[3], nullptr, 10);
    int stallPiece = -1, stallMs = 0, diePiece = -1;
    for (int i = 4; i < argc; ++i) {
        if (std::strcmp(argv[i], "stall") == 0 && i + 2 < argc) {
            stallPiece = std::atoi(argv[i + 1]);
            stallMs = std::atoi(argv[i + 2]);
            i += 2;
        } else if (std::strcmp(argv[i], "die") == 0 && i + 1 < argc) {
            diePiece = std::atoi(argv[++i]);
        }
    }
    if (piece == 0)
        return 2;

    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t clipboard = atom(c, "CLIPBOARD");
    const xcb_atom_t targets = atom(c, "TARGETS");
    const xcb_atom_t incr = atom(c, "INCR");
    const xcb_atom_t target = atom(c, argv[1]);

    // A timestamp of the server's for the ownership: a property change on our own window.
    xcb_change_property(c, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0,
                        "");
    xcb_flush(c);
    xcb_timestamp_t time = XCB_CURRENT_TIME;
    while (xcb_generic_event_t *e = xcb_wait_for_event(c)) {
        const bool found = (e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
        if (found)
            time = reinterpret_cast<xcb_property_notify_event_t *>(e)->time;
        std::free(e);
        if (found)
            break;
    }
    xcb_set_selection_owner(c, window, clipboard, time);
    xcb_get_selection_owner_reply_t *owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, clipboard), nullptr);
    if (!owner || owner->owner != window)
        return 1;
    std::free(owner);
    std::puts("ready");
    std::fflush(stdout);

    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    std::vector<Transfer> transfers;
    bool cleared = false;
    const auto sendPiece = [&](Transfer &t) {
        const size_t n = std::min(piece, data.size() - t.sent);
        ++t.pieces;
        if (t.pieces == stallPiece)
            std::this_thread::sleep_for(std::chrono::milliseconds(stallMs));
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, t.requestor, t.property, t.type, 8,
                            uint32_t(n), data.data() + t.sent);
        t.sent += n;
        t.ended = n == 0;
        xcb_flush(c);
        if (t.pieces == diePiece)
            std::_Exit(0);
    };
    while (std::chrono::steady_clock::now() < until) {
        xcb_generic_event_t *e = xcb_poll_for_event(c);
        if (!e) {
            if (xcb_connection_has_error(c))
                return 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        switch (e->response_type & 0x7f) {
        case XCB_SELECTION_REQUEST: {
            const auto &r = *reinterpret_cast<xcb_selection_request_event_t *>(e);
            const xcb_atom_t property = r.property == XCB_ATOM_NONE ? r.target : r.property;
            if (r.target == targets) {
                const xcb_atom_t list[] = {targets, target};
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, r.requestor, property, XCB_ATOM_ATOM,
                                    32, 2, list);
                notify(c, r, property);
            } else if (r.target == target && data.size() <= piece) {
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, r.requestor, property, target, 8,
                                    uint32_t(data.size()), data.data());
                notify(c, r, property);
            } else if (r.target == target) {
                const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
                xcb_change_window_attributes(c, r.requestor, XCB_CW_EVENT_MASK, &mask);
                const uint32_t size = uint32_t(data.size());
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, r.requestor, property, incr, 32, 1,
                                    &size);
                notify(c, r, property);
                transfers.push_back({r.requestor, property, target});
            } else {
                notify(c, r, XCB_ATOM_NONE);
            }
            xcb_flush(c);
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto &p = *reinterpret_cast<xcb_property_notify_event_t *>(e);
            if (p.state != XCB_PROPERTY_DELETE)
                break;
            for (Transfer &t : transfers) {
                if (t.requestor == p.window && t.property == p.atom && !t.ended)
                    sendPiece(t);
            }
            break;
        }
        case XCB_SELECTION_CLEAR:
            cleared = true;
            break;
        default:
            break;
        }
        std::free(e);
        std::erase_if(transfers, [](const Transfer &t) { return t.ended; });
        if (cleared && transfers.empty())
            break;
    }
    xcb_disconnect(c);
    return 0;
}
