// The 2D driver on a real screen: what lands in the back buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <tuple>

#include "framework/Draw2D.h"
#include "framework/Embedded.h"
#include "framework/Graphics.h"
#include "framework/sdl/Internal.h"
#include "tests/draw2d/Draw2DTestSupport.h"

using namespace fw;

namespace {

// The screen every test opens; the full-screen loops and the 32-pixel tile grids (10 columns, 8
// rows, the last row partly off) go by this size.
constexpr int kWidth = 320, kHeight = 240;

class ScreenTest : public ::testing::Test {
protected:
    // Each test gets a newly opened screen and the same drawing state, and TearDown closes the
    // screen again.
    void SetUp() override {
        Graphics(kWidth, kHeight);
        ResetState();
    }
    void TearDown() override { EndGraphics(); }

    // Sets white, opaque, MASKBLEND, a black clear and no mid handle, then clears, so any lit
    // pixel comes from the test's own drawing.
    static void ResetState() {
        AutoMidHandle(false);
        SetColor(255, 255, 255);
        SetAlpha(1);
        SetBlend(MASKBLEND);
        SetClsColor(0, 0, 0);
        Cls();
    }
    // The frame as drawn so far (read before the swap).
    static TPixmapPtr Capture() {
        // Draws can still wait in a batch, so flushing first makes the read-back include them.
        internal::Draw2DFlush();
        return internal::ReadBackBuffer();
    }
    // Pixels of the box (inclusive bounds) that are not black.
    static int Lit(const TPixmap& frame, int x0, int y0, int x1, int y1) {
        int lit = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const uint8_t* p = frame.PixelPtr(x, y);
                // A pixel counts when any of its first three bytes is non-zero; a box such as
                // 96..103 by 47..52 holds 8 * 6 = 48 pixels.
                lit += (p[0] | p[1] | p[2]) != 0;
            }
        return lit;
    }
};

TEST_F(ScreenTest, ImageDrawnAtItsHandle) {
    AutoMidHandle(true);
    const auto centred = LoadImage(Filled(8, 6, 0xFFFF0000u));
    AutoMidHandle(false);
    const auto plain = LoadImage(Filled(8, 6, 0xFF00FF00u));
    // With the mid handle, the 8x6 image centres on (100, 50) and covers x 96..103, y 47..52; the
    // plain one starts at (200, 50).
    DrawImage(centred, 100, 50);
    DrawImage(plain, 200, 50);
    const auto frame = Capture();
    ASSERT_TRUE(frame);
    EXPECT_EQ(Lit(*frame, 96, 47, 103, 52), 48);
    EXPECT_EQ(Lit(*frame, 200, 50, 207, 55), 48);
    EXPECT_EQ(Lit(*frame, 0, 0, kWidth - 1, kHeight - 1), 96) << "nothing else";
    EXPECT_TRUE(PixelIs(*frame, 96, 47, 255, 0, 0));
    EXPECT_TRUE(PixelIs(*frame, 103, 52, 255, 0, 0));
    EXPECT_TRUE(PixelIs(*frame, 207, 55, 0, 255, 0));
}

TEST_F(ScreenTest, FramesOfAStrip) {
    // Cells 0..3 of a 2x2 grid: white, red, green, blue; the image starts at cell 1.
    auto picture = TPixmap::Create(16, 16);
    const uint32_t colours[] = {0xFFFFFFFFu, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) picture->WritePixel(x, y, colours[y / 8 * 2 + x / 8]);
    ASSERT_TRUE(SavePixmapPNG(*picture, "draw2d_screen_strip.png"));
    // Three 8x8 frames from cell 1 on: frame 0 is red, 1 green and 2 blue; the white cell 0 is no
    // frame.
    const auto image = LoadAnimImage("draw2d_screen_strip.png", 8, 8, 1, 3);
    ASSERT_TRUE(image);
    // Frame f goes to x = 40 + 20 * f, so red is sought at 44, green at 64 and blue at 84; frames
    // -1 and 3 draw nothing.
    for (int frame = -1; frame <= 3; ++frame) DrawImage(image, 20.0f + 20 * (frame + 1), 30, frame);
    const auto frame = Capture();
    EXPECT_EQ(Lit(*frame, 20, 30, 27, 37), 0) << "frame -1";
    EXPECT_TRUE(PixelIs(*frame, 44, 34, 255, 0, 0));
    EXPECT_TRUE(PixelIs(*frame, 64, 34, 0, 255, 0));
    EXPECT_TRUE(PixelIs(*frame, 84, 34, 0, 0, 255));
    EXPECT_EQ(Lit(*frame, 100, 30, 107, 37), 0) << "frame 3 is past the end";
    EXPECT_EQ(Lit(*frame, 0, 0, kWidth - 1, kHeight - 1), 3 * 64);
}

