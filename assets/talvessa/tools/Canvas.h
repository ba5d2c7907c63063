// Small anti-aliased drawing kit for the picture generator: shapes are signed
// distance functions (pixels, negative inside), paints give a colour per
// point, and a canvas composites one over the other with supersampling.
// Everything is plain arithmetic, so the same build makes the same bytes.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gfx {

struct Color {
    float r = 0, g = 0, b = 0, a = 0;
};
struct Point {
    float x = 0, y = 0;
};

Color Rgb(int r, int g, int b, float a = 1.0f);
Color Mix(const Color& c0, const Color& c1, float t);
// Scales the colour channels, keeping alpha.
Color Shade(const Color& c, float factor);
Color WithAlpha(const Color& c, float a);

using Shape = std::function<float(float x, float y)>;
using Paint = std::function<Color(float x, float y)>;

Shape Circle(Point c, float r);
// Axis-aligned box from (x0, y0) to (x1, y1), corners rounded by radius.
Shape Box(float x0, float y0, float x1, float y1, float radius = 0);
Shape Polygon(std::vector<Point> pts);
// A stroke of the given half width along the points.
Shape Polyline(std::vector<Point> pts, float halfWidth);
// A round blob below and a pointed tip: a drop or a flame.
Shape Teardrop(Point centre, float radius, Point tip);
Shape Union(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);
// Grows (positive) or shrinks the shape by d pixels; an outline is the
// grown shape drawn before the shape itself.
Shape Grow(Shape s, float d);
Shape Rotate(Shape s, Point about, float degrees);

Paint Solid(Color c);
Paint Linear(Point p0, Color c0, Point p1, Color c1);
Paint Radial(Point centre, float radius, Color inner, Color outer);

// Value noise in [0, 1] that repeats every `period` pixels on both axes;
// `cell` pixels between lattice points (period must be a multiple of it).
float TiledNoise(float x, float y, int cell, int period, uint32_t seed);
// A fixed pseudo-random value in [0, 1) for the integers given.
float HashUnit(int a, int b, uint32_t seed);

class Canvas {
public:
    Canvas(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Draws the paint where the shape is, over what is there.
    void Fill(const Shape& shape, const Paint& paint);
    // Draws the paint over every pixel (for textures), sampled at centres.
    void FillAll(const Paint& paint);
    // Copies another canvas unchanged into this one at (dx, dy).
    void Blit(const Canvas& src, int dx, int dy);
    const Color& At(int x, int y) const { return px_[static_cast<size_t>(y) * width_ + x]; }

    // 8-bit RGBA PNG; false on failure.
    bool SavePng(const std::string& path) const;

private:
    void Over(int x, int y, const Color& src, float coverage);
    int width_;
    int height_;
    std::vector<Color> px_;
};

}  // namespace gfx
