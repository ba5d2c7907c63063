// Shared by the audio tests: where the generated sounds are, and measures
// taken on sample sequences.
#pragma once
#include "framework/SoundData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace audiotest {

// A generated sound in the build tree ("Music.ogg", "Drip.ogg", "Ouch.ogg").
inline std::string SoundPath(const std::string& name) { return std::string(SNAKES_SOUNDS_DIR) + "/" + name; }

inline fw::TSoundDataPtr LoadGenerated(const std::string& name) {
    fw::TSoundDataPtr sound = fw::LoadSoundData(SoundPath(name));
    EXPECT_TRUE(sound) << "cannot decode " << SoundPath(name);
    return sound;
}

// One channel of interleaved frames.
inline std::vector<float> Channel(const std::vector<float>& interleaved, int channels, int channel) {
    std::vector<float> out;
    for (size_t i = channel; i < interleaved.size(); i += channels) out.push_back(interleaved[i]);
    return out;
}

// The stretch from the first to the last sample louder than the threshold;
// {0, 0} when there is none.
struct Span {
    size_t first = 0, end = 0;
    size_t Length() const { return end - first; }
};
inline Span LoudSpan(const std::vector<float>& x, float threshold) {
    Span span;
    bool found = false;
    for (size_t i = 0; i < x.size(); ++i) {
        if (std::fabs(x[i]) <= threshold) continue;
        if (!found) span.first = i;
        found = true;
        span.end = i + 1;
    }
    return span;
}

// Sign changes within the span.
inline int ZeroCrossings(const std::vector<float>& x, Span span) {
    int count = 0;
    for (size_t i = span.first + 1; i < span.end; ++i)
        if ((x[i - 1] < 0.0f) != (x[i] < 0.0f)) ++count;
    return count;
}

inline float Peak(const std::vector<float>& x) {
    float peak = 0.0f;
    for (float v : x) peak = std::fmax(peak, std::fabs(v));
    return peak;
}

}  // namespace audiotest
