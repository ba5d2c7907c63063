// The 2D driver's work that needs no OpenGL: cutting pictures into frames,
// masking, packing frames into texture pages, and the choices of fill that
// let it take cheap paths (see Draw2DAtlas.h).
#include "framework/sdl/Draw2DAtlas.h"

#include <algorithm>
#include <cstring>

namespace fw::draw2d {

// Cells are numbered row by row over the whole cells only; a strip narrower than a cell at the
// right or bottom is ignored. Example: a 100x64 picture with 32x32 cells has 3 columns and 2 rows,
// and cell 4 starts at left (4 % 3) * 32 = 32, top (4 / 3) * 32 = 32.
std::vector<TPixmapPtr> CutFrames(const TPixmap& picture, int cellWidth, int cellHeight, int first, int count) {
    if (cellWidth < 1 || cellHeight < 1 || count < 1 || first < 0) return {};
    if (picture.width < 1 || picture.height < 1 ||
        picture.pixels.size() < static_cast<size_t>(picture.width) * picture.height * 4)
        return {};
    const int columns = picture.width / cellWidth;
    const int rows = picture.height / cellHeight;
    // The sum is taken in 64 bits so that a first near INT_MAX cannot wrap. A request past the
    // last cell gives no frames at all, not the ones that fit.
    if (static_cast<int64_t>(first) + count > static_cast<int64_t>(columns) * rows) return {};

    std::vector<TPixmapPtr> frames;
    frames.reserve(count);
    const size_t rowBytes = static_cast<size_t>(cellWidth) * 4;
    for (int k = 0; k < count; ++k) {
        const int cell = first + k;
        const int left = (cell % columns) * cellWidth;
        const int top = (cell / columns) * cellHeight;
        auto frame = std::make_shared<TPixmap>();
        frame->width = cellWidth;
        frame->height = cellHeight;
        frame->hasAlpha = picture.hasAlpha;
        frame->pixels.resize(rowBytes * cellHeight);
        // Each row of a cell is one run of cellWidth * 4 bytes in the picture's row, so one memcpy
        // copies it.
        for (int y = 0; y < cellHeight; ++y)
            std::memcpy(frame->PixelPtr(0, y), picture.PixelPtr(left, top + y), rowBytes);
        frames.push_back(std::move(frame));
    }
    return frames;
}

// Only exact black loses its alpha; the colour bytes stay. hasAlpha is set even when no pixel was
// black, and a trailing partial pixel is skipped.
void MaskBlack(TPixmap& frame) {
    for (size_t i = 0; i + 3 < frame.pixels.size(); i += 4) {
        uint8_t* p = &frame.pixels[i];
        if (p[0] == 0 && p[1] == 0 && p[2] == 0) p[3] = 0;
    }
    frame.hasAlpha = true;
}

// Best fit by height: among shelves tall enough with width left, the shortest one wins. With
// shelves of height 10 and 20, a rectangle 8 high goes on the 10 one. A new shelf is exactly as
// tall as its first rectangle, and space is never given back.
bool ShelfPacker::Place(int width, int height, int& x, int& y) {
    if (width < 1 || height < 1 || width > width_ || height > height_) return false;
    Shelf* best = nullptr;
    for (Shelf& shelf : shelves_)
        if (shelf.height >= height && width_ - shelf.x >= width && (!best || shelf.height < best->height))
            best = &shelf;
    if (!best) {
        if (height_ - top_ < height) return false;
        shelves_.push_back({top_, height, 0});
        top_ += height;
        // The pointer is taken after push_back, so reallocation cannot leave it dangling.
        best = &shelves_.back();
    }
    x = best->x;
    y = best->y;
    best->x += width;
    return true;
}

// A frame of no pixels counts as opaque; a buffer shorter than the size says counts as not opaque.
bool IsOpaque(const TPixmap& frame) {
    const size_t bytes = static_cast<size_t>(frame.width) * frame.height * 4;
    if (frame.pixels.size() < bytes) return false;
    for (size_t i = 3; i < bytes; i += 4)
        if (frame.pixels[i] != 255) return false;
    return true;
}

// Both buffers hold pixels * 4 bytes and must be distinct: in place, byte 0 would be overwritten
// before it is read for byte 2.
void CopyAsBgra(const uint8_t* rgba, size_t pixels, uint8_t* bgra) {
    for (size_t i = 0; i < pixels * 4; i += 4) {
        bgra[i] = rgba[i + 2];
        bgra[i + 1] = rgba[i + 1];
        bgra[i + 2] = rgba[i];
        bgra[i + 3] = rgba[i + 3];
    }
}

Fill BlendFill(int blend) {
    switch (blend) {
        case MASKBLEND: return Fill::kMask;
        case ALPHABLEND: return Fill::kAlpha;
        case LIGHTBLEND: return Fill::kLight;
        case SHADEBLEND: return Fill::kShade;
        default: return Fill::kOverwrite;
    }
}

// Light and shade keep their fill, since they add to or multiply the screen even under opaque
// texels. Mask at alpha 127 gives 127/255 ≈ 0.498, which fails the test, so it stays kMask.
Fill OpaqueFill(int blend, uint8_t alpha) {
    // Texel alpha 1 times the quad's alpha: blending keeps nothing of the
    // screen at 255, and the mask's test (above 0.5) passes from 128 on.
    if ((blend == ALPHABLEND && alpha == 255) || (blend == MASKBLEND && alpha >= 128)) return Fill::kOverwrite;
    return BlendFill(blend);
}

// Negative sizes become 0, which Full treats as covered. Call this before Add, which clips to
// these sizes.
void ScreenCoverage::Reset(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    rects_.clear();
}

// Rectangles left empty by clipping are dropped, so Full only sees edges inside the screen.
void ScreenCoverage::Add(int left, int top, int right, int bottom) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, width_);
    bottom = std::min(bottom, height_);
    if (left < right && top < bottom) rects_.push_back({left, top, right, bottom});
}

