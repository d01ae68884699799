#pragma once

#include "platform/clipboardreader.h"

namespace quorvo {

// The CLIPBOARD selection through Qt's X11 clipboard, which learns of every change of owner
// through XFixes.
class X11ClipboardReader final : public ClipboardReader
{
    Q_OBJECT
public:
    explicit X11ClipboardReader(QObject *parent = nullptr);
    bool read(ClipboardContent &content, QString &error, bool decodePicture = true) override;
};

} // namespace quorvo
