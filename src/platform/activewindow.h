#pragma once

#include <QString>

namespace quorvo {

// The window the user works in.
class ActiveWindow
{
public:
    virtual ~ActiveWindow() = default;
    // The title of the foreground window, untrimmed; empty when there is none.
    virtual QString foregroundWindowTitle() = 0;
};

} // namespace quorvo
