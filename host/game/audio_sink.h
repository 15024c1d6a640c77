#pragma once
// Where the game's sounds go. The runtime plays them through Qt Multimedia;
// tests install a sink that records what was asked for. A new sound cuts off
// the one still playing, as the simple sound playback of the original
// platform does.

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

// The installed sink, else the Qt Multimedia one (made on first use, freed
// with the application).
IAudioSink &AudioSink();

} // namespace host::game
