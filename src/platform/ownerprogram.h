#pragma once

#include <QString>

namespace quorvo {

// Which program put the current content on the clipboard.
class OwnerProgram
{
public:
    virtual ~OwnerProgram() = default;
    // The file name of the owner's executable; empty when the clipboard has no owner window
    // or the owner's process cannot be found.
    virtual QString clipboardOwnerProgram() = 0;
};

} // namespace quorvo
