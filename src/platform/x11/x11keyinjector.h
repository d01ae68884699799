#pragma once

#include "platform/keyinjector.h"

struct xcb_connection_t;

namespace quorvo {

// Key presses through the XTEST extension on the program's X connection; they reach the
// window with the keyboard focus exactly as typed keys do.
class X11KeyInjector final : public KeyInjector
{
public:
    // connection: the application's X connection when null.
    explicit X11KeyInjector(xcb_connection_t *connection = nullptr);
    void SendPaste() override;

private:
    xcb_connection_t *m_connection = nullptr;
};

} // namespace quorvo
