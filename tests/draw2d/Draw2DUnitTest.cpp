// The 2D driver without a window: cutting frames, masking, packing the
// texture pages, loading images and the font's measures.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <random>
#include <vector>

#include "framework/Draw2D.h"
#include "framework/sdl/Draw2DAtlas.h"
#include "tests/draw2d/Draw2DTestSupport.h"

using namespace fw;

namespace {

// A picture of cellsX x cellsY cells of 4x3 pixels plus a partial column and
// row; each pixel tells its cell (red) and its place in the cell (green, blue).
TPixmapPtr CellPicture(int cellsX, int cellsY) {
    // For CellPicture(3, 2) this gives 14x7 pixels: six whole 4x3 cells, then two spare columns
    // and one spare row that no whole cell includes.
    auto picture = TPixmap::Create(cellsX * 4 + 2, cellsY * 3 + 1);
    for (int y = 0; y < picture->height; ++y)
        for (int x = 0; x < picture->width; ++x) {
            // Cells are numbered row by row. For example, with cellsX 3 the pixel at (5, 4) lies
            // in row 4/3 = 1 and column 5/4 = 1, so it belongs to cell 1*3 + 1 = 4.
            const uint32_t cell = (y / 3) * cellsX + x / 4;
            // Red is cell + 1, so cell 0 is not confused with zero red. Green and blue hold the
            // place inside the cell, so pixel (5, 4) reads 0xFF050101.
            picture->WritePixel(x, y, 0xFF000000u | (cell + 1) << 16 | (x % 4) << 8 | (y % 3));
        }
    return picture;
}

struct CutCase {
    // These four fields are passed unchanged to CutFrames. They are the cell size in pixels, the
    // index of the first cell to take and the number of cells to take.
    int cellWidth, cellHeight, first, count;
    std::vector<int> cells;  // expected cells; empty: no frames
};

class CutFramesTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutFramesTest, TakesWholeCellsRowByRow) {
    const CutCase& c = GetParam();
    const auto picture = CellPicture(3, 2);  // 6 whole cells
    // The source is marked as having no alpha, so every frame cut from it is expected to carry
    // hasAlpha false as well.
    picture->hasAlpha = false;
    const auto frames = draw2d::CutFrames(*picture, c.cellWidth, c.cellHeight, c.first, c.count);
    // The frame count must match before the loop uses k to index c.cells.
    ASSERT_EQ(frames.size(), c.cells.size());
    for (size_t k = 0; k < frames.size(); ++k) {
        const TPixmap& f = *frames[k];
        ASSERT_EQ(f.width, 4);
        ASSERT_EQ(f.height, 3);
        EXPECT_FALSE(f.hasAlpha);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                ASSERT_EQ(f.ReadPixel(x, y), 0xFF000000u | (c.cells[k] + 1) << 16 | x << 8 | y)
                    << "frame " << k << " at " << x << "," << y;
    }
}

// The picture holds whole cells 0 to 5. Starting at 4 and asking for 3 would need cell 6, which
// does not exist, so the result is no frames at all rather than a shorter list. Each of the
// following cases also gives nothing: a zero or negative count, a negative start, a zero cell
// side, or a cell wider than the 14-pixel picture.
INSTANTIATE_TEST_SUITE_P(
    Cells, CutFramesTest,
    ::testing::Values(CutCase{4, 3, 0, 6, {0, 1, 2, 3, 4, 5}},  // every whole cell
                      CutCase{4, 3, 2, 3, {2, 3, 4}},           // on into the next row
                      CutCase{4, 3, 5, 1, {5}},                 // the last whole cell
                      CutCase{4, 3, 4, 3, {}},                  // one cell short: the partial ones don't count
                      CutCase{4, 3, 0, 0, {}}, CutCase{4, 3, 0, -1, {}}, CutCase{4, 3, -1, 2, {}},
                      CutCase{0, 3, 0, 1, {}}, CutCase{4, 0, 0, 1, {}}, CutCase{100, 3, 0, 1, {}}));

struct MaskCase {
    // Tells whether the source picture claims an alpha channel. Only sources without one are
    // eligible for masking.
    bool hasAlpha;
    // The flags passed to LoadImage.
    int flags;
    // The expected result: true when the pure black pixel becomes fully transparent.
    bool blackTransparent;
};

class MaskTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskTest, BlackBecomesTransparentOnlyInMaskedPicturesWithoutAlpha) {
    const MaskCase& c = GetParam();
    auto picture = Filled(3, 1, 0xFF000000u, c.hasAlpha);  // black
    picture->WritePixel(1, 0, 0xFF010000u);                 // nearly black
    picture->WritePixel(2, 0, 0xFFFFFFFFu);
    // LoadImage copies the picture before masking it, which the last check of this test relies on.
    const auto image = LoadImage(picture, c.flags);
    ASSERT_TRUE(image);
    const TPixmap& frame = *image->pixmaps.at(0);
    // A masked pixel becomes all zero, alpha and colour alike. The nearly black pixel next to it
    // keeps its value, so only an exact black match is masked.
    EXPECT_EQ(frame.ReadPixel(0, 0), c.blackTransparent ? 0x00000000u : 0xFF000000u);
    EXPECT_EQ(frame.ReadPixel(1, 0), 0xFF010000u);
    EXPECT_EQ(frame.ReadPixel(2, 0), 0xFFFFFFFFu);
    EXPECT_EQ(picture->ReadPixel(0, 0), 0xFF000000u) << "the caller's pixmap stays as it was";
}

// AUTOIMAGEFLAGS and MASKEDIMAGE mask black, while FILTEREDIMAGE alone and 0 do not. A picture
// with its own alpha is left untouched even under AUTOIMAGEFLAGS.
INSTANTIATE_TEST_SUITE_P(Flags, MaskTest,
                         ::testing::Values(MaskCase{false, AUTOIMAGEFLAGS, true}, MaskCase{false, MASKEDIMAGE, true},
                                           MaskCase{false, FILTEREDIMAGE, false}, MaskCase{false, 0, false},
                                           MaskCase{true, AUTOIMAGEFLAGS, false}));

struct Rect {
    int x, y, w, h;
};

// Edges are half-open, so rectangles that only touch do not overlap. For example, with a {0, 0,
// 10, 10} and b {10, 0, 5, 5}, the test b.x < a.x + a.w becomes 10 < 10, which is false. A
// rectangle of zero width never overlaps anything.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(ShelfPackerTest, RectanglesStayInsideAndNeverOverlap) {
    draw2d::ShelfPacker packer(512, 512);
    // The fixed seed makes the sequence of sizes, and therefore the packing, the same on every
    // run.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> side(1, 90);
    std::vector<Rect> placed;
    int misses = 0;
    // The loop stops after 50 failed placements in total, whether or not they come in a row.
    // Smaller later sizes can still fill gaps in the meantime.
    while (misses < 50) {
        Rect r{0, 0, side(random), side(random)};
        // Place writes the chosen corner into r.x and r.y and returns false when no room is left.
        if (!packer.Place(r.w, r.h, r.x, r.y)) {
            ++misses;
            continue;
        }
        ASSERT_GE(r.x, 0);
        ASSERT_GE(r.y, 0);
        ASSERT_LE(r.x + r.w, 512);
        ASSERT_LE(r.y + r.h, 512);
        placed.push_back(r);
    }
    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = i + 1; j < placed.size(); ++j) ASSERT_FALSE(Overlap(placed[i], placed[j])) << i << " " << j;
    long area = 0;
    for (const Rect& r : placed) area += long{r.w} * r.h;
    // More than half of the 262144 pixels on the page must end up covered.
    EXPECT_GT(area, 512 * 512 / 2) << "the page is used reasonably";
    EXPECT_LE(packer.UsedHeight(), 512);
}

TEST(ShelfPackerTest, TooLargeFailsAndLeavesRoomForOthers) {
    draw2d::ShelfPacker packer(64, 64);
    int x = 0, y = 0;
    // The first three calls are rejected because the piece is wider than the page, taller than the
    // page, or zero wide. None of them takes up space, so the next call still fits a 64x60 piece.
    EXPECT_FALSE(packer.Place(65, 1, x, y));
    EXPECT_FALSE(packer.Place(1, 65, x, y));
    EXPECT_FALSE(packer.Place(0, 5, x, y));
    ASSERT_TRUE(packer.Place(64, 60, x, y));
    // A 5-row shelf placed under the first would need rows 60 to 64, one row past the page. A
    // 4-row piece fits exactly, starting at y 60.
    EXPECT_FALSE(packer.Place(10, 5, x, y));
    ASSERT_TRUE(packer.Place(10, 4, x, y));
    EXPECT_EQ(y, 60);
}

