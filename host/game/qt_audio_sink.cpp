// The sounds of the game form through Qt Multimedia: the audio plugin
// (morvane_audio.so), which brings Qt Multimedia, its codecs and the sound
// server's client into the process on the first sound a project plays.

#include "host/game/audio_sink.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>

namespace host::game {

namespace {

// One player for the whole program: starting a sound stops the previous one.
class QtAudioSink final : public IAudioSink {
public:
    void Play(const QString &filePath) override
    {
        if (!player_) {
            player_ = new QMediaPlayer(QCoreApplication::instance());
            player_->setAudioOutput(new QAudioOutput(player_));
        }
        player_->stop();
        player_->setSource(QUrl::fromLocalFile(filePath));
        player_->play();
    }

private:
    QPointer<QMediaPlayer> player_;
};

} // namespace

} // namespace host::game

// The plugin's entry (audio_sink.h).
extern "C" __attribute__((visibility("default"))) host::game::IAudioSink *morvane_audio_sink()
{
    static host::game::QtAudioSink sink;
    return &sink;
}
