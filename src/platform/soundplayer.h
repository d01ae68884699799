#pragma once

#include <QString>

namespace quorvo {

class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;
    // Plays the file and returns when it has ended; returns false at once when the file is
    // missing or cannot be played.
    virtual bool PlaySoundFile(const QString &path) = 0;
};

} // namespace quorvo
