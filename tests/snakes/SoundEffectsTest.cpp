// PlaySoundFx: which effect plays, at what volume and rate, and what plays
// nothing.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Startup.h"
#include "TextAndSound.h"
#include "framework/Random.h"
#include "tests/snakes/SilentSound.h"

namespace {

using snakes_test::SilentSound;

class SoundEffectsTest : public ::testing::Test {
protected:
    // Each test gets fresh sounds, so the played lists start empty.
    std::shared_ptr<SilentSound> drip = std::make_shared<SilentSound>();
    std::shared_ptr<SilentSound> ouch = std::make_shared<SilentSound>();

    void SetUp() override {
        // The index given to PlaySoundFx selects from this vector: 0 is drip and 1 is ouch.
        SoundEffects = {drip, ouch};
        Soundlevel = 0.8f;
        // The fixed seed makes the random drip rates the same on every run.
        fw::SeedRnd(1234);
    }
    // Clearing the vector keeps these sounds from leaking into later tests.
    void TearDown() override { SoundEffects.clear(); }
};

TEST_F(SoundEffectsTest, DripPlaysAtTheEffectVolumeAndARandomRate) {
    const fw::TChannelPtr first = PlaySoundFx(0);
    // The volume is taken when an effect starts, so the first channel keeps 0.8.
    Soundlevel = 0.3f;  // takes hold with the next effect only
    const fw::TChannelPtr second = PlaySoundFx(0);
    ASSERT_EQ(drip->played.size(), 2u);
    EXPECT_EQ(first, drip->played[0]);
    EXPECT_EQ(second, drip->played[1]);
    EXPECT_FLOAT_EQ(drip->played[0]->volume, 0.8f);
    EXPECT_FLOAT_EQ(drip->played[1]->volume, 0.3f);
    // The two plays draw different random rates.
    EXPECT_NE(drip->played[0]->rate, drip->played[1]->rate);
    // After 500 more plays, every drip rate must lie in [0.7, 1.3).
    for (int i = 0; i < 500; ++i) PlaySoundFx(0);
    for (const auto& channel : drip->played) {
        EXPECT_GE(channel->rate, 0.7f);
        EXPECT_LT(channel->rate, 1.3f);
    }
    EXPECT_TRUE(ouch->played.empty());
}

TEST_F(SoundEffectsTest, OuchPlaysAtItsOwnRate) {
    const fw::TChannelPtr channel = PlaySoundFx(1);
    ASSERT_EQ(ouch->played.size(), 1u);
    EXPECT_EQ(channel, ouch->played[0]);
    EXPECT_FLOAT_EQ(ouch->played[0]->volume, 0.8f);
    // A rate of -1 means SetRate was never called on ouch's channel.
    EXPECT_EQ(ouch->played[0]->rate, -1);
    EXPECT_TRUE(drip->played.empty());
}

TEST_F(SoundEffectsTest, OtherIndexOrMissingSoundPlaysNothing) {
    // Negative indices and indices past the end both give a null channel.
    for (int index : {-1, 2, 100}) EXPECT_EQ(PlaySoundFx(index), nullptr) << index;
    // A null entry within range also plays nothing, and so does an empty vector.
    SoundEffects[1] = nullptr;
    EXPECT_EQ(PlaySoundFx(1), nullptr);
    SoundEffects.clear();
    EXPECT_EQ(PlaySoundFx(0), nullptr);
    EXPECT_TRUE(drip->played.empty());
    EXPECT_TRUE(ouch->played.empty());
}

}  // namespace
