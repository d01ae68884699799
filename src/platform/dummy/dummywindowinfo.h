#pragma once

#include "platform/activewindow.h"
#include "platform/ownerprogram.h"

namespace quorvo {

// The clipboard owner and the active window as a test says they are.
class DummyWindowInfo final : public OwnerProgram, public ActiveWindow
{
public:
    QString ownerProgram;
    QString windowTitle;
    QString clipboardOwnerProgram() override { return ownerProgram; }
    QString foregroundWindowTitle() override { return windowTitle; }
};

} // namespace quorvo
