#include "core/hotkeystring.h"

namespace quorvo {

namespace {

// The text before the first "+" of rest, which loses that text and the "+"; without a
// "+" the field is empty and rest stays as it is.
QString takeField(QString &rest)
{
    const qsizetype plus = rest.indexOf(u'+');
    if (plus < 0)
        return QString();
    QString field = rest.left(plus);
    rest.remove(0, plus + 1);
    return field;
}

bool isValidModifier(const QString &m)
{
    return m.isEmpty() || m == u"CTRL" || m == u"ALT" || m == u"SHIFT";
}

bool isValidKey(const QString &k)
{
    if (k.isEmpty())
        return true;
    if (k.size() == 1) {
        const QChar c = k.front();
        return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    }
    for (int n = 1; n <= 12; ++n) {
        if (k == u'F' + QString::number(n))
            return true;
    }
    return false;
}

} // namespace

HotKeyFields splitHotKeyString(const QString &text)
{
    QString rest = text;
    HotKeyFields f;
    f.modifier1 = takeField(rest);
    f.modifier2 = takeField(rest);
    f.key = rest;
    return f;
}

QString hotKeyString(const HotKeyFields &fields)
{
    return fields.modifier1 + u'+' + fields.modifier2 + u'+' + fields.key;
}

bool isValidHotKey(const HotKeyFields &fields)
{
    return isValidModifier(fields.modifier1) && isValidModifier(fields.modifier2) &&
           isValidKey(fields.key);
}

bool hasHotKey(const QString &text)
{
    return text != u"++" && !splitHotKeyString(text).key.isEmpty();
}

} // namespace quorvo
