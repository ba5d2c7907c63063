/*
 * Implements the drawing kit. Shapes are pure functions returning a signed distance, which is
 * negative inside. Combinators merge shapes with min and max, and paints map a point to a colour.
 * The canvas keeps non-premultiplied float RGBA pixels row by row, and its only state is that
 * pixel array. Fill estimates each pixel's coverage from 8×8 sub-samples of the shape, then
 * composites the paint colour with Over. SavePng rounds to 8 bits and passes the rows to libpng.
 */
#include "Canvas.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace gfx {

namespace {

// 64 samples per pixel, so coverage comes in steps of 1/64.
constexpr int kSamples = 8;  // per axis and pixel
constexpr float kPi = 3.14159265358979f;

float Clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

float SegmentDistance(Point p, Point a, Point b) {
    const float bx = b.x - a.x, by = b.y - a.y;
    const float px = p.x - a.x, py = p.y - a.y;
    const float len2 = bx * bx + by * by;
    // Projects p onto the segment and clamps t to 0..1. With a=(0,0), b=(10,0) and p=(15,3), t is
    // 1.5, clamped to 1, giving distance hypot(5,3) ≈ 5.83. A zero-length segment measures from a.
    const float t = len2 > 0 ? Clamp01((px * bx + py * by) / len2) : 0.0f;
    const float dx = px - bx * t, dy = py - by * t;
    return std::sqrt(dx * dx + dy * dy);
}

uint32_t Mix32(uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

// C++ % keeps the dividend's sign, hence the second add: Wrap(-1, 4) is 3.
int Wrap(int v, int n) { return ((v % n) + n) % n; }

// Smoothstep: 0, 0.5 and 1 map to themselves, and the slope is zero at both ends, so noise cells
// meet without a crease.
float Smooth(float t) { return t * t * (3 - 2 * t); }

// libpng reports failures by longjmp, so this holds no state of its own.
bool WritePng(png_structp png, png_infop info, FILE* file, int width, int height, png_bytepp rows) {
    // libpng jumps back here on any error, and the function then returns false.
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

Color Rgb(int r, int g, int b, float a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

Color Mix(const Color& c0, const Color& c1, float t) {
    t = Clamp01(t);
    return {c0.r + (c1.r - c0.r) * t, c0.g + (c1.g - c0.g) * t, c0.b + (c1.b - c0.b) * t,
            c0.a + (c1.a - c0.a) * t};
}

Color Shade(const Color& c, float f) { return {Clamp01(c.r * f), Clamp01(c.g * f), Clamp01(c.b * f), c.a}; }

Color WithAlpha(const Color& c, float a) { return {c.r, c.g, c.b, a}; }

Shape Circle(Point c, float r) {
    // Exact distance: centre (0,0), r=3 and point (5,0) give 2.
    return [=](float x, float y) { return std::hypot(x - c.x, y - c.y) - r; };
}

Shape Box(float x0, float y0, float x1, float y1, float radius) {
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    // Half extents are shrunk by the radius, and the radius is subtracted again at the end, which
    // rounds the corners. For the box 0..10 with radius 0, the centre (5,5) gives -5.
    const float hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
    return [=](float x, float y) {
        const float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
        const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        return outside + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}

Shape Polygon(std::vector<Point> pts) {
    return [pts = std::move(pts)](float x, float y) {
        float d = 1e9f;
        bool inside = false;
        const size_t n = pts.size();
        // j trails i, so the pair (n-1, 0) closes the polygon. The distance is the nearest edge,
        // and the sign comes from the even-odd count of edges crossed by a ray running right from
        // the point.
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const Point a = pts[j], b = pts[i];
            d = std::min(d, SegmentDistance({x, y}, a, b));
            if ((b.y > y) != (a.y > y) && x < (a.x - b.x) * (y - b.y) / (a.y - b.y) + b.x) inside = !inside;
        }
        return inside ? -d : d;
    };
}

Shape Polyline(std::vector<Point> pts, float halfWidth) {
    return [pts = std::move(pts), halfWidth](float x, float y) {
        float d = 1e9f;
        // With fewer than two points, d stays at 1e9 and nothing is inside.
        for (size_t i = 1; i < pts.size(); ++i) d = std::min(d, SegmentDistance({x, y}, pts[i - 1], pts[i]));
        return d - halfWidth;
    };
}

Shape Teardrop(Point c, float r, Point tip) {
    const float dx = tip.x - c.x, dy = tip.y - c.y;
    const float d = std::hypot(dx, dy);
    const float base = std::atan2(dy, dx);
    // spread is the angle at which lines from the tip touch the circle, so p1 and p2 are the
    // tangent points and the wedge joins the circle smoothly.
    const float spread = std::acos(r / d);
    const Point p1{c.x + r * std::cos(base + spread), c.y + r * std::sin(base + spread)};
    const Point p2{c.x + r * std::cos(base - spread), c.y + r * std::sin(base - spread)};
    return Union(Circle(c, r), Polygon({tip, p1, c, p2}));
}

Shape Union(Shape a, Shape b) {
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

Shape Intersect(Shape a, Shape b) {
    return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}

Shape Subtract(Shape a, Shape b) {
    // Inside a and outside b.
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

Shape Grow(Shape s, float d) {
    // Subtracting d moves the zero contour d pixels outward.
    return [=](float x, float y) { return s(x, y) - d; };
}

Shape Rotate(Shape s, Point about, float degrees) {
    // The query point is turned by the opposite angle about the pivot, so the shape appears turned
    // by +degrees.
    const float rad = -degrees * kPi / 180.0f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    return [=](float x, float y) {
        const float px = x - about.x, py = y - about.y;
        return s(about.x + px * cs - py * sn, about.y + px * sn + py * cs);
    };
}

Paint Solid(Color c) {
    return [=](float, float) { return c; };
}

Paint Linear(Point p0, Color c0, Point p1, Color c1) {
    const float dx = p1.x - p0.x, dy = p1.y - p0.y;
    const float len2 = dx * dx + dy * dy;
    // t is the projection onto p0→p1: 0 at p0, 1 at p1. Mix clamps t, so the end colours hold
    // beyond the ends.
    return [=](float x, float y) { return Mix(c0, c1, ((x - p0.x) * dx + (y - p0.y) * dy) / len2); };
}

Paint Radial(Point c, float radius, Color inner, Color outer) {
    return [=](float x, float y) { return Mix(inner, outer, std::hypot(x - c.x, y - c.y) / radius); };
}

float HashUnit(int a, int b, uint32_t seed) {
    const uint32_t h = Mix32(static_cast<uint32_t>(a) * 0x9e3779b1U ^ Mix32(static_cast<uint32_t>(b) + seed * 0x85ebca6bU));
    // The top 24 bits divided by 2^24 give a value in [0, 1).
    return static_cast<float>(h >> 8) / 16777216.0f;
}

float TiledNoise(float x, float y, int cell, int period, uint32_t seed) {
    const int n = period / cell;
    const float fx = x / cell, fy = y / cell;
    const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    const float tx = Smooth(fx - ix), ty = Smooth(fy - iy);
    // Lattice indices wrap modulo n, so the noise repeats. With cell 8 and period 32, n is 4, and
    // x=36 lands on lattice index 0 just as x=4 does.
    auto at = [&](int i, int j) { return HashUnit(Wrap(i, n), Wrap(j, n), seed); };
    const float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
    const float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
    return top + (bottom - top) * ty;
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), px_(static_cast<size_t>(width) * height) {}

void Canvas::Over(int x, int y, const Color& src, float coverage) {
    Color& dst = px_[static_cast<size_t>(y) * width_ + x];
    const float sa = Clamp01(src.a * coverage);
    if (sa <= 0) return;
    // Straight-alpha over: a 0.5-alpha source over an opaque pixel gives alpha 1 and an even mix
    // of the two colours.
    const float oa = sa + dst.a * (1 - sa);
    auto blend = [&](float s, float d) { return (s * sa + d * dst.a * (1 - sa)) / oa; };
    dst = {blend(src.r, dst.r), blend(src.g, dst.g), blend(src.b, dst.b), oa};
}

void Canvas::Fill(const Shape& shape, const Paint& paint) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            // Cheap reject: a pixel whose centre is well outside needs no samples.
            if (shape(x + 0.5f, y + 0.5f) > 1.0f) continue;
            int inside = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx)
                    if (shape(x + (sx + 0.5f) / kSamples, y + (sy + 0.5f) / kSamples) < 0) ++inside;
            // The paint is sampled once at the centre: 48 of 64 samples inside give coverage 0.75.
            if (inside) Over(x, y, paint(x + 0.5f, y + 0.5f), static_cast<float>(inside) / (kSamples * kSamples));
        }
}

void Canvas::FillAll(const Paint& paint) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) Over(x, y, paint(x + 0.5f, y + 0.5f), 1.0f);
}

void Canvas::Blit(const Canvas& src, int dx, int dy) {
    for (int y = 0; y < src.height_; ++y)
        for (int x = 0; x < src.width_; ++x) px_[static_cast<size_t>(y + dy) * width_ + x + dx] = src.At(x, y);
}

bool Canvas::SavePng(const std::string& path) const {
    std::vector<png_byte> bytes(static_cast<size_t>(width_) * height_ * 4);
    for (size_t i = 0; i < px_.size(); ++i) {
        const Color& c = px_[i];
        // Clamps, then rounds to the nearest step: 0.5 becomes 128.
        const auto q = [](float v) { return static_cast<png_byte>(std::lround(Clamp01(v) * 255.0f)); };
        const png_byte a = q(c.a);
        // Fully transparent pixels carry no colour.
        bytes[i * 4 + 0] = a ? q(c.r) : 0;
        bytes[i * 4 + 1] = a ? q(c.g) : 0;
        bytes[i * 4 + 2] = a ? q(c.b) : 0;
        bytes[i * 4 + 3] = a;
    }
    std::vector<png_bytep> rows(height_);
    // Each row points into bytes, which must stay alive until the write finishes.
    for (int y = 0; y < height_; ++y) rows[y] = &bytes[static_cast<size_t>(y) * width_ * 4];

    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool written = png && info && WritePng(png, info, file, width_, height_, rows.data());
    png_destroy_write_struct(&png, &info);
    // The file is closed even when libpng failed.
    return std::fclose(file) == 0 && written;
}

}  // namespace gfx
