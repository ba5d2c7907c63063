// The parts of the 2D driver that need no OpenGL: cutting pictures into
// frames, masking, and packing frames into the shared texture pages.
#pragma once
#include <cstdint>
#include <vector>

#include "framework/Pixmap.h"

namespace fw::draw2d {

// Side of a shared texture page. A frame that does not fit (with its border)
// gets a page of its own.
constexpr int kPageSize = 2048;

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

}  // namespace fw::draw2d
