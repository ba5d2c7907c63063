/*
 * Float helpers for the straight-alpha Color: Mix and Shade clamp, and Over composites.
 */
#include "drawing/Color.h"

#include <algorithm>

namespace gfx {

float Clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

Color Rgb(int r, int g, int b, float a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

Color Grey(float v, float a) { return {v, v, v, a}; }

Color Mix(const Color& c0, const Color& c1, float t) {
    t = Clamp01(t);
    return {c0.r + (c1.r - c0.r) * t, c0.g + (c1.g - c0.g) * t, c0.b + (c1.b - c0.b) * t,
            c0.a + (c1.a - c0.a) * t};
}

Color Shade(const Color& c, float f) { return {Clamp01(c.r * f), Clamp01(c.g * f), Clamp01(c.b * f), c.a}; }

Color WithAlpha(const Color& c, float a) { return {c.r, c.g, c.b, a}; }

Color Over(const Color& src, const Color& dst) {
    // Computes the result alpha, then weights each channel by what src and dst contribute and
    // divides by that alpha to stay straight. Half-alpha red over opaque blue gives alpha 1 with r
    // = b = 0.5.
    const float a = src.a + dst.a * (1 - src.a);
    if (a <= 0) return {};
    auto blend = [&](float s, float d) { return (s * src.a + d * dst.a * (1 - src.a)) / a; };
    return {blend(src.r, dst.r), blend(src.g, dst.g), blend(src.b, dst.b), a};
}

}  // namespace gfx
