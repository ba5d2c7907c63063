/*
 * Mixes shared sound data into an interleaved two-channel float buffer at the device rate. Play
 * adds a voice under mutex_; Mix, called once per output block, sums every started and unpaused
 * voice through MixVoice, drops stopped and finished ones, then clamps the sum. Advance moves
 * positions on without producing output. Volume, rate and the flags are atomics that other threads
 * may set, while the voice list itself changes only under mutex_.
 */
#include "framework/Mixer.h"

#include <algorithm>
#include <cmath>

namespace fw {

void TMixerVoice::SetVolume(float volume) {
    if (!(volume > 0.0f)) volume = 0.0f;  // also NaN
    if (volume > 1.0f) volume = 1.0f;
    volume_.store(volume);
}

void TMixerVoice::SetRate(float rate) {
    // Zero, negative, infinite or NaN rates are ignored and the previous rate is kept; unlike
    // volume, rate is not clamped.
    if (std::isfinite(rate) && rate > 0.0f) rate_.store(rate);
}

TMixerVoicePtr TMixer::Play(TSoundDataPtr sound, bool loop, std::chrono::nanoseconds startDelay) {
    // A null or empty sound gets no voice, and the caller gets nullptr.
    if (!sound || sound->Frames() <= 0) return nullptr;
    // The start time is fixed here. Mix leaves the voice silent until steady_clock passes it, but
    // Advance does not look at it.
    auto start = std::chrono::steady_clock::now() + startDelay;
    auto voice = std::make_shared<TMixerVoice>(std::move(sound), loop, start);
    std::lock_guard<std::mutex> lock(mutex_);
    voices_.push_back(voice);
    return voice;
}

double TMixer::Step(const TMixerVoice& voice) const {
    // Source frames consumed per output frame. For example, a 22050 Hz sound at rate 1.0 on a
    // 44100 Hz device steps 0.5, so each source frame spans two output frames, interpolated
    // between them.
    return static_cast<double>(voice.sound_->rate) * voice.rate_.load() / deviceRate_;
}

bool TMixer::MixVoice(TMixerVoice& voice, float* out, int frames) {
    const TSoundData& sound = *voice.sound_;
    const int64_t length = sound.Frames();
    const float* s = sound.samples.data();
    const bool stereo = sound.channels == 2;
    const double step = Step(voice);
    const float volume = voice.volume_.load();
    double pos = voice.pos_;
    for (int i = 0; i < frames; ++i) {
        // The position may overshoot by up to one step. A loop wraps by fmod, so pos 100.3 on a
        // length of 100 becomes 0.3; a one-shot stops adding, and the rest of the block stays as
        // the other voices left it.
        if (pos >= length) {
            if (!voice.loop_) break;
            pos = std::fmod(pos, static_cast<double>(length));
        }
        // Linear interpolation between this frame and the next; past the
        // last frame a loop goes on at its first, a one-shot fades to zero.
        const int64_t i0 = static_cast<int64_t>(pos);
        const float f = static_cast<float>(pos - static_cast<double>(i0));
        int64_t i1 = i0 + 1;
        if (i1 >= length) i1 = voice.loop_ ? 0 : -1;
        float left, right;
        if (stereo) {
            const float l1 = i1 >= 0 ? s[i1 * 2] : 0.0f;
            const float r1 = i1 >= 0 ? s[i1 * 2 + 1] : 0.0f;
            left = s[i0 * 2] + (l1 - s[i0 * 2]) * f;
            right = s[i0 * 2 + 1] + (r1 - s[i0 * 2 + 1]) * f;
        } else {
            const float m1 = i1 >= 0 ? s[i1] : 0.0f;
            left = right = s[i0] + (m1 - s[i0]) * f;
        }
        out[i * 2] += left * volume;
        out[i * 2 + 1] += right * volume;
        pos += step;
    }
    // The fractional position is kept between calls, so the next block resumes part-way through a
    // frame.
    voice.pos_ = pos;
    // False tells Mix that the one-shot has played past its last frame and can be removed.
    return voice.loop_ || pos < length;
}

void TMixer::Mix(float* out, int frames) {
    // The buffer is cleared first because every voice adds into it rather than overwriting it.
    std::fill(out, out + static_cast<std::size_t>(frames) * kChannels, 0.0f);
    const auto now = std::chrono::steady_clock::now();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::erase_if(voices_, [&](const TMixerVoicePtr& voice) {
            if (voice->stopped_.load()) return true;
            // Paused voices and voices that have not started yet stay in the list without their
            // position moving.
            if (voice->paused_.load() || now < voice->start_) return false;
            if (MixVoice(*voice, out, frames)) return false;
            voice->finished_.store(true);
            return true;
        });
    }
    // Clamped only after all voices are summed, since several voices at full volume can exceed 1.
    for (std::size_t i = 0; i < static_cast<std::size_t>(frames) * kChannels; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void TMixer::Advance(int64_t frames) {
    if (frames <= 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(voices_, [&](const TMixerVoicePtr& voice) {
        if (voice->stopped_.load()) return true;
        if (voice->paused_.load()) return false;
        const double length = static_cast<double>(voice->sound_->Frames());
        // The same stepping as MixVoice, applied in one jump: 1000 frames at a step of 0.5 move
        // pos by 500.
        voice->pos_ += Step(*voice) * static_cast<double>(frames);
        if (voice->pos_ < length) return false;
        if (voice->loop_) {
            voice->pos_ = std::fmod(voice->pos_, length);
            return false;
        }
        voice->finished_.store(true);
        return true;
    });
}

std::size_t TMixer::VoiceCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return voices_.size();
}

}  // namespace fw
