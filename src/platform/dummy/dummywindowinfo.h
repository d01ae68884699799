#pragma once

#include "platform/windowinfo.h"

namespace quorvo {

// The clipboard owner and the active window as a test says they are.
class DummyWindowInfo final : public WindowInfo
{
public:
    QString ownerProgram;
    QString windowTitle;
    QString clipboardOwnerProgram() override { return ownerProgram; }
    QString foregroundWindowTitle() override { return windowTitle; }
};

} // namespace quorvo