namespace {

// Marks the edges in `index` (one entry a pixel and one past the last), then
// numbers them: afterwards index[e] is the grid line at edge e. Returns the
// number of grid lines.
int NumberEdges(std::vector<int>& index) {
    // Example: {1, 0, 1, 1} becomes {0, 0, 1, 2} and 3 is returned. Unmarked entries stay 0 and
    // are never looked up.
    int lines = 0;
    for (int& entry : index)
        if (entry) entry = lines++;
    return lines;
}

}  // namespace

// Every grid cell lies wholly inside or outside each rectangle, so marking cells is exact. A
// 640x480 screen of 32x32 tiles gives 20 x 15 = 300 cells. false only means not proven, and
// BatchCoversScreen's caller then clears.
bool ScreenCoverage::Full() {
    if (width_ == 0 || height_ == 0) return true;
    // Past these the test would cost more than the clear it may save.
    constexpr size_t kMaxCells = size_t{1} << 16, kMaxMarks = size_t{1} << 20;
    column_.assign(width_ + 1, 0);
    row_.assign(height_ + 1, 0);
    // The screen's own borders are always lines, so the grid spans the whole screen.
    column_[0] = column_[width_] = row_[0] = row_[height_] = 1;
    for (const Rect& r : rects_) {
        column_[r.left] = column_[r.right] = 1;
        row_[r.top] = row_[r.bottom] = 1;
    }
    const size_t columns = NumberEdges(column_) - 1, rows = NumberEdges(row_) - 1;
    if (columns * rows > kMaxCells) return false;
    cells_.assign(columns * rows, 0);
    size_t marks = 0;
    for (const Rect& r : rects_) {
        const int x0 = column_[r.left], x1 = column_[r.right];
        const int y0 = row_[r.top], y1 = row_[r.bottom];
        // Overlapping rectangles mark cells again; the running count bounds the work.
        marks += static_cast<size_t>(x1 - x0) * (y1 - y0);
        if (marks > kMaxMarks) return false;
        for (int y = y0; y < y1; ++y) std::fill(&cells_[y * columns + x0], &cells_[y * columns + x1], 1);
    }
    return std::find(cells_.begin(), cells_.end(), 0) == cells_.end();
}

// Rows -1 and h repeat the first and last rows through the clamp, so the block written is (w + 2)
// x (h + 2) at (x, y). The frame must be at least 1x1, as PlaceFrame checks, and x + w + 2 must
// not pass pageWidth.
void BlitWithBorder(std::vector<uint8_t>& page, int pageWidth, const TPixmap& frame, int x, int y) {
    const int w = frame.width, h = frame.height;
    for (int row = -1; row <= h; ++row) {
        const uint8_t* from = frame.PixelPtr(0, std::clamp(row, 0, h - 1));
        uint8_t* to = &page[(static_cast<size_t>(y + 1 + row) * pageWidth + x) * 4];
        std::memcpy(to, from, 4);
        std::memcpy(to + 4, from, static_cast<size_t>(w) * 4);
        std::memcpy(to + 4 + static_cast<size_t>(w) * 4, from + static_cast<size_t>(w - 1) * 4, 4);
    }
}

}  // namespace fw::draw2d
