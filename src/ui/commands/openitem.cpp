#include "ui/commands/openitem.h"

#include "capture/contentclassification.h"
#include "output/previewbuilder.h"
#include "platform/desktopopener.h"
#include "repository/contentfiles.h"

#include <QFileInfo>

namespace quorvo {

void OpenCaptionOutside(DesktopOpener &opener, const QString &folder, const QString &caption)
{
    // A caption that names no plain file (a path, "..") never reaches outside the folder.
    const QString path = IsPlainName(caption) ? folder + caption : QString();
    if (!path.isEmpty() && IsTextFile(path) && !opener.hasOpenCommand(QFileInfo(caption).suffix()))
        opener.openAsPlainText(path);
    else if (IsUrl(caption.toLower()))
        opener.openAddress(UrlWithScheme(caption));
    else if (IsEmailAddress(caption))
        opener.openAddress(QStringLiteral("mailto:") + caption);
    else if (!path.isEmpty() && QFileInfo::exists(path))
        opener.openPath(path);
}

} // namespace quorvo
