#pragma once

#include "platform/keyinjector.h"

namespace quorvo {

// Counts the pastes it was asked to send.
class DummyKeyInjector final : public KeyInjector
{
public:
    int pastes = 0;
    void SendPaste() override { ++pastes; }
};

} // namespace quorvo
