// Sounds and channels on the audio device, mixed by our own mixer. Where no
// device can be opened a silent driver takes its place; no sound failure ends
// the program.
#pragma once
#include <memory>
#include <string>

namespace fw {

constexpr int SOUND_LOOP = 1;

class TChannel {
public:
    virtual ~TChannel() = default;
    // Clamped to 0..1.
    virtual void SetVolume(float volume) = 0;
    // A factor on the playback frequency; the pitch follows.
    virtual void SetRate(float rate) = 0;
    virtual void SetPaused(bool paused) = 0;
    virtual void Stop() = 0;
    virtual bool Playing() const = 0;
};
using TChannelPtr = std::shared_ptr<TChannel>;

class TSound {
public:
    virtual ~TSound() = default;
    // Starts the sound on a new channel.
    virtual TChannelPtr Play() = 0;
};
using TSoundPtr = std::shared_ptr<TSound>;

// Decodes an Ogg Vorbis file (a path or "incbin::" name). Null when it cannot
// be read or decoded. flags SOUND_LOOP: the sound repeats forever.
TSoundPtr LoadSound(const std::string& url, int flags = 0);

// Starts decoding a file on a worker thread; the next LoadSound of the same
// url takes the result (waiting for the rest of the decoding), with the same
// outcome as decoding it then. Lets a start-up decode its music while it
// does other work.
void PrefetchSound(const std::string& url);

}  // namespace fw
