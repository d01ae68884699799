#include "platform/wayland/waylandclipboardreader.h"

#include "platform/mimecontent.h"
#include "platform/wayland/waylandsession.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace quorvo {

WaylandClipboardReader::WaylandClipboardReader(std::shared_ptr<WaylandSession> session,
                                               QObject *parent)
    : ClipboardReader(parent), m_session(std::move(session))
{
    m_watching = m_session && m_session->dataControl();
    if (m_watching) {
        connect(
            m_session.get(), &WaylandSession::fetched, this,
            [this](const FetchedSelection &selection) {
                m_current = selection;
                m_session->setAnnouncedProgram(selection.program);
                Q_EMIT changed();
            },
            Qt::QueuedConnection);
        return;
    }
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &ClipboardReader::changed);
}

bool WaylandClipboardReader::read(ClipboardContent &content, QString &, bool decodePicture)
{
    if (m_watching) {
        content = ContentFromFetched(m_current, decodePicture);
        return true;
    }
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    content = mime ? ContentFromMimeData(*mime, decodePicture) : ClipboardContent{};
    return true;
}

void WaylandClipboardReader::setPicturesWanted(bool wanted)
{
    if (m_session)
        m_session->setPicturesWanted(wanted);
}

void WaylandClipboardReader::setSizeLimit(qint64 bytes)
{
    if (m_session)
        m_session->setSizeLimit(bytes);
}

} // namespace quorvo
