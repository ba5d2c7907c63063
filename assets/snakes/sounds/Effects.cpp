// The two effects: a water drop and a short cry.
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {

// Smooth 0..1 ramp between edge0 and edge1.
double SmoothStep(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

Buffer Silence(int channels, int rate, double seconds) {
    Buffer buffer;
    buffer.channels = channels;
    buffer.rate = rate;
    buffer.samples.assign(static_cast<size_t>(seconds * rate) * channels, 0.0f);
    return buffer;
}

}  // namespace

// A drop: a sine whose pitch sweeps up quickly, as an air bubble's does,
// with a fast decay; both sides the same.
Buffer MakeDrip() {
    Buffer buffer = Silence(2, 48000, 0.17);
    const int64_t frames = buffer.Frames();
    const double length = static_cast<double>(frames) / buffer.rate;
    double phase = 0.0;
    for (int64_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / buffer.rate;
        const double hz = 550.0 + 1350.0 * (1.0 - std::exp(-t / 0.03));
        const double env = std::min(1.0, t / 0.0015) * std::exp(-t / 0.032) * (1.0 - SmoothStep(length - 0.02, length, t));
        const auto v = static_cast<float>(std::sin(phase) * env);
        buffer.samples[static_cast<size_t>(i) * 2] = v;
        buffer.samples[static_cast<size_t>(i) * 2 + 1] = v;
        phase += 2.0 * kPi * hz / buffer.rate;
    }
    Normalise(buffer, 0.8f);
    return buffer;
}

// A cry: a voiced tone (all harmonics of a falling pitch) shaped by three
// vowel formants that glide from an open "a" to a closed "u".
Buffer MakeOuch() {
    Buffer buffer = Silence(1, 44100, 0.4);
    const int64_t frames = buffer.Frames();
    const double length = static_cast<double>(frames) / buffer.rate;
    struct Formant {
        double from, to, width, gain;
    };
    const Formant formants[] = {{850, 380, 90, 1.0}, {1250, 850, 110, 0.6}, {2600, 2300, 160, 0.25}};
    double phase = 0.0;
    for (int64_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / buffer.rate;
        const double glide = SmoothStep(0.05, length, t);
        // A short rise at the onset, then the fall of a cry, with a little vibrato.
        const double pitch = (210.0 + 230.0 * std::exp(-t / 0.16)) * (0.94 + 0.06 * SmoothStep(0.0, 0.04, t)) *
                             (1.0 + 0.012 * std::sin(2.0 * kPi * 7.0 * t));
        double v = 0.0;
        for (int n = 1; n * pitch < 5000.0; ++n) {
            const double hz = n * pitch;
            double gain = 0.02;
            for (const Formant& f : formants) {
                const double centre = f.from + (f.to - f.from) * glide;
                const double d = (hz - centre) / f.width;
                gain += f.gain / (1.0 + d * d);
            }
            v += gain / n * std::sin(n * phase);
        }
        const double env = SmoothStep(0.0, 0.025, t) * (1.0 - SmoothStep(0.22, length, t)) * (1.0 + 0.2 * std::exp(-t / 0.06));
        buffer.samples[static_cast<size_t>(i)] = static_cast<float>(v * env);
        phase += 2.0 * kPi * pitch / buffer.rate;
    }
    Normalise(buffer, 0.8f);
    return buffer;
}

}  // namespace soundgen
