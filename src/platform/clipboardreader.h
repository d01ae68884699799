#pragma once

#include "platform/clipboardcontent.h"

#include <QObject>

namespace quorvo {

// The system clipboard as the watcher sees it: one changed() per change of its content,
// and its content read on demand. A read fails when the clipboard cannot be read at this
// moment; the caller may try again.
class ClipboardReader : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // With decodePicture false a picture on the clipboard is only noted (hasPicture), not
    // fetched: a large picture costs the owner and the reader time for nothing when it will
    // not be kept.
    virtual bool read(ClipboardContent &content, QString &error, bool decodePicture = true) = 0;
    // Whether pictures will be kept: a reader that fetches changes ahead of the reads
    // fetches a picture's bytes only then.
    virtual void setPicturesWanted(bool wanted) { Q_UNUSED(wanted); }
    // Copies larger than this many bytes are refused (content.unread), not read whole; 0: no
    // limit. Readers that cannot tell a copy's size before reading it ignore it.
    virtual void setSizeLimit(qint64 bytes) { Q_UNUSED(bytes); }
    // False where the desktop lets no program watch the clipboard: changes are then seen
    // only while one of this program's windows has the focus.
    virtual bool watchesInBackground() const { return true; }

Q_SIGNALS:
    void changed();
};

} // namespace quorvo
