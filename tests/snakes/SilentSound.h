// Sounds for tests without a sound card: they play nowhere, but each play
// hands out a channel, as a sound card's would, so that the game draws the
// same random numbers as with sound.
#pragma once
#include <memory>
#include <vector>

#include "framework/Audio.h"

namespace snakes_test {

// A channel that remembers what was set on it (-1: never set).
struct RecordingChannel : fw::TChannel {
    float volume = -1;
    float rate = -1;
    void SetVolume(float v) override { volume = v; }
    void SetRate(float r) override { rate = r; }
    void SetPaused(bool) override {}
    void Stop() override {}
    bool Playing() const override { return true; }
};

// A sound that counts its plays and keeps their channels, in order; a long
// game sets keepChannels to false.
struct SilentSound : fw::TSound {
    int plays = 0;
    bool keepChannels = true;
    std::vector<std::shared_ptr<RecordingChannel>> played;
    fw::TChannelPtr Play() override {
        ++plays;
        auto channel = std::make_shared<RecordingChannel>();
        if (keepChannels) played.push_back(channel);
        return channel;
    }
};

}  // namespace snakes_test
