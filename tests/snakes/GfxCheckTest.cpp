// snakes_gfxcheck on a real OpenGL screen (needs an X display, e.g. Xvfb):
// its two frames are captured through the scripted mode and probed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "GfxCheckLayout.h"
#include "PictureLayout.h"
#include "tests/snakes/CaptureTest.h"

namespace {

class GfxCheck : public snakes_test::CaptureTest<GfxCheck> {
public:
    static snakes_test::CaptureRun Capture() {
        return {SNAKES_GFXCHECK, "at 0 capture arena.png\nat 1 capture atlases.png\nlimit 2\n",
                {"arena.png", "atlases.png"}};
    }

protected:
    static const fw::TPixmap& Arena() { return Shot(0); }
    static const fw::TPixmap& Atlases() { return Shot(1); }

    static bool IsBackground(const fw::TPixmap& shot, int x, int y, int tolerance = 3) {
        const uint8_t* p = shot.PixelPtr(x, y);
        for (int i = 0; i < 3; ++i)
            if (std::abs(p[i] - gfxcheck::kBackground[i]) > tolerance) return false;
        return true;
    }
    // Pixels in the rectangle that are not the background.
    static int Drawn(const fw::TPixmap& shot, int x0, int y0, int w, int h) {
        int n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) n += !IsBackground(shot, x, y, 24);
        return n;
    }
    static bool Same(const fw::TPixmap& shot, int x1, int y1, int x2, int y2) {
        const uint8_t* p = shot.PixelPtr(x1, y1);
        const uint8_t* q = shot.PixelPtr(x2, y2);
        return std::abs(p[0] - q[0]) <= 2 && std::abs(p[1] - q[1]) <= 2 && std::abs(p[2] - q[2]) <= 2;
    }
};

TEST_F(GfxCheck, ArenaFillsTheFieldWithBorderBlocksAroundTheFloor) {
    const fw::TPixmap& shot = Arena();
    // The field is window x 128 to 895, all 768 rows; the strips beside it
    // stay clear.
    for (int y : {0, 383, 767}) {
        EXPECT_TRUE(IsBackground(shot, 127, y)) << y;
        EXPECT_FALSE(IsBackground(shot, 128, y)) << y;
        EXPECT_FALSE(IsBackground(shot, 895, y)) << y;
        EXPECT_TRUE(IsBackground(shot, 896, y)) << y;
    }
    EXPECT_TRUE(IsBackground(shot, 64, 700));
    EXPECT_TRUE(IsBackground(shot, 960, 700));

    // The same spot of every tile of a kind looks the same; the two kinds differ.
    auto at = [](int column, int row) { return std::pair{128 + 16 * column + 5, 16 * row + 6}; };
    const auto [bx, by] = at(0, 0);
    for (auto [j, i] : {std::pair{47, 0}, {0, 47}, {47, 47}, {0, 5}, {5, 0}}) {
        const auto [x, y] = at(j, i);
        EXPECT_TRUE(Same(shot, bx, by, x, y)) << "border " << j << "," << i;
    }
    const auto [fx, fy] = at(1, 1);
    for (auto [j, i] : {std::pair{46, 46}, {20, 30}, {30, 5}}) {
        const auto [x, y] = at(j, i);
        EXPECT_TRUE(Same(shot, fx, fy, x, y)) << "floor " << j << "," << i;
    }
    EXPECT_FALSE(Same(shot, bx, by, fx, fy));
    // The floor is a mid grey; the block is lighter.
    const uint8_t* floor = shot.PixelPtr(fx, fy);
    EXPECT_GT(floor[0], 90);
    EXPECT_LT(floor[0], 190);
    EXPECT_GT(shot.PixelPtr(at(0, 0).first + 4, at(0, 0).second + 2)[0], floor[0]);
}