TEST(BlitWithBorderTest, EdgePixelsRepeatAroundTheFrame) {
    auto frame = TPixmap::Create(2, 2);
    frame->WritePixel(0, 0, 0xFF0000AAu);
    frame->WritePixel(1, 0, 0xFF0000BBu);
    frame->WritePixel(0, 1, 0xFF0000CCu);
    frame->WritePixel(1, 1, 0xFF0000DDu);
    const int pageWidth = 6;
    // The page is 6x5 pixels of 4 bytes each. Every byte starts at 7 so that any byte left
    // unwritten shows up in the check.
    std::vector<uint8_t> page(pageWidth * 5 * 4, 7);
    // (1, 0) is the top-left corner of the bordered 4x4 block. The 2x2 frame itself lands at (2,
    // 1), with a one-pixel border on each side.
    draw2d::BlitWithBorder(page, pageWidth, *frame, 1, 0);
    // Each border pixel repeats its nearest frame pixel, and each corner repeats the frame's
    // corner. Page pixel (1, 0) therefore gets 0xAA, like frame pixel (0, 0).
    const uint8_t expected[4][4] = {{0xAA, 0xAA, 0xBB, 0xBB},
                                    {0xAA, 0xAA, 0xBB, 0xBB},
                                    {0xCC, 0xCC, 0xDD, 0xDD},
                                    {0xCC, 0xCC, 0xDD, 0xDD}};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < pageWidth; ++x) {
            // Byte 2 of a page pixel is compared because it receives the low byte of the ARGB
            // words written above, the 0xAA to 0xDD part.
            const uint8_t* p = &page[(y * pageWidth + x) * 4];
            // Column 0, column 5 and row 4 lie outside the bordered block and must stay 7.
            const bool inside = x >= 1 && x < 5 && y < 4;
            EXPECT_EQ(p[2], inside ? expected[y][x - 1] : 7) << x << "," << y;
        }
}

// Frames of many images land on shared pages without overlapping (borders
// included); a frame too big for a page gets a page of its own.
TEST(AtlasTest, FramesOfManyImagesShareNonOverlappingPages) {
    std::vector<TImagePtr> images;
    std::mt19937 random(3);
    std::uniform_int_distribution<int> side(1, 300);
    // The fixed seed makes the 200 sizes the same on every run, each side between 1 and 300.
    for (int i = 0; i < 200; ++i)
        images.push_back(LoadImage(Filled(side(random), side(random), 0xFF336699u), AUTOIMAGEFLAGS));
    // A full page width plus one border pixel on each side cannot fit on a page. Per the comment
    // above, this frame goes to a page of its own.
    const auto big = LoadImage(Filled(draw2d::kPageSize, 10, 0xFFFFFFFFu), AUTOIMAGEFLAGS);
    const auto strip = LoadImage(Filled(64, 16, 0xFFFFFFFFu), 0);  // unfiltered: pages of their own
    ASSERT_TRUE(big);
    ASSERT_TRUE(strip);

    std::map<int, std::vector<Rect>> pages;
    for (const auto& image : images) {
        ASSERT_TRUE(image);
        // Frame coordinates are fractions of the page size. Multiplying by kPageSize and rounding
        // turns them back into pixels.
        const auto& f = image->frames.at(0);
        ASSERT_GE(f.page, 0);
        const float size = draw2d::kPageSize;
        // The frame's own pixels, then with its border.
        const Rect r{int(std::lround(f.u0 * size)), int(std::lround(f.v0 * size)),
                     int(std::lround((f.u1 - f.u0) * size)), int(std::lround((f.v1 - f.v0) * size))};
        EXPECT_EQ(r.w, image->width);
        EXPECT_EQ(r.h, image->height);
        // The one-pixel border around the frame must also stay on the page and clear of its
        // neighbours. That is why the bordered rectangle, not the bare frame, is checked.
        const Rect bordered{r.x - 1, r.y - 1, r.w + 2, r.h + 2};
        EXPECT_GE(bordered.x, 0);
        EXPECT_GE(bordered.y, 0);
        EXPECT_LE(bordered.x + bordered.w, draw2d::kPageSize);
        EXPECT_LE(bordered.y + bordered.h, draw2d::kPageSize);
        pages[f.page].push_back(bordered);
    }
    EXPECT_GE(pages.size(), 2u) << "200 pictures of up to 300x300 need more than one page";
    for (const auto& [page, rects] : pages)
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) ASSERT_FALSE(Overlap(rects[i], rects[j]));
    // Neither the oversized frame nor the unfiltered strip may land on a page shared with the 200
    // ordinary frames, nor on each other's page.
    EXPECT_EQ(pages.count(big->frames[0].page), 0u);
    EXPECT_EQ(pages.count(strip->frames[0].page), 0u);
    EXPECT_NE(big->frames[0].page, strip->frames[0].page);
}

