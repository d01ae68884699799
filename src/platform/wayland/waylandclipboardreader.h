#pragma once

#include "platform/clipboardreader.h"
#include "platform/fetchedselection.h"

#include <memory>

namespace quorvo {

class WaylandSession;

// The clipboard of a Wayland session. With data control, each change is read the moment it
// comes, on the session's thread, and read from that copy in its turn; without it (GNOME),
// through Qt's clipboard, which sees changes only while one of this program's windows has
// the focus.
class WaylandClipboardReader final : public ClipboardReader
{
    Q_OBJECT
public:
    explicit WaylandClipboardReader(std::shared_ptr<WaylandSession> session,
                                    QObject *parent = nullptr);
    bool read(ClipboardContent &content, QString &error, bool decodePicture = true) override;
    void setPicturesWanted(bool wanted) override;
    void setSizeLimit(qint64 bytes) override;
    bool watchesInBackground() const override { return m_watching; }

private:
    std::shared_ptr<WaylandSession> m_session;
    bool m_watching = false;
    FetchedSelection m_current; // the change last announced
};

} // namespace quorvo