struct BlendCase {
    const char* name;
    int blend;
    uint32_t image;  // ARGB
    int colour[3];
    float alpha;
    int cls[3];
    int expected[3];
};

void PrintTo(const BlendCase& c, std::ostream* out) { *out << c.name; }

// Each case over a cleared screen, and over opaque tiles of the clear colour
// that fill the screen: then the clear is left out and the tiles go to the
// rasteriser on their own, before the image is drawn.
class BlendTest : public ScreenTest, public ::testing::WithParamInterface<std::tuple<BlendCase, bool>> {};

TEST_P(BlendTest, ColourAlphaAndBlend) {
    const auto& [c, overTiles] = GetParam();
    if (overTiles) {
        // The clear colour packed as an opaque ARGB texel; {0, 0, 200} gives 0xFF0000C8.
        const auto tile = LoadImage(Filled(32, 32, 0xFF000000u | c.cls[0] << 16 | c.cls[1] << 8 | c.cls[2]));
        for (int x = 0; x < kWidth; x += 32)
            for (int y = 0; y < kHeight; y += 32) DrawImage(tile, static_cast<float>(x), static_cast<float>(y));
    } else {
        SetClsColor(c.cls[0], c.cls[1], c.cls[2]);
        Cls();
    }
    SetBlend(c.blend);
    SetColor(c.colour[0], c.colour[1], c.colour[2]);
    SetAlpha(c.alpha);
    DrawImage(LoadImage(Filled(10, 10, c.image)), 50, 50);
    const auto frame = Capture();
    // (55, 55) lies inside the 10x10 image at 50..59, and (45, 55) lies left of it and must keep
    // the background.
    EXPECT_TRUE(PixelIs(*frame, 55, 55, c.expected[0], c.expected[1], c.expected[2]));
    EXPECT_TRUE(PixelIs(*frame, 45, 55, c.cls[0], c.cls[1], c.cls[2]));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, BlendTest,
    ::testing::Combine(
        ::testing::Values(
            BlendCase{"Tint", MASKBLEND, 0xFFFFFFFFu, {255, 128, 0}, 1, {0, 0, 0}, {255, 128, 0}},
            BlendCase{"TintTimesPicture", SOLIDBLEND, 0xFF80FF40u, {255, 128, 255}, 1, {0, 0, 0}, {128, 128, 64}},
            BlendCase{"HalfAlpha", ALPHABLEND, 0xFFFFFFFFu, {255, 255, 255}, 0.5f, {0, 0, 200}, {128, 128, 228}},
            BlendCase{"MaskDropsLowAlpha", MASKBLEND, 0xFFFFFFFFu, {255, 255, 255}, 0.4f, {0, 0, 200}, {0, 0, 200}},
            BlendCase{"MaskKeepsAlphaAboveHalf", MASKBLEND, 0xFF40C080u, {255, 255, 255}, 0.6f, {0, 0, 200},
                      {64, 192, 128}},
            BlendCase{"SolidIgnoresAlpha", SOLIDBLEND, 0xFFFFFFFFu, {255, 255, 255}, 0.5f, {0, 0, 200},
                      {255, 255, 255}},
            BlendCase{"OpaqueAlphaBlend", ALPHABLEND, 0xFF40C080u, {255, 255, 255}, 1, {0, 0, 200}, {64, 192, 128}},
            BlendCase{"OpaqueTintedAlphaBlend", ALPHABLEND, 0xFFFFFFFFu, {255, 128, 0}, 1, {0, 0, 200}, {255, 128, 0}},
            BlendCase{"TranslucentTexels", ALPHABLEND, 0x80FFFFFFu, {255, 255, 255}, 1, {0, 0, 200}, {128, 128, 228}},
            BlendCase{"TranslucentTexelsTinted", ALPHABLEND, 0x80FFFFFFu, {255, 0, 0}, 1, {0, 0, 200}, {128, 0, 100}},
            BlendCase{"LightAdds", LIGHTBLEND, 0xFF640000u, {255, 255, 255}, 1, {50, 50, 200}, {150, 50, 200}},
            BlendCase{"ShadeMultiplies", SHADEBLEND, 0xFF80FF00u, {255, 255, 255}, 1, {200, 100, 200},
                      {100, 100, 0}}),
        ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_OverTiles" : "");
    });

