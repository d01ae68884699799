#include "platform/x11/x11clipboardreader.h"

#include "platform/mimecontent.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace quorvo {

X11ClipboardReader::X11ClipboardReader(QObject *parent) : ClipboardReader(parent)
{
    m_fetching = m_fetcher.start();
    if (m_fetching) {
        connect(
            &m_fetcher, &X11SelectionFetcher::fetched, this,
            [this](const FetchedSelection &selection) {
                m_current = selection;
                Q_EMIT changed();
            },
            Qt::QueuedConnection);
        return;
    }
    // dataChanged is the CLIPBOARD selection only; the PRIMARY selection changes with every
    // text the user marks and is not a copy.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &ClipboardReader::changed);
}

bool X11ClipboardReader::read(ClipboardContent &content, QString &, bool decodePicture)
{
    if (m_fetching) {
        content = ContentFromFetched(m_current, decodePicture);
        return true;
    }
    // An owner that does not answer in time gives no data, which reads as nothing offered.
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    content = mime ? ContentFromMimeData(*mime, decodePicture) : ClipboardContent{};
    return true;
}

} // namespace quorvo
