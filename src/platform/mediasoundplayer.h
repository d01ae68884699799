#pragma once

#include "platform/soundplayer.h"

namespace quorvo {

// Plays through Qt Multimedia and waits in a local event loop that keeps user input out;
// other events (a clipboard change among them) are delivered meanwhile, and their handlers
// are expected to queue work that must not interleave.
class MediaSoundPlayer final : public SoundPlayer
{
public:
    MediaSoundPlayer();
    bool PlaySoundFile(const QString &path) override;
};

// Qt 6.4's GStreamer backend dereferences a null pipeline when the base plugins (playbin) are
// not installed, which would crash the program on its first sound; the FFmpeg backend has no
// such dependency. Chooses it unless the user set QT_MEDIA_BACKEND; effective only before the
// first media object of the process is made.
void SelectMediaBackend();

} // namespace quorvo
