#pragma once

#include <QString>

namespace quorvo {

// The three fields of the HotKey setting: two modifiers ("CTRL", "ALT", "SHIFT" or empty)
// and the key ("A" to "Z", "0" to "9", "F1" to "F12" or empty).
struct HotKeyFields
{
    QString modifier1;
    QString modifier2;
    QString key;

    bool operator==(const HotKeyFields &) const = default;
};

// Field 1 is the text before the first "+", field 2 the text before the next, field 3 the
// rest. A missing "+" gives an empty field and consumes nothing, so "V" is ("", "", "V").
HotKeyFields splitHotKeyString(const QString &text);
// The fields joined with "+": ("CTRL", "", "F5") gives "CTRL++F5".
QString hotKeyString(const HotKeyFields &fields);

// Every field holds one of the texts the settings dialog offers (letter case counts).
bool isValidHotKey(const HotKeyFields &fields);
// Whether the text names a hot key to register at all: "++" and texts without a key
// field (such as "CTRL++") do not.
bool hasHotKey(const QString &text);

} // namespace quorvo
