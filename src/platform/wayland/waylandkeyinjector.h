#pragma once

#include "platform/keyinjector.h"

#include <memory>

namespace quorvo {

class WaylandSession;

// Ctrl+V through the compositor's virtual keyboard where it offers one. Elsewhere the item
// is only put on the clipboard, and the user is told once that the paste is theirs to do.
class WaylandKeyInjector final : public KeyInjector
{
public:
    explicit WaylandKeyInjector(std::shared_ptr<WaylandSession> session);
    void SendPaste() override;

private:
    std::shared_ptr<WaylandSession> m_session;
    bool m_told = false;
};

} // namespace quorvo
