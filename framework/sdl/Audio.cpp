// Sounds and channels on SDL's audio device, fed from our own mixer. Where no
// device can be opened, the same mixer runs silently on the game's clock, so
// channels still start, run their course and end.
#include "framework/Audio.h"

#include "framework/Clock.h"
#include "framework/Fatal.h"
#include "framework/Mixer.h"
#include "framework/SoundData.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>

namespace fw {

namespace {

constexpr int kWantedRate = 48000;
constexpr int kSilentRate = 48000;  // 48 frames a millisecond: the silent driver keeps no remainder
constexpr Uint16 kBufferFrames = 1024;
// The game sets volume and rate right after Play; a new voice waits this long
// so that the device never takes its first samples at the default settings.
constexpr auto kStartDelay = std::chrono::milliseconds(10);

struct AudioSystem {
    std::unique_ptr<TMixer> mixer;  // made once by the first LoadSound
    SDL_AudioDeviceID device = 0;   // 0: the silent driver
    bool subsystemUp = false;
    bool exitHooked = false;
    bool silentClockSet = false;
    int32_t silentClock = 0;  // the game clock up to which the silent mixer has run

    ~AudioSystem() { CloseDevice(); }

    void CloseDevice() {
        if (device != 0) SDL_CloseAudioDevice(device);  // waits for the callback to return
        device = 0;
        silentClockSet = false;
        if (subsystemUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemUp = false;
    }
};

AudioSystem& Audio() {
    static AudioSystem audio;
    return audio;
}

void CloseAudio() { Audio().CloseDevice(); }

void FillDeviceBuffer(void* userdata, Uint8* stream, int len) {
    TMixer& mixer = *static_cast<AudioSystem*>(userdata)->mixer;
    mixer.Mix(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float) * TMixer::kChannels));
}

void OpenAudio() {
    AudioSystem& audio = Audio();
    if (audio.mixer) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        audio.subsystemUp = true;
        SDL_AudioSpec want{};
        want.freq = kWantedRate;
        want.format = AUDIO_F32SYS;
        want.channels = TMixer::kChannels;
        want.samples = kBufferFrames;
        want.callback = FillDeviceBuffer;
        want.userdata = &audio;
        SDL_AudioSpec have{};
        audio.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (audio.device != 0) {
            // SDL opens the device paused: the mixer, at the rate the device
            // took, is in place before the first request for samples.
            audio.mixer = std::make_unique<TMixer>(have.freq);
            SDL_PauseAudioDevice(audio.device, 0);
        } else {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            audio.subsystemUp = false;
        }
    }
    if (!audio.mixer) audio.mixer = std::make_unique<TMixer>(kSilentRate);
    if (!audio.exitHooked) {
        audio.exitHooked = true;
        std::atexit(CloseAudio);
        AtFatalExit(CloseAudio);
    }
}

// The silent driver: moves the mixer on by the game time that has passed
// since its last run. Called before every change the game makes.
void RunSilentMixer() {
    AudioSystem& audio = Audio();
    if (audio.device != 0 || !audio.mixer) return;
    const int32_t now = MillisecondClock();
    if (!audio.silentClockSet) {
        audio.silentClockSet = true;
        audio.silentClock = now;
        return;
    }
    if (!ClockBefore(audio.silentClock, now)) return;
    const auto elapsed = static_cast<uint32_t>(now) - static_cast<uint32_t>(audio.silentClock);
    audio.silentClock = now;
    audio.mixer->Advance(static_cast<int64_t>(elapsed) * audio.mixer->DeviceRate() / 1000);
}

// A channel is one voice of the mixer; a sound is decoded samples that the
// mixer plays on a new voice each time.
class TMixerChannel : public TChannel {
public:
    explicit TMixerChannel(TMixerVoicePtr voice) : voice_(std::move(voice)) {}
    void SetVolume(float volume) override {
        RunSilentMixer();
        voice_->SetVolume(volume);
    }
    void SetRate(float rate) override {
        RunSilentMixer();
        voice_->SetRate(rate);
    }
    void SetPaused(bool paused) override {
        RunSilentMixer();
        voice_->SetPaused(paused);
    }
    void Stop() override { voice_->Stop(); }
    bool Playing() const override {
        RunSilentMixer();
        return voice_->Playing();
    }

private:
    TMixerVoicePtr voice_;
};

class TMixerSound : public TSound {
public:
    TMixerSound(TSoundDataPtr data, bool loop) : data_(std::move(data)), loop_(loop) {}
    TChannelPtr Play() override {
        OpenAudio();
        RunSilentMixer();
        AudioSystem& audio = Audio();
        const auto delay = audio.device != 0 ? std::chrono::nanoseconds(kStartDelay) : std::chrono::nanoseconds(0);
        TMixerVoicePtr voice = audio.mixer->Play(data_, loop_, delay);
        if (!voice) return nullptr;
        return std::make_shared<TMixerChannel>(std::move(voice));
    }

private:
    TSoundDataPtr data_;
    bool loop_;
};

// Sounds being decoded ahead of their LoadSound, by url.
struct Prefetches {
    std::mutex mutex;
    std::map<std::string, std::shared_future<TSoundDataPtr>> pending;
};

Prefetches& ThePrefetches() {
    static Prefetches prefetches;
    return prefetches;
}

// The prefetched sound of url (waiting for its decoding to end), or the
// sound decoded now when there is none.
TSoundDataPtr TakeSoundData(const std::string& url) {
    Prefetches& p = ThePrefetches();
    std::shared_future<TSoundDataPtr> decoding;
    {
        std::lock_guard<std::mutex> lock(p.mutex);
        const auto it = p.pending.find(url);
        if (it != p.pending.end()) {
            decoding = it->second;
            p.pending.erase(it);
        }
    }
    return decoding.valid() ? decoding.get() : LoadSoundData(url);
}

}  // namespace

void PrefetchSound(const std::string& url) {
    Prefetches& p = ThePrefetches();
    std::lock_guard<std::mutex> lock(p.mutex);
    if (p.pending.count(url)) return;
    try {
        p.pending.emplace(url, std::async(std::launch::async, [url] { return LoadSoundData(url); }).share());
    } catch (const std::system_error&) {
        // No thread to spare: LoadSound decodes it then.
    }
}

TSoundPtr LoadSound(const std::string& url, int flags) {
    OpenAudio();
    TSoundDataPtr data = TakeSoundData(url);
    if (!data) return nullptr;
    return std::make_shared<TMixerSound>(std::move(data), (flags & SOUND_LOOP) != 0);
}

}  // namespace fw