// An opaque frame drawn without blending gives the pixels of the same
// frame drawn with blending: the second copy has one texel of alpha 254,
// which puts it on a translucent page and into a blending batch.
struct OverwriteCase {
    const char* name;
    int blend;
    int colour[3];
    float alpha;
    float offset;  // added to the whole-pixel positions
};

void PrintTo(const OverwriteCase& c, std::ostream* out) { *out << c.name; }

class OverwriteTest : public ScreenTest, public ::testing::WithParamInterface<OverwriteCase> {};

TEST_P(OverwriteTest, SamePixelsAsBlending) {
    const OverwriteCase& c = GetParam();
    // An opaque gradient with red x * 10, green y * 15 and blue ((x + y) % 3) * 120, so
    // neighbouring texels differ.
    auto picture = TPixmap::Create(24, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x)
            picture->WritePixel(x, y, 0xFF000000u | (x * 10) << 16 | (y * 15) << 8 | ((x + y) % 3) * 120);
    auto marked = std::make_shared<TPixmap>(*picture);
    // Lowering one alpha byte from 0xFF to 0xFE is the only difference between the two pictures.
    marked->WritePixel(20, 3, picture->ReadPixel(20, 3) & 0xFEFFFFFFu);
    const auto opaque = LoadImage(picture), blended = LoadImage(marked);
    // The comparison means something only if the marked copy went to another page than the opaque
    // one.
    ASSERT_NE(opaque->frames[0].page, blended->frames[0].page);
    // A background to blend over: stripes of two greys.
    SetClsColor(90, 90, 90);
    Cls();
    SetColor(30, 30, 30);
    // Draws two-pixel rows of (30, 30, 30) every four rows over the grey 90, under the reset
    // MASKBLEND, before the case's blend is set.
    for (int y = 0; y < kHeight; y += 4) DrawRect(0, static_cast<float>(y), kWidth, 2);
    SetBlend(c.blend);
    SetColor(c.colour[0], c.colour[1], c.colour[2]);
    SetAlpha(c.alpha);
    DrawImage(opaque, 40 + c.offset, 40 + c.offset);
    // The second copy sits 100 pixels right of the first, so pixel (x, y) of the first is compared
    // with (x + 100, y).
    DrawImage(blended, 140 + c.offset, 40 + c.offset);
    const auto frame = Capture();
    int compared = 0;
    // A 32x24 box around the 24x16 picture at 40..63 by 40..55, with four pixels of margin on each
    // side for the quarter- and half-pixel offsets.
    for (int y = 36; y < 60; ++y)
        for (int x = 36; x < 68; ++x) {
            // Texel (20, 3) lands at (60, 43); it and its eight neighbours are skipped, hence 24 *
            // 32 - 9 compared pixels.
            if (std::abs(x - 60) <= 1 && std::abs(y - 43) <= 1) continue;  // the marked texel and its filter
            const uint8_t* p = frame->PixelPtr(x + 100, y);
            ASSERT_TRUE(PixelIs(*frame, x, y, p[0], p[1], p[2], 0)) << "copy at " << x + 100 << "," << y;
            ++compared;
        }
    EXPECT_EQ(compared, 24 * 32 - 9);
    // (50, 50) lies inside the picture, so a frame showing only the background on both copies
    // cannot pass.
    EXPECT_FALSE(PixelIs(*frame, 50, 50, 90, 90, 90)) << "the picture was drawn";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OverwriteTest,
    ::testing::Values(OverwriteCase{"AlphaBlend", ALPHABLEND, {255, 255, 255}, 1, 0},
                      OverwriteCase{"AlphaBlendTinted", ALPHABLEND, {200, 100, 255}, 1, 0},
                      OverwriteCase{"AlphaBlendBetweenPixels", ALPHABLEND, {255, 255, 255}, 1, 0.25f},
                      OverwriteCase{"Mask", MASKBLEND, {255, 255, 255}, 1, 0},
                      OverwriteCase{"MaskAlphaAboveHalf", MASKBLEND, {255, 255, 255}, 0.6f, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// Cls waits for the next batch and is left out when that batch overwrites
// every pixel; whatever the batch is, the frame shows what clearing first
// would have shown, in the colour the clear had when Cls was called.
struct ClearCase {
    const char* name;
    int shift;       // of the tile grid, in pixels
    bool hole;       // one tile left out
    int blend;
    float alpha;
    uint32_t tile;   // ARGB
    int covered[3];  // the colour where a tile is
};

void PrintTo(const ClearCase& c, std::ostream* out) { *out << c.name; }

class ClearTest : public ScreenTest, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(ClearTest, FrameShowsTheClearWhereNothingCoversIt) {
    const ClearCase& c = GetParam();
    const auto tile = LoadImage(Filled(32, 32, c.tile));
    SetClsColor(200, 0, 200);
    Cls();
    SetClsColor(0, 255, 0);  // too late for this frame
    SetBlend(c.blend);
    SetAlpha(c.alpha);
    // With a hole, the tile at column 3, row 2 is skipped; at shift 0 it would cover x 96..127 and
    // y 64..95.
    auto holeAt = [&](int column, int row) { return c.hole && column == 3 && row == 2; };
    // 10 x 8 tiles of 32 pixels cover the 320x240 screen at shift 0; shifted by a pixel, a
    // one-pixel strip along the top and left stays uncovered.
    for (int column = 0; column < 10; ++column)
        for (int row = 0; row < 8; ++row)
            if (!holeAt(column, row))
                DrawImage(tile, static_cast<float>(column * 32 + c.shift), static_cast<float>(row * 32 + c.shift));
    const auto frame = Capture();
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Division truncates toward zero, so x = 0 at shift 1 also gives column 0; the x >=
            // c.shift test marks that strip as uncovered.
            const int column = (x - c.shift) / 32, row = (y - c.shift) / 32;
            const bool covered = x >= c.shift && y >= c.shift && !holeAt(column, row);
            const int* e = covered ? c.covered : nullptr;
            const bool ok = e ? PixelIs(*frame, x, y, e[0], e[1], e[2]) : PixelIs(*frame, x, y, 200, 0, 200);
            // Every wrong pixel is counted, but only the first three are reported.
            if (!ok && ++wrong <= 3) ADD_FAILURE() << PixelIs(*frame, x, y, -1, -1, -1).message();
        }
    EXPECT_EQ(wrong, 0);
}

// HalfAlpha: the tile (32, 64, 96) at 0.5 over (200, 0, 200) gives 116, 32, 148. SOLIDBLEND
// ignores the texels' 0x80 alpha and shows the tile colour. At alpha 0.4, MASKBLEND draws nothing,
// so the clear shows everywhere.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClearTest,
    ::testing::Values(ClearCase{"Covered", 0, false, ALPHABLEND, 1, 0xFF204060u, {32, 64, 96}},
                      ClearCase{"OneTileMissing", 0, true, ALPHABLEND, 1, 0xFF204060u, {32, 64, 96}},
                      ClearCase{"ShiftedByAPixel", 1, false, MASKBLEND, 1, 0xFF204060u, {32, 64, 96}},
                      ClearCase{"HalfAlpha", 0, false, ALPHABLEND, 0.5f, 0xFF204060u, {116, 32, 148}},
                      ClearCase{"TranslucentTiles", 0, false, ALPHABLEND, 1, 0x80204060u, {116, 32, 148}},
                      ClearCase{"SolidTranslucentTiles", 0, false, SOLIDBLEND, 1, 0x80204060u, {32, 64, 96}},
                      ClearCase{"MaskedAway", 0, false, MASKBLEND, 0.4f, 0xFF204060u, {200, 0, 200}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenTest, MaskedBlackPixelIsTransparent) {
    auto picture = Filled(4, 4, 0xFFFFFFFFu, false);
    picture->WritePixel(1, 1, 0xFF000000u);
    // With the default flags, the black texel at (1, 1) is transparent and (11, 11) shows the
    // green clear; with FILTEREDIMAGE alone it is drawn black at (21, 11).
    const auto masked = LoadImage(picture);
    const auto unmasked = LoadImage(picture, FILTEREDIMAGE);
    SetClsColor(0, 200, 0);
    for (const int blend : {MASKBLEND, ALPHABLEND}) {
        Cls();
        SetBlend(blend);
        DrawImage(masked, 10, 10);
        DrawImage(unmasked, 20, 10);
        const auto frame = Capture();
        EXPECT_TRUE(PixelIs(*frame, 11, 11, 0, 200, 0)) << "blend " << blend;
        EXPECT_TRUE(PixelIs(*frame, 12, 11, 255, 255, 255)) << "blend " << blend;
        EXPECT_TRUE(PixelIs(*frame, 21, 11, 0, 0, 0)) << "blend " << blend;
    }
}

// A frame drawn half a pixel off samples its border, never its neighbour.
TEST_F(ScreenTest, FilteredFramesDoNotBleedIntoEachOther) {
    auto picture = TPixmap::Create(16, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) picture->WritePixel(x, y, x < 8 ? 0xFFFF0000u : 0xFF0000FFu);
    ASSERT_TRUE(SavePixmapPNG(*picture, "draw2d_bleed_strip.png"));
    const auto image = LoadAnimImage("draw2d_bleed_strip.png", 8, 8, 0, 2);
    ASSERT_TRUE(image);
    // Both frames are drawn half a pixel off, so filtering reaches their edges.
    DrawImage(image, 40.5f, 40.5f, 0);
    DrawImage(image, 60.5f, 40.5f, 1);
    const auto frame = Capture();
    // Wherever the edges fall, every pixel drawn has the frame's own colour.
    for (const auto& [left, red, blue] : {std::tuple{40, 255, 0}, {60, 0, 255}}) {
        int drawn = 0;
        for (int y = 36; y < 52; ++y)
            for (int x = left - 4; x < left + 12; ++x) {
                // Unlit pixels are skipped; every lit one must be the frame's own red or blue, and
                // exactly 64, one 8x8 frame, are lit.
                if (Lit(*frame, x, y, x, y) == 0) continue;
                ++drawn;
                EXPECT_TRUE(PixelIs(*frame, x, y, red, 0, blue, 0));
            }
        EXPECT_EQ(drawn, 64);
    }
}

TEST_F(ScreenTest, RectOvalAndLineCoverage) {
    DrawRect(10, 20, 30, 40);
    DrawOval(100, 100, 60, 40);
    DrawLine(200, 10, 250, 10);
    DrawLine(300, 20, 300, 30);
    const auto frame = Capture();
    // DrawRect(10, 20, 30, 40) covers x 10..39 and y 20..59, 1200 pixels; the larger box adds
    // none, as the oval starts at 100.
    EXPECT_EQ(Lit(*frame, 10, 20, 39, 59), 30 * 40);
    EXPECT_EQ(Lit(*frame, 0, 0, 60, 99), 30 * 40) << "the rect covers nothing more";

    // The ellipse: centre (130, 120), radii 30 and 20.
    const int oval = Lit(*frame, 95, 95, 165, 145);
    // The box 100..159 by 100..139 gives centre (130, 120) and radii 30 and 20; the lit count must
    // come within 30 of pi * 30 * 20, about 1885.
    EXPECT_NEAR(oval, 3.14159 * 30 * 20, 30);
    for (const auto& [x, y] : {std::pair{130, 120}, {102, 120}, {157, 120}, {130, 102}, {130, 137}})
        EXPECT_TRUE(PixelIs(*frame, x, y, 255, 255, 255)) << x << "," << y;
    // The box corners and (108, 104) lie outside the ellipse: (22 / 30)^2 + (16 / 20)^2 is about
    // 1.18, more than 1.
    for (const auto& [x, y] : {std::pair{100, 100}, {159, 100}, {100, 139}, {159, 139}, {108, 104}})
        EXPECT_TRUE(PixelIs(*frame, x, y, 0, 0, 0)) << x << "," << y;

    // A line includes both its ends: 200..250 is 51 pixels, and 20..30 is 11.
    EXPECT_EQ(Lit(*frame, 200, 10, 250, 10), 51) << "both end points";
    EXPECT_EQ(Lit(*frame, 190, 9, 260, 9) + Lit(*frame, 190, 11, 260, 11), 0);
    EXPECT_EQ(Lit(*frame, 300, 20, 300, 30), 11);
    EXPECT_EQ(Lit(*frame, 299, 15, 299, 35) + Lit(*frame, 301, 15, 301, 35), 0);
}

TEST_F(ScreenTest, TextPixelsComeFromTheBuiltInFont) {
    SetClsColor(0, 0, 80);
    Cls();
    SetColor(255, 255, 0);
    // "\xdf" is outside 32..127: a gap of one glyph. The position snaps to whole pixels.
    DrawText("A\xdf" "B", 10.4f, 30.3f);
    const auto frame = Capture();
    const unsigned char* font = BuiltinFont8x16();
    ASSERT_TRUE(font);
    const int codes[] = {'A', -1, 'B'};
    for (int k = 0; k < 3; ++k)
        for (int row = 0; row < 16; ++row)
            for (int bit = 0; bit < 8; ++bit) {
                // The font holds 16 rows of 96 bytes, one byte per glyph from code 32 on. Bit b of
                // a row byte is the pixel b places right of the glyph's edge, so glyph k starts at
                // x 10 + 8k and row r is at y 30 + r; code -1 expects only background.
                const bool set = codes[k] >= 0 && (font[row * 96 + codes[k] - 32] >> bit & 1);
                ASSERT_TRUE(PixelIs(*frame, 10 + 8 * k + bit, 30 + row, set ? 255 : 0, set ? 255 : 0, set ? 0 : 80, 0))
                    << "glyph " << k << " row " << row << " bit " << bit;
            }
    // Just left of the first glyph (x 9) and just right of the third (x 34), the background shows.
    EXPECT_TRUE(PixelIs(*frame, 9, 35, 0, 0, 80, 0));
    EXPECT_TRUE(PixelIs(*frame, 34, 35, 0, 0, 80, 0));
}

// Images loaded before any screen draw on it, and keep drawing after the
// screen was closed and opened again; drawing without a screen does nothing.
TEST_F(ScreenTest, ImagesSurviveAReopenedScreen) {
    // Closes the screen SetUp opened, so the image below is loaded with no screen.
    EndGraphics();
    const auto image = LoadImage(Filled(6, 6, 0xFF00FFFFu));
    for (int pass = 0; pass < 2; ++pass) {
        // Without a screen these draws and the clear must leave nothing; the reopened frame holds
        // only the 36 pixels of the 6x6 image at 100.
        DrawImage(image, 5, 5);
        DrawRect(0, 0, kWidth, kHeight);
        Cls();
        Graphics(kWidth, kHeight);
        Cls();
        DrawImage(image, 100, 100);
        const auto frame = Capture();
        EXPECT_TRUE(PixelIs(*frame, 103, 103, 0, 255, 255)) << "pass " << pass;
        EXPECT_EQ(Lit(*frame, 0, 0, kWidth - 1, kHeight - 1), 36) << "pass " << pass;
        Flip(0);
        EndGraphics();
    }
    Graphics(kWidth, kHeight);
}

// A frame of a 256x256 map of two tiles, most of it off the screen, in one
// batch with text and shapes; the capture is kept for looking at.
TEST_F(ScreenTest, ManyDrawsInOneFrame) {
    AutoMidHandle(true);
    auto checker = Filled(32, 32, 0xFF206020u);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if ((x / 8 + y / 8) % 2) checker->WritePixel(x, y, 0xFF40A040u);
    // Both tiles are loaded while the mid handle is on, so each one drawn at x * 32 + 16 covers
    // cell x exactly.
    const TImagePtr tiles[] = {LoadImage(Filled(32, 32, 0xFF303040u)), LoadImage(checker)};
    AutoMidHandle(false);
    SetClsColor(255, 0, 255);
    Cls();
    // 65,536 tile draws, nearly all off the 320x240 screen; tiles[1], the checker, goes where (x *
    // 7 + y * 3) % 5 == 0, as at cell (0, 0).
    for (int x = 0; x < 256; ++x)
        for (int y = 0; y < 256; ++y) DrawImage(tiles[(x * 7 + y * 3) % 5 == 0], x * 32.0f + 16, y * 32.0f + 16);
    SetBlend(ALPHABLEND);
    SetColor(255, 220, 0);
    DrawText("Gewonnen!", kWidth / 2, kHeight / 2);
    SetColor(150, 255, 100);
    DrawOval(40 - 10, 200 - 10, 20, 20);
    SetAlpha(0.5f);
    SetColor(255, 0, 0);
    DrawRect(32, 96, 32, 32);
    const auto frame = Capture();
    ASSERT_TRUE(SavePixmapPNG(*frame, "draw2d_capture.png"));
    int magenta = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) magenta += PixelIs(*frame, x, y, 255, 0, 255, 0) ? 1 : 0;
    EXPECT_EQ(magenta, 0) << "the tiles cover the screen";
    EXPECT_TRUE(PixelIs(*frame, 1 * 32 + 5, 2 * 32 + 5, 0x30, 0x30, 0x40));  // (7 + 6) % 5 != 0
    EXPECT_TRUE(PixelIs(*frame, 0 * 32 + 4, 0 * 32 + 4, 0x20, 0x60, 0x20));  // cell (0, 0): the checker
    // Red at alpha 0.5 over (0x30, 0x30, 0x40): 127.5 + 24 rounds to 152, then 0 + 24 and 0 + 32.
    EXPECT_TRUE(PixelIs(*frame, 40, 100, 152, 24, 32));                      // half red over the dark tile
}

}  // namespace
