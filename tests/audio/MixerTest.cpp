// The mixer without a device: looping, volume, rate, summing and freeing.
#include "AudioTestUtil.h"
#include "framework/Mixer.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

namespace {

using namespace audiotest;
using fw::TMixer;

// A sound whose every frame holds the same values (one per channel).
fw::TSoundDataPtr Constant(std::vector<float> frame, int rate = 48000, int frames = 4800) {
    // Repeats the one frame frames times in interleaved order, so channels is frame.size(); {0.1f,
    // -0.3f} with the default 4800 frames gives 9600 samples, a tenth of a second at 48000 Hz.
    auto sound = std::make_shared<fw::TSoundData>();
    sound->channels = static_cast<int>(frame.size());
    sound->rate = rate;
    for (int i = 0; i < frames; ++i) sound->samples.insert(sound->samples.end(), frame.begin(), frame.end());
    return sound;
}

std::vector<float> Mix(TMixer& mixer, int frames) {
    // The buffer holds frames * kChannels interleaved samples; the tests read frame i at out[2 *
    // i] and out[2 * i + 1].
    std::vector<float> out(static_cast<size_t>(frames) * TMixer::kChannels);
    mixer.Mix(out.data(), frames);
    return out;
}

// Mixes one frame at a time until the voice ends; returns the left channel.
std::vector<float> PlayToEnd(TMixer& mixer, const fw::TMixerVoicePtr& voice) {
    std::vector<float> left;
    while (voice->Playing() && left.size() < 10'000'000) left.push_back(Mix(mixer, 1)[0]);
    return left;
}

class MixerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        music_ = LoadGenerated("Music.ogg");
        drip_ = LoadGenerated("Drip.ogg");
        ouch_ = LoadGenerated("Ouch.ogg");
    }
    static fw::TSoundDataPtr music_, drip_, ouch_;
};
fw::TSoundDataPtr MixerTest::music_, MixerTest::drip_, MixerTest::ouch_;

TEST_F(MixerTest, LoopingSoundWrapsSeamlesslyAndNeverEnds) {
    ASSERT_TRUE(music_);
    TMixer mixer(music_->rate);  // step 1: the output is the sound itself
    auto voice = mixer.Play(music_, true);
    const auto length = static_cast<size_t>(music_->Frames());
    std::vector<float> out;
    for (int chunk = 0; chunk < 3; ++chunk) {
        // Chunks of length - 1000 frames put the seams inside a chunk, not on a chunk boundary;
        // three chunks give 3 * length - 3000 frames, past the second seam.
        std::vector<float> part = Mix(mixer, static_cast<int>(length) - 1000);
        out.insert(out.end(), part.begin(), part.end());
    }
    ASSERT_GT(out.size(), 2 * length * 2);
    for (size_t i : {size_t{0}, length - 1, length, length + 1, 2 * length - 1, 2 * length + 5}) {
        // Frames past the end continue from the start: frame length maps to source frame 0, and 2
        // * length + 5 maps to source frame 5.
        const size_t src = i % length;
        EXPECT_EQ(out[i * 2], music_->samples[src * 2]) << "frame " << i;
        EXPECT_EQ(out[i * 2 + 1], music_->samples[src * 2 + 1]) << "frame " << i;
    }
    EXPECT_TRUE(voice->Playing());
    mixer.Advance(int64_t{1000} * music_->rate * 60);  // an hour of game time
    EXPECT_TRUE(voice->Playing());
    EXPECT_EQ(mixer.VoiceCount(), 1u);
}