TEST_F(GfxCheck, FloorTilesAreOpaqueToTheirBottomAndRightEdges) {
    // The floor picture is grey and opaque, and so is everything its
    // filtered edges read: the picture is scaled from 80 to 128 texels and
    // sampled linearly, so a tile's last row (and column) takes 0.3 * 0.4375
    // = 13% from the atlas pixel just past the cell. Were that pixel clear,
    // the background (40, 48, 72) would show through there by 13%: blue
    // above red by about 4 levels, under every tile of the field.
    const fw::TPixmap& shot = Arena();
    for (auto [j, i] : {std::pair{1, 1}, {20, 30}, {46, 46}})
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const uint8_t* p = shot.PixelPtr(128 + 16 * j + x, 16 * i + y);
                EXPECT_NEAR(p[1], p[0], 1) << "tile " << j << "," << i << " pixel " << x << "," << y;
                EXPECT_NEAR(p[2], p[0], 1) << "tile " << j << "," << i << " pixel " << x << "," << y;
            }
}

TEST_F(GfxCheck, TextCountsEveryByteButDrawsOnlyTheFontsCodes) {
    // "Bei" takes 0..24, the sharp s leaves 24..32 empty, "en:" follows.
    const fw::TPixmap& shot = Arena();
    const int x = gfxcheck::kByteTextX, y = gfxcheck::kByteTextY;
    EXPECT_GT(Drawn(shot, x, y, 24, 16), 20);
    EXPECT_EQ(Drawn(shot, x + 24, y, 8, 16), 0);
    EXPECT_GT(Drawn(shot, x + 32, y, 24, 16), 20);
    EXPECT_EQ(Drawn(shot, x + 56, y, 16, 16), 0);
}

TEST_F(GfxCheck, TextAlignsOnItsPoint) {
    // Eight glyphs of 12: centred on x they cover x - 48 .. x + 48,
    // right-aligned they end at x.
    const fw::TPixmap& shot = Atlases();
    const int x = gfxcheck::kAlignX;
    for (auto [y, left, right] : {std::tuple{gfxcheck::kCentredY, x - 48, x + 48}, {gfxcheck::kRightY, x - 96, x}}) {
        SCOPED_TRACE(y);
        EXPECT_EQ(Drawn(shot, left - 12, y, 12, 16), 0);
        EXPECT_GT(Drawn(shot, left, y, 12, 16), 10);
        EXPECT_GT(Drawn(shot, right - 12, y, 12, 16), 10);
        EXPECT_EQ(Drawn(shot, right, y, 12, 16), 0);
    }
    // Centring counts the sharp s, which takes a glyph's width and draws
    // nothing: the eight bytes cover x - 48 .. x + 48, the gap x - 12 .. x.
    const int y = gfxcheck::kGapCentredY;
    EXPECT_EQ(Drawn(shot, x - 60, y, 12, 16), 0);
    EXPECT_GT(Drawn(shot, x - 48, y, 12, 16), 10);
    EXPECT_GT(Drawn(shot, x - 24, y, 12, 16), 10);
    EXPECT_EQ(Drawn(shot, x - 12, y, 12, 16), 0) << "the sharp s";
    EXPECT_GT(Drawn(shot, x, y, 12, 16), 10);
    EXPECT_GT(Drawn(shot, x + 36, y, 12, 16), 10);
    EXPECT_EQ(Drawn(shot, x + 48, y, 12, 16), 0);
}

TEST_F(GfxCheck, AtlasCellsHoldPicturesWhereTheGameDrawsAndAreClearElsewhere) {
    const fw::TPixmap& shot = Atlases();
    for (const layout::Picture& e : layout::Pictures()) {
        SCOPED_TRACE(e.name);
        const gfxcheck::Atlas* atlas = nullptr;
        for (const gfxcheck::Atlas& a : gfxcheck::kAtlases)
            if (std::string(a.name) == e.name) atlas = &a;
        ASSERT_NE(atlas, nullptr);
        const int s = atlas->scale;
        for (const layout::Cell& c : e.drawn) {
            const int area = c.w * c.h * s * s;
            EXPECT_GE(Drawn(shot, atlas->x + c.x * s, atlas->y + c.y * s, c.w * s, c.h * s) * 8, area)
                << "cell " << c.x << "," << c.y;
        }
        // Filtering may blend a neighbour's edge in: look a little inside.
        const int inset = 2 * s;
        for (const layout::Cell& c : e.empty)
            EXPECT_EQ(Drawn(shot, atlas->x + c.x * s + inset, atlas->y + c.y * s + inset, c.w * s - 2 * inset,
                            c.h * s - 2 * inset),
                      0)
                << "cell " << c.x << "," << c.y;
    }
}

}  // namespace
