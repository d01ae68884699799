#pragma once

#include "platform/clipboardreader.h"
#include "platform/x11/x11selectionfetcher.h"

namespace quorvo {

// The CLIPBOARD selection. Each change is fetched the moment its owner takes the clipboard,
// on the fetcher's own thread and connection, and read from that copy in its turn; without
// XFixes, through Qt's X11 clipboard as it is when the change is handled.
class X11ClipboardReader final : public ClipboardReader
{
    Q_OBJECT
public:
    explicit X11ClipboardReader(QObject *parent = nullptr);
    bool read(ClipboardContent &content, QString &error, bool decodePicture = true) override;
    void setPicturesWanted(bool wanted) override { m_fetcher.setPicturesWanted(wanted); }
    void setSizeLimit(qint64 bytes) override { m_fetcher.setSizeLimit(bytes); }

private:
    X11SelectionFetcher m_fetcher;
    bool m_fetching = false;
    FetchedSelection m_current; // the change last announced
};

} // namespace quorvo
