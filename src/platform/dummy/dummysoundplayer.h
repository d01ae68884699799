#pragma once

#include "platform/soundplayer.h"

#include <QFileInfo>
#include <QStringList>
#include <functional>

namespace quorvo {

// Records the sounds asked for instead of playing them.
class DummySoundPlayer final : public SoundPlayer
{
public:
    QStringList played;
    // Runs while the sound "plays", as events delivered meanwhile would.
    std::function<void()> whilePlaying;
    bool PlaySoundFile(const QString &path) override
    {
        if (!QFileInfo(path).isFile())
            return false;
        played.append(path);
        if (whilePlaying)
            whilePlaying();
        return true;
    }
};

} // namespace quorvo
