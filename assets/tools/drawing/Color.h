// Colours of the drawing kit: floating point, 0..1, straight (not
// premultiplied) alpha.
#pragma once

namespace gfx {

struct Color {
    float r = 0, g = 0, b = 0, a = 0;
};

float Clamp01(float v);

Color Rgb(int r, int g, int b, float a = 1.0f);
Color Grey(float v, float a = 1.0f);
// From c0 at t = 0 to c1 at t = 1, alpha included; t is held to 0..1.
Color Mix(const Color& c0, const Color& c1, float t);
// Scales the colour channels, each held to 0..1, keeping alpha.
Color Shade(const Color& c, float factor);
Color WithAlpha(const Color& c, float a);
// src laid over dst; fully clear when both are.
Color Over(const Color& src, const Color& dst);

}  // namespace gfx
