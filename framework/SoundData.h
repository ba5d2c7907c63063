// Decoded sound: what the Ogg Vorbis loader makes and the mixer plays.
// Window-free, so it can be tested without an audio device.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fw {

struct TSoundData {
    int channels = 0;            // 1 or 2
    int rate = 0;                // frames per second
    std::vector<float> samples;  // interleaved, -1..1

    int64_t Frames() const {
        return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0;
    }
};
using TSoundDataPtr = std::shared_ptr<const TSoundData>;

// Decodes a whole Ogg Vorbis file held in memory. Null when the bytes are not
// Ogg Vorbis, hold more than two channels or decode to no samples at all.
// Decoding stops at damage it cannot get past, or where a chained stream
// changes format; the samples before that are kept.
TSoundDataPtr DecodeOggVorbis(const unsigned char* data, std::size_t size);

// Reads a file (a path or "incbin::" + name) and decodes it. Null when it
// cannot be read or decoded.
TSoundDataPtr LoadSoundData(const std::string& url);

}  // namespace fw
