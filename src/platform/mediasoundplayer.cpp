#include "platform/mediasoundplayer.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QEventLoop>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

namespace quorvo {

namespace {

// A file that does not start playing by then never will (no audio device, a stalled
// decoder); a playing one gets its length and this much more.
constexpr int LoadTimeoutMs = 5000;
constexpr int EndMarginMs = 2000;

} // namespace

void SelectMediaBackend()
{
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

MediaSoundPlayer::MediaSoundPlayer()
{
    SelectMediaBackend();
}

bool MediaSoundPlayer::PlaySoundFile(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return false;
    // Without an audio device Qt 6.4's players write to an output that does not exist.
    if (QMediaDevices::defaultAudioOutput().isNull())
        return false;

    QMediaPlayer player;
    QAudioOutput output;
    player.setAudioOutput(&output);
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    bool finished = false;
    bool played = false;
    const auto finish = [&](bool ok) {
        finished = true;
        played = ok;
        loop.quit();
    };
    QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, &loop,
                     [&](QMediaPlayer::MediaStatus status) {
                         if (status == QMediaPlayer::EndOfMedia)
                             finish(true);
                         else if (status == QMediaPlayer::InvalidMedia)
                             finish(false);
                         else if (status == QMediaPlayer::LoadedMedia && player.duration() > 0)
                             guard.start(static_cast<int>(player.duration()) + EndMarginMs);
                     });
    QObject::connect(&player, &QMediaPlayer::errorOccurred, &loop, [&] { finish(false); });
    QObject::connect(&guard, &QTimer::timeout, &loop, [&] { finish(false); });

    guard.start(LoadTimeoutMs);
    player.setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    player.play();
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    player.stop();
    return played;
}

} // namespace quorvo
