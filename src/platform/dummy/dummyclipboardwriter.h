#pragma once

#include "platform/clipboardwriter.h"
#include "platform/foregroundprogram.h"

#include <vector>

namespace quorvo {

// Records what copy back offers instead of writing the clipboard.
class DummyClipboardWriter final : public ClipboardWriter
{
public:
    std::vector<ClipboardOffer> offers;
    bool fail = false; // the clipboard cannot be taken

    bool write(const ClipboardOffer &offer, QString &error) override
    {
        if (fail) {
            error = QStringLiteral("The clipboard is held by another program.");
            return false;
        }
        offers.push_back(offer);
        return true;
    }
};

// The foreground program as a test says it is.
class DummyForegroundProgram final : public ForegroundProgram
{
public:
    QString program;
    QString foregroundProgram() override { return program; }
};

} // namespace quorvo
