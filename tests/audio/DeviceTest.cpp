// The audio module on a device: the silent driver where none can be opened,
// and whole runs on SDL's disk driver, whose file holds exactly the samples
// the device was given (2-channel float at 48000 Hz).
#include "AudioTestUtil.h"
#include "framework/Audio.h"
#include "framework/Clock.h"
#include "tests/e2e/RunProgram.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using namespace audiotest;

TEST(SilentDriver, SoundsStillLoadPlayAndEndOnTheGameClock) {
    // Only this test opens the device in this process; the disk runs below
    // happen in child processes.
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    fw::UseVirtualClock(5000);
    e2e::TempDir dir;

    fw::TSoundPtr music = fw::LoadSound(SoundPath("Music.ogg"), fw::SOUND_LOOP);
    fw::TSoundPtr drip = fw::LoadSound(SoundPath("Drip.ogg"));
    ASSERT_TRUE(music && drip);
    EXPECT_FALSE(fw::LoadSound(dir.Write("garbage.ogg", "OggS and then nothing useful")));
    EXPECT_FALSE(fw::LoadSound(dir / "missing.ogg"));

    fw::TChannelPtr musicChannel = music->Play();
    ASSERT_TRUE(musicChannel);
    musicChannel->SetVolume(0.5f);
    fw::TChannelPtr dripChannel = drip->Play();
    ASSERT_TRUE(dripChannel);
    dripChannel->SetVolume(0.8f);
    dripChannel->SetRate(0.7f);  // 0.17 s / 0.7: about 243 ms
    EXPECT_TRUE(dripChannel->Playing());
    fw::AdvanceVirtualClock(200);
    EXPECT_TRUE(dripChannel->Playing());
    fw::AdvanceVirtualClock(60);
    EXPECT_FALSE(dripChannel->Playing());
    fw::AdvanceVirtualClock(3'600'000);
    EXPECT_TRUE(musicChannel->Playing()) << "the loop runs forever";
}

// Plays a sound once to its end in audio_disk_player and returns the left
// channel the disk driver wrote. The whole sound is judged, so what is heard
// does not depend on how far a busy machine got in some time; the run's
// time limit is only there to end a run that hangs.
std::vector<float> PlayOnDisk(const std::string& sound, float volume, float rate) {
    e2e::TempDir dir;
    e2e::RunOptions run;
    run.executable = AUDIO_DISK_PLAYER;
    run.arguments = {SoundPath(sound), std::to_string(volume), std::to_string(rate)};
    run.environment = {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIODELAY", "0"}, {"SDL_DISKAUDIOFILE", dir / "out.raw"}};
    run.timeoutSeconds = 120;
    const e2e::RunResult result = e2e::Run(run);
    EXPECT_EQ(result.exitStatus, 0) << result.Describe();

    std::ifstream file(dir / "out.raw", std::ios::binary);
    std::vector<float> interleaved(std::filesystem::file_size(dir / "out.raw") / sizeof(float) / 2 * 2);
    file.read(reinterpret_cast<char*>(interleaved.data()), static_cast<std::streamsize>(interleaved.size() * sizeof(float)));
    EXPECT_FALSE(interleaved.empty()) << "the device wrote nothing";
    return Channel(interleaved, 2, 0);
}

TEST(DiskDevice, MusicIsHeardAndVolumeZeroIsSilent) {
    const struct {
        float volume;
        bool heard;
    } cases[] = {{1.0f, true}, {0.0f, false}};
    for (const auto& c : cases) {
        const std::vector<float> left = PlayOnDisk("Music.ogg", c.volume, 1.0f);
        if (c.heard) EXPECT_GT(Peak(left), 0.3f) << "volume " << c.volume;
        else EXPECT_EQ(Peak(left), 0.0f) << "volume " << c.volume;
    }
}

TEST(DiskDevice, DripRateChangesLengthAndPitch) {
    fw::TSoundDataPtr drip = LoadGenerated("Drip.ogg");
    ASSERT_TRUE(drip);
    ASSERT_EQ(drip->rate, 48000);

    // At rate 1 the device gets the decoded samples themselves.
    const std::vector<float> plain = PlayOnDisk("Drip.ogg", 1.0f, 1.0f);
    const Span span = LoudSpan(plain, 0.0f);
    const std::vector<float> source = Channel(drip->samples, 2, 0);
    const Span sourceSpan = LoudSpan(source, 0.0f);
    ASSERT_EQ(span.Length(), sourceSpan.Length());
    for (size_t i = 0; i < span.Length(); i += 97) ASSERT_EQ(plain[span.first + i], source[sourceSpan.first + i]) << i;

    const float rates[2] = {0.7f, 1.3f};
    size_t lengths[2];
    double crossingsPerFrame[2];
    for (int i = 0; i < 2; ++i) {
        const std::vector<float> left = PlayOnDisk("Drip.ogg", 1.0f, rates[i]);
        const Span loud = LoudSpan(left, 0.01f);
        lengths[i] = loud.Length();
        crossingsPerFrame[i] = ZeroCrossings(left, loud) / static_cast<double>(loud.Length());
    }
    EXPECT_NEAR(static_cast<double>(lengths[1]) / static_cast<double>(lengths[0]), 0.7 / 1.3, 0.03);
    EXPECT_NEAR(crossingsPerFrame[1] / crossingsPerFrame[0], 1.3 / 0.7, 0.1);
}

}  // namespace