TEST(BgraTest, RedAndBlueTradePlaces) {
    const uint8_t rgba[] = {1, 2, 3, 4, 250, 251, 252, 253};
    uint8_t bgra[8] = {};
    // The arguments are the source bytes, the pixel count and the destination. Per 4-byte pixel,
    // bytes 0 and 2 swap while bytes 1 and 3 stay.
    draw2d::CopyAsBgra(rgba, 2, bgra);
    const uint8_t expected[] = {3, 2, 1, 4, 252, 251, 250, 253};
    EXPECT_TRUE(std::equal(bgra, bgra + 8, expected));
}

// Opaque frames go to pages of their own, so a quad's page tells whether
// it may be drawn without blending.
TEST(AtlasTest, OpaqueAndTranslucentFramesKeepApart) {
    auto nearlyOpaque = Filled(8, 8, 0xFF102030u);
    // A single alpha of 0xFE is enough to make the whole picture count as translucent.
    nearlyOpaque->WritePixel(7, 7, 0xFE102030u);
    auto blackSpot = Filled(8, 8, 0xFF102030u, false);
    blackSpot->WritePixel(0, 0, 0xFF000000u);  // masked: transparent
    // The black picture is loaded with FILTEREDIMAGE alone, so it is not masked, as MaskTest
    // shows, and stays opaque.
    const TImagePtr opaque[] = {LoadImage(Filled(8, 8, 0xFF102030u)), LoadImage(Filled(16, 4, 0xFFFFFFFFu)),
                                LoadImage(Filled(8, 8, 0xFF000000u, false), FILTEREDIMAGE)};
    const TImagePtr translucent[] = {LoadImage(nearlyOpaque), LoadImage(blackSpot),
                                     LoadImage(Filled(8, 8, 0x00000000u))};
    // IsOpaque is checked on the loaded pixmap, so masking has already been applied.
    EXPECT_TRUE(draw2d::IsOpaque(*opaque[0]->pixmaps[0]));
    for (const auto& image : translucent) EXPECT_FALSE(draw2d::IsOpaque(*image->pixmaps[0]));
    for (const auto& a : opaque)
        for (const auto& b : translucent) EXPECT_NE(a->frames[0].page, b->frames[0].page);
}

struct FillCase {
    // The blend mode handed to BlendFill and OpaqueFill.
    int blend;
    // The alpha handed to OpaqueFill.
    uint8_t alpha;
    // anyTexels is the expected result of BlendFill(blend). opaqueTexels is the expected result of
    // OpaqueFill(blend, alpha).
    draw2d::Fill anyTexels, opaqueTexels;
};

class FillTest : public ::testing::TestWithParam<FillCase> {};

// Blending and masking over opaque texels give the same pixels as
// overwriting exactly where these cases say so.
TEST_P(FillTest, OpaqueTexelsOverwriteOnlyWhereTheResultIsTheSame) {
    const FillCase& c = GetParam();
    EXPECT_EQ(draw2d::BlendFill(c.blend), c.anyTexels);
    EXPECT_EQ(draw2d::OpaqueFill(c.blend, c.alpha), c.opaqueTexels);
}

