#pragma once

#include <QString>

namespace quorvo {

// A hot key (GlobalHotKey's modifier flags and virtual-key code) as the desktops' shortcut
// services spell it. Both give nothing for a key without a counterpart.

// Qt's key code with its modifier bits, as KDE's kglobalaccel stores shortcuts.
int qtKeyOfHotKey(unsigned modifiers, unsigned virtualKey);

// The trigger of the XDG shortcuts convention that the GlobalShortcuts portal takes as the
// preferred one: "CTRL+ALT+q", "SHIFT+F9" (modifiers, then the key's keysym name).
QString shortcutTrigger(unsigned modifiers, unsigned virtualKey);

} // namespace quorvo
