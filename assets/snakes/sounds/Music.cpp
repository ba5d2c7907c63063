// The background music: four bars in A minor (Am, F, C, G) at 90 beats a
// minute, with bass, a soft pad, a lead melody with echoes, and drums. It is
// rendered into a ring of exactly four bars: whatever rings past the end
// (release tails, echoes) is added at the start, so the loop has no seam.
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {

constexpr int kRate = 44100;
constexpr int64_t kBeat = 29400;  // 90 beats a minute at 44100 Hz, exactly
constexpr int64_t kEighth = kBeat / 2;
constexpr int64_t kSixteenth = kBeat / 4;
constexpr int64_t kBar = 4 * kBeat;
constexpr int kBars = 4;
constexpr int64_t kLength = kBars * kBar;  // 470400 frames, 10.67 s

class Ring {
public:
    Ring() : left_(kLength, 0.0f), right_(kLength, 0.0f) {}
    void Add(int64_t frame, double left, double right) {
        const auto i = static_cast<size_t>(((frame % kLength) + kLength) % kLength);
        left_[i] += static_cast<float>(left);
        right_[i] += static_cast<float>(right);
    }
    float Left(int64_t frame) const { return left_[Index(frame)]; }
    float Right(int64_t frame) const { return right_[Index(frame)]; }

private:
    static size_t Index(int64_t frame) { return static_cast<size_t>(((frame % kLength) + kLength) % kLength); }
    std::vector<float> left_, right_;
};

double Seconds(int64_t frames) { return static_cast<double>(frames) / kRate; }

// Linear attack, then the level the caller computes, then a linear release
// once the gate closes. Zero after the release.
double Gate(double t, double attack, double gate, double release) {
    double level = t < attack ? t / attack : 1.0;
    if (t > gate) level *= std::max(0.0, 1.0 - (t - gate) / release);
    return level;
}

// A plucked bass: a few harmonics whose upper ones die away first.
void Bass(Ring& ring, int64_t start, int64_t length, double note) {
    const double f = NoteHz(note);
    const double gate = Seconds(length) * 0.9, release = 0.015;
    const auto frames = static_cast<int64_t>((gate + release) * kRate) + 1;
    for (int64_t k = 0; k < frames; ++k) {
        const double t = Seconds(k);
        double v = 0.0;
        for (int n = 1; n <= 8; ++n)
            v += std::pow(n, -1.5) * std::exp(-t * (n - 1) * 6.0) * std::sin(2.0 * kPi * n * f * t);
        v *= Gate(t, 0.004, gate, release) * std::exp(-t / 0.35) * 0.30;
        ring.Add(start + k, v, v);
    }
}

// A soft chord note, detuned a little between the sides for width.
void Pad(Ring& ring, int64_t start, int64_t length, double note) {
    const double f = NoteHz(note);
    const double gate = Seconds(length), release = 0.5;
    const auto frames = static_cast<int64_t>((gate + release) * kRate) + 1;
    for (int64_t k = 0; k < frames; ++k) {
        const double t = Seconds(k);
        const double env = Gate(t, 0.35, gate, release) * 0.055;
        auto voice = [&](double hz) {
            const double p = 2.0 * kPi * hz * t;
            return std::sin(p) + 0.25 * std::sin(2.0 * p) + 0.08 * std::sin(3.0 * p);
        };
        ring.Add(start + k, env * voice(f * 0.9983), env * voice(f * 1.0017));
    }
}

// The lead: a mellow, triangle-like tone with a delayed vibrato.
void Lead(Ring& ring, int64_t start, int64_t length, double note) {
    const double f = NoteHz(note);
    const double gate = Seconds(length) - 0.01, release = 0.08;
    const auto frames = static_cast<int64_t>((gate + release) * kRate) + 1;
    double phase = 0.0;
    for (int64_t k = 0; k < frames; ++k) {
        const double t = Seconds(k);
        const double depth = std::clamp((t - 0.12) / 0.1, 0.0, 1.0) * 0.004;
        double v = 0.0;
        for (int n = 1; n <= 9; n += 2) v += ((n / 2) % 2 == 0 ? 1.0 : -1.0) / (n * n) * std::sin(n * phase);
        v *= Gate(t, 0.008, gate, release) * (0.6 + 0.4 * std::exp(-t / 0.2)) * 0.16;
        ring.Add(start + k, v, v);
        phase += 2.0 * kPi * f * (1.0 + depth * std::sin(2.0 * kPi * 5.5 * t)) / kRate;
    }
}

void Kick(Ring& ring, int64_t start) {
    double phase = 0.0;
    for (int64_t k = 0; k < kRate * 2 / 5; ++k) {
        const double t = Seconds(k);
        const double v = std::sin(phase) * std::min(1.0, t / 0.002) * std::exp(-t / 0.16) * 0.55;
        ring.Add(start + k, v, v);
        phase += 2.0 * kPi * (45.0 + 85.0 * std::exp(-t / 0.03)) / kRate;
    }
}

void Snare(Ring& ring, int64_t start, uint32_t seed) {
    Noise noise(seed);
    float previous = 0.0f;
    for (int64_t k = 0; k < kRate * 3 / 10; ++k) {
        const double t = Seconds(k);
        const float white = noise.Next();
        const double bright = white - previous;  // a first difference: a cheap high-pass
        previous = white;
        const double v = std::min(1.0, t / 0.001) *
                         (bright * std::exp(-t / 0.09) * 0.09 + std::sin(2.0 * kPi * 185.0 * t) * std::exp(-t / 0.05) * 0.12);
        ring.Add(start + k, v * 0.95, v);
    }
}

void HiHat(Ring& ring, int64_t start, double decay, double level, uint32_t seed) {
    Noise noise(seed);
    float a = 0.0f, b = 0.0f;
    const auto frames = static_cast<int64_t>(decay * 6.0 * kRate);
    for (int64_t k = 0; k < frames; ++k) {
        const double t = Seconds(k);
        const float white = noise.Next();
        const double bright = white - 2.0f * a + b;  // second difference: brighter still
        b = a;
        a = white;
        const double v = bright * std::min(1.0, t / 0.0005) * std::exp(-t / decay) * level;
        ring.Add(start + k, v * 0.75, v);
    }
}

struct Note {
    double midi;
    int start;   // in eighths from the bar's start
    int length;  // in eighths
};

// Lead echoes: three taps, ping-ponging left, right, left.
void AddEchoes(const Ring& dry, Ring& out) {
    struct Tap {
        int64_t delay;
        double left, right;
    };
    const Tap taps[] = {{3 * kSixteenth, 0.34, 0.0}, {6 * kSixteenth, 0.0, 0.22}, {9 * kSixteenth, 0.13, 0.0}};
    for (int64_t i = 0; i < kLength; ++i) {
        double left = dry.Left(i), right = dry.Right(i);
        for (const Tap& tap : taps) {
            left += tap.left * dry.Left(i - tap.delay);
            right += tap.right * dry.Right(i - tap.delay);
        }
        out.Add(i, left, right);
    }
}

}  // namespace

