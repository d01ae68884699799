#pragma once

#include <QString>
#include <optional>

namespace quorvo {

// What a HotKey setting registers: modifier flags (GlobalHotKey::Modifier) and a virtual-key
// code.
struct HotKeyCode
{
    unsigned modifiers = 0;
    unsigned virtualKey = 0;
    bool operator==(const HotKeyCode &) const = default;
};

// The combination a HotKey text stands for; none for "++" and for an empty key field. An
// unknown modifier adds nothing, the texts compare with their letter case. The key: "F1" to
// "F12" give 112 to 123, a key starting with "A" to "Z" or "0" to "9" that character's code,
// anything else 0.
std::optional<HotKeyCode> hotKeyCode(const QString &text);

} // namespace quorvo
