#include "framework/Random.h"

#include <cmath>

namespace fw {

namespace {

// SplitMix64: small, fast and the same sequence on every machine.
struct Generator {
    uint64_t state = 0;
    uint64_t Next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
};

Generator generator;
bool seedForced = false;
int32_t forcedSeed = 0;

void Seed(int32_t seed) { generator.state = static_cast<uint32_t>(seed); }

// Uniform in [0, 1) with 53 random bits.
double Unit() { return static_cast<double>(generator.Next() >> 11) * 0x1.0p-53; }

}  // namespace

void SeedRnd(int32_t seed) { Seed(seedForced ? forcedSeed : seed); }

double Rnd(double a, double b) {
    double r = a + (b - a) * Unit();
    // Rounding of the sum may land on b itself; the range is half open.
    if (a < b && r >= b) r = std::nextafter(b, a);
    return r;
}

int32_t Rand(int32_t a, int32_t b) {
    const int64_t lo = a < b ? a : b;
    const int64_t hi = a < b ? b : a;
    const uint64_t range = static_cast<uint64_t>(hi - lo) + 1;  // at most 2^32
    // 32 random bits scaled to the range: below range, never above.
    const uint64_t offset = ((generator.Next() >> 32) * range) >> 32;
    return static_cast<int32_t>(lo + static_cast<int64_t>(offset));
}

void ForceRandomSeed(int32_t seed) {
    seedForced = true;
    forcedSeed = seed;
    // A program that never seeds draws the scripted sequence too.
    Seed(seed);
}

}  // namespace fw
