// The one random generator that Rnd and Rand share.
#pragma once
#include <cstdint>

namespace fw {

void SeedRnd(int32_t seed);
// A real number in [a, b) (a + (b - a) * u, u uniform in [0, 1)). Rnd() is [0, 1).
double Rnd(double a = 0.0, double b = 1.0);
// A whole number from a to b, both included, bounds in either order.
// Rand(a) alone is Rand(1, a).
int32_t Rand(int32_t a, int32_t b = 1);

// Scripted mode: every later SeedRnd seeds this value instead of its argument.
void ForceRandomSeed(int32_t seed);

}  // namespace fw
