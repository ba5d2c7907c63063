// Ogg Vorbis decoding from memory, on broken input and on snakes' sounds.
#include "AudioTestUtil.h"
#include "framework/Embedded.h"
#include "framework/Stream.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace audiotest;

std::vector<unsigned char> FileBytes(const std::string& path) {
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(fw::LoadBytes(path, bytes)) << path;
    return bytes;
}

TEST(OggDecode, BrokenInputGivesNull) {
    const std::vector<unsigned char> drip = FileBytes(SoundPath("Drip.ogg"));
    ASSERT_GT(drip.size(), 400u);
    std::vector<unsigned char> garbage(5000);
    uint32_t state = 12345;
    for (auto& b : garbage) b = static_cast<unsigned char>((state = state * 1103515245u + 12345u) >> 24);
    std::vector<unsigned char> fakeHeader = garbage;
    std::copy_n("OggS", 4, fakeHeader.begin());
    std::vector<unsigned char> flipped = drip;  // the identification header damaged
    for (size_t i = 28; i < 60; ++i) flipped[i] ^= 0x5a;

    const struct {
        const char* what;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"empty", {}},
        {"garbage", garbage},
        {"garbage behind an Ogg capture pattern", fakeHeader},
        {"headers cut short", std::vector<unsigned char>(drip.begin(), drip.begin() + 200)},
        {"damaged identification header", flipped},
    };
    for (const auto& c : cases) EXPECT_FALSE(fw::DecodeOggVorbis(c.bytes.data(), c.bytes.size())) << c.what;
    EXPECT_FALSE(fw::LoadSoundData(SoundPath("NoSuchSound.ogg")));
}

TEST(OggDecode, FileCutInTheMiddleKeepsItsBeginning) {
    const std::vector<unsigned char> music = FileBytes(SoundPath("Music.ogg"));
    fw::TSoundDataPtr sound = fw::DecodeOggVorbis(music.data(), music.size() / 2);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->channels, 2);
    EXPECT_GT(sound->Frames(), 44100 * 3);
    EXPECT_LT(sound->Frames(), 44100 * 8);
}

TEST(OggDecode, GeneratedSoundsHaveTheirFormats) {
    const struct {
        const char* name;
        int channels, rate;
        double seconds, tolerance;
    } cases[] = {
        {"Music.ogg", 2, 44100, 10.7, 0.1},
        {"Drip.ogg", 2, 48000, 0.17, 0.02},
        {"Ouch.ogg", 1, 44100, 0.4, 0.03},
    };
    for (const auto& c : cases) {
        fw::TSoundDataPtr sound = LoadGenerated(c.name);
        ASSERT_TRUE(sound) << c.name;
        EXPECT_EQ(sound->channels, c.channels) << c.name;
        EXPECT_EQ(sound->rate, c.rate) << c.name;
        EXPECT_NEAR(static_cast<double>(sound->Frames()) / sound->rate, c.seconds, c.tolerance) << c.name;
        EXPECT_GT(Peak(sound->samples), 0.5f) << c.name;
        EXPECT_LE(Peak(sound->samples), 1.0f) << c.name;
    }
}

// The loop must not click where its end meets its start: the step across the
// seam is no bigger than the steps inside the music usually are.
TEST(OggDecode, MusicLoopSeamIsSmooth) {
    fw::TSoundDataPtr music = LoadGenerated("Music.ogg");
    ASSERT_TRUE(music);
    for (int c = 0; c < 2; ++c) {
        const std::vector<float> x = Channel(music->samples, 2, c);
        std::vector<float> steps;
        for (size_t i = 1; i < x.size(); ++i) steps.push_back(std::fabs(x[i] - x[i - 1]));
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
        const float usual = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::fabs(x.front() - x.back()), usual) << "channel " << c;
    }
}

TEST(OggDecode, EmbeddedFileDecodes) {
    static const std::vector<unsigned char> ouch = FileBytes(SoundPath("Ouch.ogg"));
    fw::EmbeddedFileAdd("Sounds\\Ouch.ogg", ouch.data(), ouch.size());
    fw::TSoundDataPtr sound = fw::LoadSoundData("incbin::Sounds\\Ouch.ogg");
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->channels, 1);
}

// The first two audio pages of Music.ogg (26688 stereo frames), the second
// one claiming 2^62, 2^39 or 2^28 frames: the claim is no size to reserve.
// The frames actually there come back, no exception leaves the decoder, and
// the buffer holds about what was decoded (not the 2 GiB that 2^28 stereo
// frames would take).
TEST(OggDecode, FalseLengthClaimGivesWhatIsThere) {
    for (const char* name : {"claims-2pow62-frames.ogg", "claims-2pow39-frames.ogg", "claims-2pow28-frames.ogg"}) {
        SCOPED_TRACE(name);
        const std::vector<unsigned char> bytes = FileBytes(std::string(REGRESSIONS_DIR) + "/ogg/" + name);
        fw::TSoundDataPtr sound;
        EXPECT_NO_THROW(sound = fw::DecodeOggVorbis(bytes.data(), bytes.size()));
        ASSERT_TRUE(sound);
        EXPECT_EQ(sound->channels, 2);
        // Without the true length the last block is not trimmed: up to one block more.
        EXPECT_GE(sound->Frames(), 26688);
        EXPECT_LT(sound->Frames(), 26688 + 4096);
        EXPECT_LT(sound->samples.capacity() * sizeof(float), 1u << 20);
    }
}

}  // namespace
