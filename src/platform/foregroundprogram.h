#pragma once

#include <QString>

namespace quorvo {

// The program the user works in.
class ForegroundProgram
{
public:
    virtual ~ForegroundProgram() = default;
    // The file name of the executable of the process owning the foreground window; empty
    // when there is no foreground window or its process cannot be named.
    virtual QString foregroundProgram() = 0;
};

} // namespace quorvo
