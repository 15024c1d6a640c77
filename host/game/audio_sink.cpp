#include "host/game/audio_sink.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>

namespace host::game {

IAudioSink::~IAudioSink() = default;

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

IAudioSink &AudioSink() { return AudioSinkHook::getOr<QtAudioSink>(); }

} // namespace host::game
