// A picture being drawn: colours laid over one another with supersampling,
// saved as an 8-bit RGBA PNG. Everything is plain arithmetic, so the same
// build makes the same bytes.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "drawing/Color.h"
#include "drawing/Shapes.h"

namespace gfx {

// Coverage in 0..1 per pixel; reads outside are 0, writes outside are
// dropped.
class Mask {
public:
    Mask(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    float At(int x, int y) const;
    void Set(int x, int y, float value);

private:
    int width_;
    int height_;
    std::vector<float> v_;
};

// Every pixel within `radius` (a disc) of a covered one, at the highest
// coverage found there.
Mask Grow(const Mask& m, float radius);

class Canvas {
public:
    Canvas(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    const Color& At(int x, int y) const { return px_[static_cast<size_t>(y) * width_ + x]; }

    // Lays the colour over pixel (x, y), its alpha scaled by coverage;
    // pixels outside the canvas are left alone.
    void Blend(int x, int y, const Color& c, float coverage = 1.0f);
    // Draws the paint where the shape is: 8x8 samples a pixel decide the
    // coverage, the paint is taken at the pixel's centre.
    void Fill(const Shape& shape, const Paint& paint);
    // Draws the paint over every pixel (for textures), taken at centres.
    void FillAll(const Paint& paint);
    // Draws a paint whose own alpha is its shape into the w x h cell at
    // (x0, y0): the paint sees cell-local coordinates, and each pixel is the
    // average of 4x4 samples weighted by their alpha.
    void DrawCell(int x0, int y0, int w, int h, const Paint& paint);
    // Lays the mask, moved by (dx, dy), onto the canvas at (x0, y0) in the
    // colour given for each mask pixel.
    void Stamp(const Mask& m, int x0, int y0, const std::function<Color(int x, int y)>& color, int dx = 0, int dy = 0);
    // Copies another canvas unchanged into this one at (dx, dy).
    void Blit(const Canvas& src, int dx, int dy);
    // Copies the w x h rectangle at (sx, sy) of this canvas unchanged to
    // (dx, dy); the two must not overlap.
    void Copy(int sx, int sy, int w, int h, int dx, int dy);

    // zlib's compression level (0..9) changes the file's bytes, not its
    // pixels. False when the file cannot be written.
    bool SavePng(const std::string& path, int compressionLevel) const;

private:
    int width_;
    int height_;
    std::vector<Color> px_;
};

}  // namespace gfx
