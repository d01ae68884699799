#pragma once

#include "platform/soundplayer.h"

#include <QFileInfo>
#include <QStringList>

namespace quorvo {

// Records the sounds asked for instead of playing them.
class DummySoundPlayer final : public SoundPlayer
{
public:
    QStringList played;
    bool PlaySoundFile(const QString &path) override
    {
        if (!QFileInfo(path).isFile())
            return false;
        played.append(path);
        return true;
    }
};

} // namespace quorvo
