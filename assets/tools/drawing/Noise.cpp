/*
 * Fixed pseudo-random lattice values and a tiling value noise built on them. HashUnit passes the
 * coordinates and seed through Mix32 twice, while QuickHash mixes only once. TiledNoise blends a
 * chosen lattice hash over the four corners of each cell, wrapping lattice indices so the pattern
 * repeats.
 */
#include "drawing/Noise.h"

#include <cmath>

namespace gfx {

namespace {

uint32_t Mix32(uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

// The result always lies in [0, n), even for negative v: Wrap(-1, 4) = ((-1 % 4) + 4) % 4 = 3.
int Wrap(int v, int n) { return ((v % n) + n) % n; }

}  // namespace

float HashUnit(int a, int b, uint32_t seed) {
    const uint32_t h = Mix32(static_cast<uint32_t>(a) * 0x9e3779b1U ^ Mix32(static_cast<uint32_t>(b) + seed * 0x85ebca6bU));
    // The top 24 bits divided by 2^24 keep the value below 1.
    return static_cast<float>(h >> 8) / 16777216.0f;
}

uint32_t QuickHash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

float QuickHashUnit(int x, int y, uint32_t seed) {
    return (QuickHash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed) & 0xffffff) / float(0x1000000);
}

float TiledNoise(float x, float y, int cell, int period, uint32_t seed, LatticeHash hash) {
    // Lattice points per period: period 64 and cell 16 give n = 4, so index 4 wraps to 0 and x +
    // 64 matches x.
    const int n = period / cell;
    const float fx = x / cell, fy = y / cell;
    const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    const float tx = fx - ix, ty = fy - iy;
    // The smoothstep fade gives zero slope at each lattice point, so neighbouring cells join
    // without creases.
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    auto at = [&](int i, int j) { return hash(Wrap(i, n), Wrap(j, n), seed); };
    const float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * sx;
    const float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * sx;
    return top + (bottom - top) * sy;
}

}  // namespace gfx
