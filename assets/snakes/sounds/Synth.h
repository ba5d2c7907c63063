// The synthesiser behind snakes' three sounds. Everything is computed from
// fixed numbers (no clock, no system random source), so every build makes the
// same samples and the encoder the same bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

constexpr double kPi = 3.14159265358979323846;

// Interleaved float samples.
struct Buffer {
    int channels = 0;
    int rate = 0;
    std::vector<float> samples;
    int64_t Frames() const { return static_cast<int64_t>(samples.size()) / channels; }
};

Buffer MakeMusic();
Buffer MakeDrip();
Buffer MakeOuch();

// Encodes with vorbisenc (fixed quality and stream serial) and writes the
// file. False when the encoder or the file fails.
bool WriteOggVorbis(const Buffer& buffer, const std::string& path);

// Helpers shared by the instruments.
double NoteHz(double midiNote);
// Scales every sample so that the loudest one has the given magnitude.
void Normalise(Buffer& buffer, float peak);

// A small fixed-seed generator for noise: same sequence on every machine.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed) {}
    // Uniform in -1..1.
    float Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
    }

private:
    uint32_t state_;
};

}  // namespace soundgen