using draw2d::Fill;
// Alpha blending only overwrites at alpha 255, and solid overwrites at any alpha. Light and shade
// never overwrite, because their result depends on the pixels beneath.
INSTANTIATE_TEST_SUITE_P(
    Modes, FillTest,
    ::testing::Values(FillCase{ALPHABLEND, 255, Fill::kAlpha, Fill::kOverwrite},
                      FillCase{ALPHABLEND, 254, Fill::kAlpha, Fill::kAlpha},
                      FillCase{MASKBLEND, 255, Fill::kMask, Fill::kOverwrite},
                      FillCase{MASKBLEND, 128, Fill::kMask, Fill::kOverwrite},  // 128/255 passes "above 0.5"
                      FillCase{MASKBLEND, 127, Fill::kMask, Fill::kMask},       // 127/255 does not
                      FillCase{SOLIDBLEND, 10, Fill::kOverwrite, Fill::kOverwrite},
                      FillCase{LIGHTBLEND, 255, Fill::kLight, Fill::kLight},
                      FillCase{SHADEBLEND, 255, Fill::kShade, Fill::kShade}));

struct CoverageCase {
    const char* name;
    std::vector<Rect> rects;  // x, y, width, height
    bool full;
};

// Makes the test output print the case's name instead of its raw bytes.
void PrintTo(const CoverageCase& c, std::ostream* out) { *out << c.name; }

// Tiles of a 64x48 screen, 16x16 each, leaving out the given one.
std::vector<Rect> Tiles(int skipX = -1, int skipY = -1, int shift = 0) {
    std::vector<Rect> tiles;
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 3; ++y)
            if (x != skipX || y != skipY) tiles.push_back({x * 16 + shift, y * 16 + shift, 16, 16});
    return tiles;
}

class CoverageTest : public ::testing::TestWithParam<CoverageCase> {};

TEST_P(CoverageTest, RectanglesCoverTheScreenOrNot) {
    const CoverageCase& c = GetParam();
    draw2d::ScreenCoverage coverage;
    coverage.Reset(64, 48);
    // Add takes the right and bottom edges, not the width and height, so they are computed here.
    for (const Rect& r : c.rects) coverage.Add(r.x, r.y, r.x + r.w, r.y + r.h);
    EXPECT_EQ(coverage.Full(), c.full);
}

