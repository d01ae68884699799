#pragma once

#include "platform/clipboardwriter.h"

namespace quorvo {

// Owns the CLIPBOARD selection through Qt's X11 clipboard, which answers other programs'
// requests for as long as this program keeps the selection.
class X11ClipboardWriter final : public ClipboardWriter
{
public:
    bool write(const ClipboardOffer &offer, QString &error) override;
};

} // namespace quorvo
