#include "platform/wayland/waylandclipboardwriter.h"

#include "platform/wayland/waylandsession.h"

#include <QClipboard>
#include <QGuiApplication>

namespace quorvo {

WaylandClipboardWriter::WaylandClipboardWriter(std::shared_ptr<WaylandSession> session)
    : m_session(std::move(session))
{}

bool WaylandClipboardWriter::write(const ClipboardOffer &offer, QString &)
{
    if (m_session && m_session->setSelection(OfferFormats(offer)))
        return true;
    QGuiApplication::clipboard()->setMimeData(MimeDataFromOffer(offer), QClipboard::Clipboard);
    return true;
}

} // namespace quorvo
