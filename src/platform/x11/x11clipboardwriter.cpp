#include "platform/x11/x11clipboardwriter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace quorvo {

bool X11ClipboardWriter::write(const ClipboardOffer &offer, QString &error)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setMimeData(MimeDataFromOffer(offer), QClipboard::Clipboard);
    // Without a reachable X server Qt keeps the data to itself; nobody else could paste it.
    if (QGuiApplication::platformName() == u"xcb" && !clipboard->ownsClipboard()) {
        error = QStringLiteral("The clipboard could not be taken.");
        return false;
    }
    return true;
}

} // namespace quorvo
