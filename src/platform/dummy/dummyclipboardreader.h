#pragma once

#include "platform/clipboardreader.h"

namespace quorvo {

// A clipboard whose content a test sets; setting it is a change.
class DummyClipboardReader final : public ClipboardReader
{
    Q_OBJECT
public:
    using ClipboardReader::ClipboardReader;
    ClipboardContent content;
    int readFailures = 0; // the next reads that fail, as when another program holds it open
    qint64 sizeLimit = -1; // as the watcher last set it

    void setContent(const ClipboardContent &c)
    {
        content = c;
        Q_EMIT changed();
    }
    bool read(ClipboardContent &c, QString &error, bool decodePicture = true) override
    {
        if (readFailures > 0) {
            --readFailures;
            error = QStringLiteral("The clipboard is held by another program.");
            return false;
        }
        c = content;
        if (!decodePicture)
            c.picture = QImage();
        return true;
    }
    void setSizeLimit(qint64 bytes) override { sizeLimit = bytes; }
};

} // namespace quorvo
