#include "host/game/audio_sink.h"

#include "platform/lazy_library.h"

namespace host::game {

IAudioSink::~IAudioSink() = default;

namespace {

// The Qt Multimedia sink of the audio plugin, loaded on the first sound.
class PluginAudioSink final : public IAudioSink {
public:
    void Play(const QString &filePath) override { sink().Play(filePath); }

private:
    static IAudioSink &sink() { return *platform::pluginEntry<AudioSinkEntry>(kAudioPluginFile, kAudioSinkEntry); }
};

} // namespace

IAudioSink &AudioSink() { return AudioSinkHook::getOr<PluginAudioSink>(); }

} // namespace host::game
