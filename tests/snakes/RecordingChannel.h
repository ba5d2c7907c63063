// A sound channel for tests: it remembers what was set on it (-1: never set).
#pragma once
#include "framework/Audio.h"

namespace snakes_test {

struct RecordingChannel : fw::TChannel {
    float volume = -1;
    float rate = -1;
    void SetVolume(float v) override { volume = v; }
    void SetRate(float r) override { rate = r; }
    void SetPaused(bool) override {}
    void Stop() override {}
    bool Playing() const override { return true; }
};

}  // namespace snakes_test
