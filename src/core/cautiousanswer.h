#pragma once

#include "core/prompter.h"

namespace quorvo {

// The most cautious answer the buttons offer: what closing a box through its frame counts
// as, and what a question gets when nobody is there to answer it.
inline MessageAnswer cautiousAnswer(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return MessageAnswer::Ok;
    case MessageButtons::YesNo:
        return MessageAnswer::No;
    case MessageButtons::YesNoCancel:
    case MessageButtons::OkCancel:
        return MessageAnswer::Cancel;
    }
    return MessageAnswer::Cancel;
}

} // namespace quorvo
