// Our software mixer: any number of voices mixed into one device format,
// 2-channel interleaved float at the device's rate. Window-free; the audio
// module feeds a device from it (or runs it silently on the game's clock).
//
// Threads: the device thread calls Mix while the game thread starts voices
// and sets their parameters. The voice list is guarded by a mutex that each
// side holds only briefly; a voice's parameters are atomics.
#pragma once
#include "framework/SoundData.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace fw {

class TMixerVoice {
public:
    TMixerVoice(TSoundDataPtr sound, bool loop, std::chrono::steady_clock::time_point start)
        : sound_(std::move(sound)), loop_(loop), start_(start) {}

    // Clamped to 0..1 (NaN gives 0).
    void SetVolume(float volume);
    // A factor on the playback frequency: the pitch follows, and above 1 the
    // sound ends sooner. Values that are not finite and positive are ignored.
    void SetRate(float rate);
    void SetPaused(bool paused) { paused_.store(paused); }
    // Ends the voice; the mixer lets go of it at its next pass.
    void Stop() { stopped_.store(true); }
    // True from the start until the sound ends or is stopped; false while paused.
    bool Playing() const { return !finished_.load() && !stopped_.load() && !paused_.load(); }

    float Volume() const { return volume_.load(); }
    float Rate() const { return rate_.load(); }

private:
    friend class TMixer;
    const TSoundDataPtr sound_;
    const bool loop_;
    const std::chrono::steady_clock::time_point start_;
    std::atomic<float> volume_{1.0f};
    std::atomic<float> rate_{1.0f};
    std::atomic<bool> paused_{false};
    std::atomic<bool> stopped_{false};
    std::atomic<bool> finished_{false};
    double pos_ = 0.0;  // in frames of the sound; only the mixing side touches it
};
using TMixerVoicePtr = std::shared_ptr<TMixerVoice>;

class TMixer {
public:
    static constexpr int kChannels = 2;

    explicit TMixer(int deviceRate) : deviceRate_(deviceRate) {}
    int DeviceRate() const { return deviceRate_; }

    // Starts a new voice. It is first heard in a Mix that begins startDelay or
    // later from now, which gives the caller time to set volume and rate
    // before the device takes its first samples. Null for a null sound.
    TMixerVoicePtr Play(TSoundDataPtr sound, bool loop,
                        std::chrono::nanoseconds startDelay = std::chrono::nanoseconds(0));

    // Overwrites out[0 .. frames*2) with the sum of all voices, clipped to
    // -1..1. Voices that end or were stopped are let go of.
    void Mix(float* out, int frames);

    // Moves every voice on by frames without producing output (start delays
    // are not waited for): the silent driver's way of letting sounds run
    // their course.
    void Advance(int64_t frames);

    // Voices the mixer still holds.
    std::size_t VoiceCount() const;

private:
    // Mixes one voice into out; false when the voice is done.
    bool MixVoice(TMixerVoice& voice, float* out, int frames);
    double Step(const TMixerVoice& voice) const;

    const int deviceRate_;
    mutable std::mutex mutex_;
    std::vector<TMixerVoicePtr> voices_;
};

}  // namespace fw
