#pragma once

namespace quorvo {

// Key presses sent as if the user typed them, to the window that has the keyboard focus.
class KeyInjector
{
public:
    virtual ~KeyInjector() = default;
    // Ctrl down, V down, V up, Ctrl up: the paste command of nearly every program.
    virtual void SendPaste() = 0;
};

} // namespace quorvo
