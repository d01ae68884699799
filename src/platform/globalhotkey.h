#pragma once

#include <QObject>

namespace quorvo {

// A key combination that reaches the program whichever window has the keyboard focus.
class GlobalHotKey : public QObject
{
    Q_OBJECT

public:
    // Modifier flags, combined with |.
    enum Modifier : unsigned { ModAlt = 1, ModControl = 2, ModShift = 4 };

    using QObject::QObject;

    // Takes the combination for the whole desktop under id, in place of what id held.
    // virtualKey: 112 to 123 for F1 to F12, the character code of "A" to "Z" and "0" to
    // "9". False when nothing was registered (a key without a counterpart, a combination
    // another program holds); the reason is logged, the user is not told.
    virtual bool RegisterHotKey(int id, unsigned modifiers, unsigned virtualKey) = 0;
    // Gives the combination of id back; nothing happens when id holds none.
    virtual void UnregisterHotKey(int id) = 0;

Q_SIGNALS:
    // The combination registered under id was pressed.
    void hotKeyPressed(int id);
};

} // namespace quorvo