TEST_F(MixerTest, VolumeIsClampedAndMonoGoesToBothSides) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Volumes below 0 and NaN are heard as 0, and those above 1 as 1; Volume() reports the clamped
    // value.
    const struct {
        float set, heard;
    } cases[] = {{-0.5f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {1.7f, 1.0f}, {nan, 0.0f}};
    for (const auto& c : cases) {
        TMixer mixer(48000);
        auto voice = mixer.Play(Constant({0.5f}), false);
        voice->SetVolume(c.set);
        const std::vector<float> out = Mix(mixer, 16);
        EXPECT_FLOAT_EQ(voice->Volume(), c.heard) << "volume " << c.set;
        // Indices 20 and 21 are the left and right of frame 10; the mono 0.5 appears on both
        // sides, scaled by the volume, so 0.25 gives 0.125.
        EXPECT_FLOAT_EQ(out[20], 0.5f * c.heard) << "volume " << c.set;
        EXPECT_FLOAT_EQ(out[21], 0.5f * c.heard) << "volume " << c.set;
    }
}

// SetRate is a factor on the playback frequency: above 1 the sound is
// shorter and higher, below 1 longer and lower; the sound's own rate and the
// device's count as well.
TEST_F(MixerTest, RateScalesLengthAndPitch) {
    ASSERT_TRUE(drip_ && ouch_);
    const struct {
        fw::TSoundDataPtr sound;
        int deviceRate;
        float rate;
    } cases[] = {{drip_, 48000, 0.7f}, {drip_, 48000, 1.0f}, {drip_, 48000, 1.3f},
                 {ouch_, 48000, 1.0f}, {ouch_, 44100, 1.3f}, {drip_, 44100, 0.7f}};
    for (const auto& c : cases) {
        TMixer mixer(c.deviceRate);
        auto voice = mixer.Play(c.sound, false);
        voice->SetRate(c.rate);
        const std::vector<float> left = PlayToEnd(mixer, voice);
        // Source frames advanced per device frame: Drip (48000 Hz) at 0.7 on a 48000 Hz device
        // steps 0.7, so F frames last ceil(F / 0.7); Ouch (44100 Hz) at 1.3 on 48000 Hz steps
        // about 1.194.
        const double step = static_cast<double>(c.sound->rate) * c.rate / c.deviceRate;
        const double frames = static_cast<double>(c.sound->Frames());
        EXPECT_NEAR(static_cast<double>(left.size()), std::ceil(frames / step), 1.0)
            << "sound rate " << c.sound->rate << ", device " << c.deviceRate << ", rate " << c.rate;
        // The same waves in less or more time: as many zero crossings, so
        // their frequency (crossings per device frame) scales with the step.
        const std::vector<float> source = Channel(c.sound->samples, c.sound->channels, 0);
        const int heard = ZeroCrossings(left, {0, left.size()});
        const int made = ZeroCrossings(source, {0, source.size()});
        EXPECT_NEAR(heard, made, made * 0.03) << "rate " << c.rate;
        // Crossings per output frame over crossings per source frame; the same crossings spread
        // over frames / step output frames make this ratio the step.
        const double pitch = (heard / static_cast<double>(left.size())) / (made / frames);
        EXPECT_NEAR(pitch, step, step * 0.03) << "rate " << c.rate;
    }
}

TEST_F(MixerTest, VoicesSumAndTheSumIsClipped) {
    TMixer mixer(48000);
    mixer.Play(Constant({0.2f}), false);
    mixer.Play(Constant({0.1f, -0.3f}), false);
    std::vector<float> out = Mix(mixer, 8);
    // Frame 5: the mono 0.2 goes to both sides and adds to the stereo voice, so 0.2 + 0.1 = 0.3
    // and 0.2 - 0.3 = -0.1.
    EXPECT_FLOAT_EQ(out[10], 0.3f);
    EXPECT_FLOAT_EQ(out[11], -0.1f);

    mixer.Play(Constant({0.9f}), false);
    out = Mix(mixer, 8);
    // With 0.9 more, the left sums to 1.2 and is clipped to 1.0; the right, 0.8, stays within
    // range.
    EXPECT_FLOAT_EQ(out[10], 1.0f);
    EXPECT_FLOAT_EQ(out[11], 0.8f);
}

