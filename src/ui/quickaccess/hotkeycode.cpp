#include "ui/quickaccess/hotkeycode.h"

#include "core/hotkeystring.h"
#include "platform/globalhotkey.h"

namespace quorvo {

namespace {

unsigned modifierFlag(const QString &field)
{
    if (field == u"CTRL")
        return GlobalHotKey::ModControl;
    if (field == u"ALT")
        return GlobalHotKey::ModAlt;
    if (field == u"SHIFT")
        return GlobalHotKey::ModShift;
    return 0;
}

unsigned virtualKeyOf(const QString &key)
{
    for (unsigned n = 1; n <= 12; ++n) {
        if (key == u'F' + QString::number(n))
            return 111 + n;
    }
    const QChar first = key.front();
    if ((first >= u'A' && first <= u'Z') || (first >= u'0' && first <= u'9'))
        return first.unicode();
    return 0;
}

} // namespace

std::optional<HotKeyCode> hotKeyCode(const QString &text)
{
    if (text == u"++")
        return std::nullopt;
    const HotKeyFields fields = splitHotKeyString(text);
    if (fields.key.isEmpty())
        return std::nullopt;
    // The settings dialog never stores a modifier twice; a hand-edited file that does still
    // means that modifier once.
    return HotKeyCode{modifierFlag(fields.modifier1) | modifierFlag(fields.modifier2),
                      virtualKeyOf(fields.key)};
}

} // namespace quorvo
