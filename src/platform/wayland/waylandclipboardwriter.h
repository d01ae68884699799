#pragma once

#include "platform/clipboardwriter.h"

#include <memory>

namespace quorvo {

class WaylandSession;

// Copy back in a Wayland session: a data-control source that offers every format of the
// offer and answers pasting programs from the session's thread until another copy replaces
// it; without data control, Qt's clipboard (which the compositor accepts only while one of
// this program's windows has the focus).
class WaylandClipboardWriter final : public ClipboardWriter
{
public:
    explicit WaylandClipboardWriter(std::shared_ptr<WaylandSession> session);
    bool write(const ClipboardOffer &offer, QString &error) override;

private:
    std::shared_ptr<WaylandSession> m_session;
};

} // namespace quorvo