// "GapBetweenHalves" leaves column 30 bare. "Crossed" leaves four 20x10 corners, which
// "CrossedAndCorners" fills. Rectangles of zero width or height add nothing, and parts beyond the
// screen are ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, CoverageTest,
    ::testing::Values(CoverageCase{"Tiles", Tiles(), true},
                      CoverageCase{"OneTileMissing", Tiles(2, 1), false},
                      CoverageCase{"ShiftedByAPixel", Tiles(-1, -1, 1), false},
                      CoverageCase{"OneRect", {{0, 0, 64, 48}}, true},
                      CoverageCase{"ReachingPastTheEdges", {{-10, -10, 100, 100}}, true},
                      CoverageCase{"OneColumnShort", {{0, 0, 63, 48}}, false},
                      CoverageCase{"OverlappingHalves", {{0, 0, 40, 48}, {30, 0, 34, 48}}, true},
                      CoverageCase{"GapBetweenHalves", {{0, 0, 30, 48}, {31, 0, 33, 48}}, false},
                      CoverageCase{"Crossed", {{0, 10, 64, 28}, {20, 0, 24, 48}}, false},
                      CoverageCase{"CrossedAndCorners",
                                   {{0, 10, 64, 28}, {20, 0, 24, 48}, {0, 0, 20, 10}, {44, 0, 20, 10},
                                    {0, 38, 20, 10}, {44, 38, 20, 10}},
                                   true},
                      CoverageCase{"Nothing", {}, false},
                      CoverageCase{"EmptyRects", {{10, 10, 0, 5}, {0, 0, 64, 0}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A grid finer than the test is willing to walk counts as not covered: the
// clear is then made, which is always right.
TEST(CoverageLimitTest, TooFineAGridGivesUp) {
    draw2d::ScreenCoverage coverage;
    coverage.Reset(1024, 768);
    // Together the 1024 columns and 768 rows cover every pixel, yet Full still returns false,
    // because the grid is finer than Full is willing to walk.
    for (int x = 0; x < 1024; ++x) coverage.Add(x, 0, x + 1, 768);
    for (int y = 0; y < 768; ++y) coverage.Add(0, y, 1024, y + 1);
    EXPECT_FALSE(coverage.Full());
    // A zero-sized screen has nothing left to cover.
    coverage.Reset(0, 0);
    EXPECT_TRUE(coverage.Full()) << "an empty screen is covered";
}

TEST(ImageTest, HandleFollowsAutoMidHandle) {
    // AutoMidHandle is a global setting that applies to images loaded afterwards. It is switched
    // back off so that later tests load with corner handles.
    AutoMidHandle(true);
    const auto centred = LoadImage(Filled(33, 17, 0xFFFFFFFFu));
    AutoMidHandle(false);
    const auto plain = LoadImage(Filled(33, 17, 0xFFFFFFFFu));
    ASSERT_TRUE(centred);
    ASSERT_TRUE(plain);
    // A mid handle is half of each side: 33 / 2 = 16.5 and 17 / 2 = 8.5.
    EXPECT_FLOAT_EQ(centred->handleX, 16.5f);
    EXPECT_FLOAT_EQ(centred->handleY, 8.5f);
    EXPECT_FLOAT_EQ(plain->handleX, 0);
    EXPECT_FLOAT_EQ(plain->handleY, 0);
    MidHandleImage(plain);
    EXPECT_FLOAT_EQ(plain->handleX, 16.5f);
    EXPECT_FLOAT_EQ(plain->handleY, 8.5f);
    EXPECT_EQ(ImageWidth(plain), 33);
    EXPECT_EQ(ImageHeight(plain), 17);
    // These are the flags of an image loaded without an explicit flags argument.
    EXPECT_EQ(plain->flags, MASKEDIMAGE | FILTEREDIMAGE);
}

TEST(ImageTest, AnimImageFromFileAndItsFailures) {
    auto strip = Filled(64, 32, 0xFF00FF00u);
    // The test writes the file to the working directory, where the calls below read it back.
    ASSERT_TRUE(SavePixmapPNG(*strip, "draw2d_unit_strip.png"));
    AutoMidHandle(true);
    // The 64x32 strip holds two whole 32x32 cells.
    const auto image = LoadAnimImage("draw2d_unit_strip.png", 32, 32, 0, 2);
    AutoMidHandle(false);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixmaps.size(), 2u);
    EXPECT_EQ(image->frames.size(), 2u);
    EXPECT_EQ(ImageWidth(image), 32);
    EXPECT_EQ(ImageHeight(image), 32);
    EXPECT_FLOAT_EQ(image->handleX, 16);  // the frame's centre, not the picture's

    EXPECT_FALSE(LoadAnimImage("draw2d_unit_strip.png", 32, 32, 0, 3)) << "fewer cells than asked";
    // Starting at cell 1 and asking for 2 would need a third cell, so the call fails. A count of 0
    // fails as well.
    EXPECT_FALSE(LoadAnimImage("draw2d_unit_strip.png", 32, 32, 1, 2));
    EXPECT_FALSE(LoadAnimImage("draw2d_unit_strip.png", 32, 32, 0, 0));
    EXPECT_FALSE(LoadAnimImage("draw2d_no_such_file.png", 32, 32, 0, 1));
    EXPECT_FALSE(LoadImage("draw2d_no_such_file.png"));
    EXPECT_FALSE(LoadImage(TPixmapPtr{}));
    // Passing null gives a width of 0 here and leaves MidHandleImage with nothing to do.
    EXPECT_EQ(ImageWidth(nullptr), 0);
    MidHandleImage(nullptr);
}

TEST(FontTest, BuiltInFontMeasuresBytes) {
    const auto builtin = GetImageFont();
    ASSERT_TRUE(builtin);
    // Every call returns the same built-in font.
    EXPECT_EQ(GetImageFont(), builtin);
    EXPECT_EQ(TextWidth(""), 0);
    // The nine bytes come to 72 pixels, 8 per byte.
    EXPECT_EQ(TextWidth("Gewonnen!"), 72);
    // The literal is split because a hex escape takes every following hex digit, and "e" is one.
    // The seven bytes come to 7 * 8 = 56 pixels.
    EXPECT_EQ(TextWidth("Bei\xdf" "en:"), 56);  // one byte, one glyph width
    EXPECT_EQ(TextHeight("Gewonnen!"), 16);
    SetImageFont(nullptr);
    EXPECT_EQ(GetImageFont(), builtin) << "null restores the built-in font";
    SetImageFont(builtin);
    EXPECT_EQ(GetImageFont(), builtin);
}

}  // namespace
