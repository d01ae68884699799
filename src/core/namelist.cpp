#include "core/namelist.h"

namespace quorvo {

QString NameList(const QStringList &names, int shown)
{
    QString text = names.mid(0, shown).join(QStringLiteral("\r\n"));
    if (names.size() > shown)
        text += QStringLiteral("\r\n… (%1)").arg(names.size() - shown);
    return text;
}

} // namespace quorvo
