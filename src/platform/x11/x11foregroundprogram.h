#pragma once

#include "platform/foregroundprogram.h"

namespace quorvo {

// The foreground window from _NET_ACTIVE_WINDOW (the input focus when no window manager
// runs), its process through X11WindowInfo.
class X11ForegroundProgram final : public ForegroundProgram
{
public:
    QString foregroundProgram() override;
};

} // namespace quorvo
