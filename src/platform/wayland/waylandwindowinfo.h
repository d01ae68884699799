#pragma once

#include "platform/foregroundprogram.h"
#include "platform/windowinfo.h"

#include <memory>

namespace quorvo {

class WaylandSession;

// Wayland tells no program which client owns the clipboard or what another window is
// called: the source of a copy is the app id of the window that was in front when the copy
// came, the front program the app id of the window in front now, both from the compositor's
// toplevel list. Empty where the compositor offers none.
class WaylandWindowInfo final : public WindowInfo, public ForegroundProgram
{
public:
    explicit WaylandWindowInfo(std::shared_ptr<WaylandSession> session);
    QString clipboardOwnerProgram() override;
    QString foregroundWindowTitle() override;
    QString foregroundProgram() override;

private:
    std::shared_ptr<WaylandSession> m_session;
};

} // namespace quorvo
