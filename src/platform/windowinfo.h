#pragma once

#include "platform/activewindow.h"
#include "platform/ownerprogram.h"

namespace quorvo {

// The clipboard's owner and the active window, as one display server tells them.
class WindowInfo : public OwnerProgram, public ActiveWindow
{
};

} // namespace quorvo
