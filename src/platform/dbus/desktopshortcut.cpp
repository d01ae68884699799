#include "platform/dbus/desktopshortcut.h"

#include "platform/globalhotkey.h"

#include <Qt>

namespace quorvo {

namespace {

constexpr unsigned VirtualKeyF1 = 112;
constexpr unsigned VirtualKeyF12 = 123;

bool isLetter(unsigned virtualKey)
{
    return virtualKey >= 'A' && virtualKey <= 'Z';
}
bool isDigit(unsigned virtualKey)
{
    return virtualKey >= '0' && virtualKey <= '9';
}
bool isFunctionKey(unsigned virtualKey)
{
    return virtualKey >= VirtualKeyF1 && virtualKey <= VirtualKeyF12;
}

} // namespace

int qtKeyOfHotKey(unsigned modifiers, unsigned virtualKey)
{
    int key = 0;
    // Qt's codes of letters and digits are their upper-case characters.
    if (isLetter(virtualKey) || isDigit(virtualKey))
        key = int(virtualKey);
    else if (isFunctionKey(virtualKey))
        key = Qt::Key_F1 + int(virtualKey - VirtualKeyF1);
    else
        return 0;
    if (modifiers & GlobalHotKey::ModControl)
        key |= Qt::ControlModifier;
    if (modifiers & GlobalHotKey::ModAlt)
        key |= Qt::AltModifier;
    if (modifiers & GlobalHotKey::ModShift)
        key |= Qt::ShiftModifier;
    return key;
}

QString shortcutTrigger(unsigned modifiers, unsigned virtualKey)
{
    QString key;
    // Keysym names: a letter's key is its lower-case symbol, whatever Shift adds.
    if (isLetter(virtualKey))
        key = QChar(char16_t(virtualKey - 'A' + 'a'));
    else if (isDigit(virtualKey))
        key = QChar(char16_t(virtualKey));
    else if (isFunctionKey(virtualKey))
        key = QStringLiteral("F%1").arg(virtualKey - VirtualKeyF1 + 1);
    else
        return {};
    QString trigger;
    if (modifiers & GlobalHotKey::ModControl)
        trigger += QStringLiteral("CTRL+");
    if (modifiers & GlobalHotKey::ModAlt)
        trigger += QStringLiteral("ALT+");
    if (modifiers & GlobalHotKey::ModShift)
        trigger += QStringLiteral("SHIFT+");
    return trigger + key;
}

} // namespace quorvo
