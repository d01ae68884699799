#include "platform/wayland/selectionreadplan.h"

#include "platform/clipboardtargets.h"

namespace quorvo {

QList<SelectionReadPart> PlanSelectionRead(const QStringList &offered, bool pictures)
{
    QList<SelectionReadPart> parts;
    for (const char *target : TextTargets) {
        const QString name = QLatin1String(target);
        if (offered.contains(name)) {
            parts.append({name, QStringLiteral("text/plain"), true, name == u"STRING"});
            break;
        }
    }
    for (const char *target : OtherTargets) {
        const QString name = QLatin1String(target);
        if (offered.contains(name))
            parts.append({name, name, true, false});
    }
    QString picture;
    for (const char *preferred : PreferredPictureTargets) {
        if (picture.isEmpty() && offered.contains(QLatin1String(preferred)))
            picture = QLatin1String(preferred);
    }
    for (const QString &type : offered) {
        if (picture.isEmpty() && type.startsWith(u"image/"))
            picture = type;
    }
    if (!picture.isEmpty())
        parts.append({picture, picture, pictures, false});
    return parts;
}

} // namespace quorvo
