// The parts of the 2D driver that need no OpenGL: cutting pictures into
// frames, masking, packing frames into the shared texture pages, and the
// choices that let the driver take cheap fill paths.
#pragma once
#include <cstdint>
#include <vector>

#include "framework/Draw2D.h"
#include "framework/Pixmap.h"

namespace fw::draw2d {

// Side of a shared texture page. A frame that does not fit (with its border)
// gets a page of its own. Every new page is memory the renderer clears, so
// pages are no larger than small games' pictures need: Talvessa's all fit.
constexpr int kPageSize = 512;

// The frames of a picture cut into cells, left to right, then top to bottom,
// from cell `first` on. Empty when the picture holds fewer than first + count
// whole cells, when count is below 1 or a cell side below 1. Each frame keeps
// the picture's hasAlpha.
std::vector<TPixmapPtr> CutFrames(const TPixmap& picture, int cellWidth, int cellHeight, int first, int count);

// Black pixels (0, 0, 0) become transparent; afterwards the pixmap counts as
// one with alpha. Callers mask only pictures that came without alpha.
void MaskBlack(TPixmap& frame);

// Shelf packing of rectangles into one page: shelves are stacked top to
// bottom, and a rectangle goes on the flattest shelf that has room for it,
// or on a new shelf below the others.
class ShelfPacker {
public:
    ShelfPacker(int width, int height) : width_(width), height_(height) {}
    // Top-left corner of a free width x height rectangle; false when the
    // page has no room for it.
    bool Place(int width, int height, int& x, int& y);
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Rows from the top that hold anything.
    int UsedHeight() const { return top_; }

private:
    struct Shelf {
        int y, height, x;
    };
    int width_, height_;
    int top_ = 0;
    std::vector<Shelf> shelves_;
};

// Copies a frame into an RGBA page of the given width so that its pixels
// start at (x + 1, y + 1), and surrounds it with a one-pixel border that
// repeats its edge pixels: linear filtering at the frame's edge then never
// reaches a neighbour. The page must hold rows up to y + frame height + 2.
void BlitWithBorder(std::vector<uint8_t>& page, int pageWidth, const TPixmap& frame, int x, int y);

// True when every pixel of the frame has alpha 255. Such frames share pages
// of their own, so a quad knows from its page whether it can be drawn
// without blending.
bool IsOpaque(const TPixmap& frame);

// Copies RGBA pixels in the B, G, R, A order that the pages are uploaded in
// (the order software rasterisers copy and blend fastest).
void CopyAsBgra(const uint8_t* rgba, size_t pixels, uint8_t* bgra);

// How the quads of a batch are written into the screen.
enum class Fill : uint8_t {
    kOverwrite,  // no blending, no alpha test: every covered pixel is replaced
    kMask,       // alpha test (alpha above 0.5), no blending
    kAlpha,      // source alpha, one minus source alpha
    kLight,      // source alpha, one
    kShade,      // destination colour, zero
};

// The fill of a blend mode for any texels.
Fill BlendFill(int blend);
// The fill of a blend mode for texels that are all opaque, drawn with this
// alpha (0..255): alpha blending or masking gives the same pixels as
// overwriting when the quad's alpha is 255 (masking: above one half).
Fill OpaqueFill(int blend, uint8_t alpha);

// Collects whole-pixel rectangles to find out whether together they cover
// all of a screen of the given size. The test works on the grid of the
// rectangles' own edges, so a map of tiles costs one cell a tile; it gives
// up (false) when the edges make too fine a grid to test cheaply.
class ScreenCoverage {
public:
    void Reset(int width, int height);
    // The pixels of [left, right) x [top, bottom), clipped to the screen.
    void Add(int left, int top, int right, int bottom);
    bool Full();

private:
    struct Rect {
        int left, top, right, bottom;
    };
    int width_ = 0, height_ = 0;
    std::vector<Rect> rects_;
    std::vector<int> column_, row_;  // grid column (row) that starts at each x (y)
    std::vector<uint8_t> cells_;
};

}  // namespace fw::draw2d