Buffer MakeMusic() {
    // Chord roots of the four bars (Am, F, C, G) and the pad's voicings.
    const double roots[kBars] = {45, 41, 48, 43};
    const double chords[kBars][3] = {{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62}};
    const int bassSteps[8] = {0, 0, 12, 0, 7, 0, 12, 7};
    const std::vector<Note> melody[kBars] = {
        {{69, 0, 2}, {72, 2, 1}, {76, 3, 1}, {81, 4, 3}, {79, 7, 1}},
        {{77, 0, 2}, {76, 2, 1}, {72, 3, 1}, {69, 4, 2}, {72, 6, 2}},
        {{67, 0, 1}, {72, 1, 1}, {76, 2, 2}, {79, 4, 2}, {76, 6, 1}, {74, 7, 1}},
        {{74, 0, 2}, {71, 2, 1}, {67, 3, 1}, {71, 4, 1}, {74, 5, 1}, {76, 6, 2}},
    };

    Ring mix, lead;
    uint32_t seed = 1;
    for (int bar = 0; bar < kBars; ++bar) {
        const int64_t barStart = bar * kBar;
        for (int step = 0; step < 8; ++step)
            Bass(mix, barStart + step * kEighth, kEighth, roots[bar] + bassSteps[step]);
        for (double note : chords[bar]) Pad(mix, barStart, kBar, note);
        for (const Note& note : melody[bar])
            Lead(lead, barStart + note.start * kEighth, note.length * kEighth, note.midi);
        for (int beat = 0; beat < 4; ++beat) {
            const int64_t at = barStart + beat * kBeat;
            if (beat % 2 == 0) Kick(mix, at);
            else Snare(mix, at, seed++);
        }
        for (int step = 0; step < 8; ++step) {
            const bool open = bar == kBars - 1 && step == 7;  // an open hat leads back to the top
            HiHat(mix, barStart + step * kEighth, open ? 0.12 : 0.025, step % 2 == 1 ? 0.07 : 0.045, seed++);
        }
    }
    AddEchoes(lead, mix);

    Buffer buffer;
    buffer.channels = 2;
    buffer.rate = kRate;
    buffer.samples.resize(static_cast<size_t>(kLength) * 2);
    for (int64_t i = 0; i < kLength; ++i) {
        buffer.samples[static_cast<size_t>(i) * 2] = mix.Left(i);
        buffer.samples[static_cast<size_t>(i) * 2 + 1] = mix.Right(i);
    }
    Normalise(buffer, 0.85f);
    return buffer;
}

}  // namespace soundgen
