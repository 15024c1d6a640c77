#pragma once
// Where the game's sounds go. The runtime plays them through Qt Multimedia
// (qt_audio_sink.cpp, the audio plugin); tests install a sink that records
// what was asked for. A new sound cuts off the one still playing, as the
// simple sound playback of the original platform does.

#include "platform/installed_hook.h"

#include <QString>

namespace host::game {

class IAudioSink {
public:
    virtual ~IAudioSink();
    // Starts playing the file and returns at once.
    virtual void Play(const QString &filePath) = 0;
};
using AudioSinkHook = platform::InstalledHook<IAudioSink>;

// The installed sink, else the Qt Multimedia one of the audio plugin
// (loaded on the first sound; rtl::Exception "Cannot load library ..." when
// it cannot be).
IAudioSink &AudioSink();

// The audio plugin's entry: answers its one sink.
using AudioSinkEntry = IAudioSink *();
inline constexpr const char *kAudioPluginFile = "morvane_audio.so";
inline constexpr const char *kAudioSinkEntry = "morvane_audio_sink";

} // namespace host::game
