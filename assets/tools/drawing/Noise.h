// Fixed pseudo-random values and a value noise that tiles, so that the same
// build draws the same bytes.
//
// Two hashes, as each game's pictures were first drawn with one of them:
// Talvessa's grain and stones come from HashUnit, snakes' from
// QuickHashUnit. Swapping them changes every pixel of grain.
#pragma once
#include <cstdint>

namespace gfx {

// A value in [0, 1) for the integers given: a multiply and two rounds of
// the 32-bit finaliser.
float HashUnit(int a, int b, uint32_t seed);
// A quicker hash: the coordinates and seed multiplied, xored and mixed once.
uint32_t QuickHash(uint32_t x, uint32_t y, uint32_t seed);
// QuickHash's low 24 bits as a value in [0, 1).
float QuickHashUnit(int x, int y, uint32_t seed);

using LatticeHash = float (*)(int a, int b, uint32_t seed);

// Smooth value noise in [0, 1] with a lattice point every `cell` pixels,
// repeating every `period` pixels on both axes (a multiple of `cell`), so
// that tiles drawn from it join without a seam.
float TiledNoise(float x, float y, int cell, int period, uint32_t seed, LatticeHash hash = HashUnit);

}  // namespace gfx
