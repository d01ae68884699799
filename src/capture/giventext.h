#pragma once

#include "repository/opresult.h"

#include <QString>
#include <cstdint>

namespace quorvo {

struct CaptureContext;

struct GivenTextResult
{
    OpResult result;     // why the text was not kept
    std::int32_t id = 0; // the item that holds it now
};

// A text handed to the program directly (a later start's --add) becomes an item the way a
// copied text does, but never through the clipboard, which stays the user's: an item that
// already holds it is marked used, any other text is added as a text or link item, with the
// program itself as its source. Refused while capturing is switched off.
GivenTextResult KeepGivenText(CaptureContext &ctx, const QString &text);

} // namespace quorvo