TEST_F(MixerTest, EndedAndStoppedVoicesAreLetGo) {
    ASSERT_TRUE(drip_);
    TMixer mixer(48000);
    auto kept = mixer.Play(drip_, false);
    // Converted straight from the returned pointer, so from here on only the mixer holds this
    // voice.
    std::weak_ptr<fw::TMixerVoice> dropped = mixer.Play(drip_, false);  // the caller lets go at once
    auto stopped = mixer.Play(Constant({0.5f}), true);
    EXPECT_EQ(mixer.VoiceCount(), 3u);

    stopped->Stop();
    EXPECT_FALSE(stopped->Playing());
    // This mix removes the stopped voice, while the dropped one, still held by the mixer, keeps
    // playing.
    std::vector<float> out = Mix(mixer, 100);
    EXPECT_EQ(mixer.VoiceCount(), 2u);
    EXPECT_FALSE(dropped.expired()) << "a voice the game drops plays on";

    const std::vector<float> rest = PlayToEnd(mixer, kept);
    // Both Drip voices began together, so kept ends on the same frame as dropped; with the 100
    // frames already mixed, it lasted exactly the sound's length at step 1.
    EXPECT_EQ(rest.size() + 100, static_cast<size_t>(drip_->Frames()));
    EXPECT_FALSE(kept->Playing());
    EXPECT_EQ(mixer.VoiceCount(), 0u);
    EXPECT_TRUE(dropped.expired());
    out = Mix(mixer, 16);
    EXPECT_EQ(Peak(out), 0.0f);
}

TEST_F(MixerTest, PausedVoiceHoldsItsPlace) {
    TMixer mixer(48000);
    auto voice = mixer.Play(Constant({0.5f}, 48000, 100), false);
    Mix(mixer, 40);
    voice->SetPaused(true);
    EXPECT_FALSE(voice->Playing());
    // A paused voice neither sounds nor moves during Mix or Advance: 40 of its 100 frames were
    // played, so 60 remain after the pause.
    EXPECT_EQ(Peak(Mix(mixer, 500)), 0.0f);
    mixer.Advance(500);
    voice->SetPaused(false);
    EXPECT_EQ(PlayToEnd(mixer, voice).size(), 60u);
}

TEST_F(MixerTest, StartDelayHoldsBackTheFirstSamples) {
    TMixer mixer(48000);
    auto voice = mixer.Play(Constant({0.5f}), false, std::chrono::seconds(30));
    voice->SetVolume(0.5f);
    // 64 frames lie far inside the 30 s delay (1,440,000 frames at 48000 Hz), so there is silence,
    // yet the voice counts as playing.
    EXPECT_EQ(Peak(Mix(mixer, 64)), 0.0f);
    EXPECT_TRUE(voice->Playing());
    // Running silently does not wait for it.
    mixer.Advance(4800);
    EXPECT_FALSE(voice->Playing());
}

// The device thread mixes while the game thread starts voices and changes
// them; the shared state must hold up.
TEST_F(MixerTest, MixingWhileTheGameStartsVoices) {
    ASSERT_TRUE(drip_);
    TMixer mixer(48000);
    std::atomic<bool> done{false};
    std::thread device([&] {
        std::vector<float> out(512 * 2);
        while (!done.load()) {
            mixer.Mix(out.data(), 512);
            for (float v : out) ASSERT_TRUE(v >= -1.0f && v <= 1.0f);
        }
    });
    // Starts 2000 voices, every seventh one Ouch and the rest Drip, with rates rising from 0.7 to
    // about 1.3; every third voice is stopped at once.
    for (int i = 0; i < 2000; ++i) {
        auto voice = mixer.Play(i % 7 == 0 ? ouch_ : drip_, false);
        voice->SetVolume(0.1f);
        voice->SetRate(0.7f + 0.0003f * static_cast<float>(i));
        if (i % 3 == 0) voice->Stop();
    }
    done.store(true);
    device.join();
    // Ten seconds at 48000 Hz outlast every voice started above even at rate 0.7, so all have
    // ended and been removed.
    mixer.Advance(48000 * 10);
    EXPECT_EQ(mixer.VoiceCount(), 0u);
}

}  // namespace
