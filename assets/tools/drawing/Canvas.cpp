/*
 * Keeps the picture as straight-alpha Colors, all fully clear at first, and lays every drawing
 * call over them through Blend, which scales alpha by coverage and composites with Over. Fill
 * finds coverage by testing a Shape at 8 x 8 points per pixel, counting values below 0 as inside,
 * while DrawCell averages a paint's own alpha instead. Mask and Grow hold and thicken a coverage
 * map that Stamp lays down in a given colour. SavePng rounds to 8 bits and writes through libpng.
 */
#include "drawing/Canvas.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace gfx {

namespace {

constexpr int kFillSamples = 8;  // per axis and pixel
constexpr int kCellSamples = 4;

// libpng reports failures by longjmp, so this holds no state of its own.
bool WritePng(png_structp png, png_infop info, FILE* file, int width, int height, int level, png_bytepp rows) {
    // A libpng error jumps back here with a nonzero value, and the write reports false.
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_set_compression_level(png, level);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

Mask::Mask(int width, int height) : width_(width), height_(height), v_(static_cast<size_t>(width) * height, 0.0f) {}

float Mask::At(int x, int y) const {
    return (x < 0 || y < 0 || x >= width_ || y >= height_) ? 0.0f : v_[static_cast<size_t>(y) * width_ + x];
}

void Mask::Set(int x, int y, float value) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) v_[static_cast<size_t>(y) * width_ + x] = value;
}

// Dilation by a disc: r bounds the square that is scanned, and the distance test trims it to the
// disc. With radius 1.0 only the pixel and its four side neighbours count; diagonals, at distance
// squared 2, do not.
Mask Grow(const Mask& m, float radius) {
    Mask out(m.Width(), m.Height());
    const int r = static_cast<int>(std::ceil(radius));
    for (int y = 0; y < m.Height(); ++y)
        for (int x = 0; x < m.Width(); ++x) {
            float best = 0;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx)
                    if (dx * dx + dy * dy <= radius * radius) best = std::max(best, m.At(x + dx, y + dy));
            // The result keeps the input's size, so growth past its edges is lost.
            out.Set(x, y, best);
        }
    return out;
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), px_(static_cast<size_t>(width) * height) {}

void Canvas::Blend(int x, int y, const Color& c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const float a = Clamp01(c.a * coverage);
    // A fully clear colour would leave the pixel unchanged.
    if (a <= 0) return;
    Color& dst = px_[static_cast<size_t>(y) * width_ + x];
    dst = Over(WithAlpha(c, a), dst);
}

void Canvas::Fill(const Shape& shape, const Paint& paint) {
    constexpr int n = kFillSamples;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            // Cheap reject: a pixel whose centre is well outside needs no samples.
            if (shape(x + 0.5f, y + 0.5f) > 1.0f) continue;
            // Samples sit at (s + 0.5) / 8 across the pixel, from 1/16 to 15/16. Half the samples
            // inside gives coverage 32 / 64 = 0.5, and the paint is read once at the centre even
            // when the centre is outside.
            int inside = 0;
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx)
                    if (shape(x + (sx + 0.5f) / n, y + (sy + 0.5f) / n) < 0) ++inside;
            if (inside) Blend(x, y, paint(x + 0.5f, y + 0.5f), static_cast<float>(inside) / (n * n));
        }
}

void Canvas::FillAll(const Paint& paint) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) Blend(x, y, paint(x + 0.5f, y + 0.5f));
}

void Canvas::DrawCell(int x0, int y0, int w, int h, const Paint& paint) {
    constexpr int n = kCellSamples;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx) {
                    const Color c = paint(x + (sx + 0.5f) / n, y + (sy + 0.5f) / n);
                    // Colour is summed weighted by alpha and divided by the alpha sum, so clear
                    // samples add no colour. Example: 8 of 16 samples opaque red and the rest
                    // clear give red at alpha 0.5.
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            // With no ink there is nothing to draw, and this also avoids dividing by zero.
            if (a <= 0) continue;
            Blend(x0 + x, y0 + y, {r / a, g / a, b / a, a / (n * n)});
        }
}

void Canvas::Stamp(const Mask& m, int x0, int y0, const std::function<Color(int x, int y)>& color, int dx, int dy) {
    for (int y = 0; y < m.Height(); ++y)
        for (int x = 0; x < m.Width(); ++x) {
            // The loop runs over the mask's own size, so a shift moves coverage within it and
            // whatever crosses its edge is dropped; the colour is asked for at the unshifted
            // position.
            const float a = m.At(x - dx, y - dy);
            if (a <= 0) continue;
            Color c = color(x, y);
            c.a *= a;
            Blend(x0 + x, y0 + y, c);
        }
}

void Canvas::Blit(const Canvas& src, int dx, int dy) {
    // Overwrites pixels, alpha included, with no blending and no bounds check, so the source must
    // lie wholly inside this canvas.
    for (int y = 0; y < src.height_; ++y)
        for (int x = 0; x < src.width_; ++x) px_[static_cast<size_t>(y + dy) * width_ + x + dx] = src.At(x, y);
}

void Canvas::Copy(int sx, int sy, int w, int h, int dx, int dy) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px_[static_cast<size_t>(dy + y) * width_ + dx + x] = At(sx + x, sy + y);
}

bool Canvas::SavePng(const std::string& path, int compressionLevel) const {
    std::vector<png_byte> bytes(static_cast<size_t>(width_) * height_ * 4);
    for (size_t i = 0; i < px_.size(); ++i) {
        const Color& c = px_[i];
        // Clamps, then rounds to the nearest step: 0.5 becomes 127.5 and rounds to 128.
        const auto q = [](float v) { return static_cast<png_byte>(std::lround(Clamp01(v) * 255.0f)); };
        const png_byte a = q(c.a);
        // Fully transparent pixels carry no colour.
        bytes[i * 4 + 0] = a ? q(c.r) : 0;
        bytes[i * 4 + 1] = a ? q(c.g) : 0;
        bytes[i * 4 + 2] = a ? q(c.b) : 0;
        bytes[i * 4 + 3] = a;
    }
    std::vector<png_bytep> rows(height_);
    for (int y = 0; y < height_; ++y) rows[y] = &bytes[static_cast<size_t>(y) * width_ * 4];

    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool written = png && info && WritePng(png, info, file, width_, height_, compressionLevel, rows.data());
    png_destroy_write_struct(&png, &info);
    // fclose is checked as well, so data that fails to flush at close also reports false.
    return std::fclose(file) == 0 && written;
}

}  // namespace gfx
