// snakes_fxcheck on a real OpenGL screen (needs an X display, e.g. Xvfb):
// particles and a projectile drawn from their atlases, captured through the
// scripted mode and probed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "FxCheckLayout.h"
#include "tests/snakes/CaptureTest.h"

namespace {

using Pixel = std::function<bool(int r, int g, int b)>;

class FxCheck : public snakes_test::CaptureTest<FxCheck> {
public:
    static snakes_test::CaptureRun Capture() {
        return {SNAKES_FXCHECK, "seed 7\nat 0 capture first.png\nat 1 capture second.png\nlimit 2\n",
                {"first.png", "second.png"}};
    }

protected:
    // Pixels within half-side `half` of the field point that match.
    static int Count(int frame, fxcheck::Point at, int half, const Pixel& match) {
        const fw::TPixmap& shot = Shot(frame);
        const int cx = static_cast<int>(at.x) + fxcheck::kFieldLeft, cy = static_cast<int>(at.y);
        int n = 0;
        for (int y = cy - half; y < cy + half; ++y)
            for (int x = cx - half; x < cx + half; ++x) {
                const uint8_t* p = shot.PixelPtr(x, y);
                n += match(p[0], p[1], p[2]);
            }
        return n;
    }
    static bool NotBackground(int r, int g, int b) {
        return std::abs(r - fxcheck::kBackground[0]) + std::abs(g - fxcheck::kBackground[1]) +
                   std::abs(b - fxcheck::kBackground[2]) > 12;
    }
};

TEST_F(FxCheck, TextIsARedRIPCentredOnItsPoint) {
    // Five glyphs of 12 by 18 from x - 30 to x + 30, from y down.
    const auto red = [](int r, int g, int b) { return r > 100 && g < 30 && b < 30; };
    for (int frame : {0, 1}) {
        SCOPED_TRACE(frame);
        EXPECT_GT(Count(frame, {fxcheck::kText.x - 15, fxcheck::kText.y + 9}, 15, red), 40);
        EXPECT_GT(Count(frame, {fxcheck::kText.x + 15, fxcheck::kText.y + 9}, 15, red), 20);
        EXPECT_EQ(Count(frame, {fxcheck::kText.x - 45, fxcheck::kText.y + 9}, 15, NotBackground), 0);
        EXPECT_EQ(Count(frame, {fxcheck::kText.x + 45, fxcheck::kText.y + 9}, 15, NotBackground), 0);
        EXPECT_EQ(Count(frame, {fxcheck::kText.x, fxcheck::kText.y - 10}, 10, NotBackground), 0);
    }
}

// Listed after the text, they still draw from the particle atlas: a font
// texture would give only white.
TEST_F(FxCheck, MeatAndRingsAfterTheTextShowTheirAtlasPictures) {
    const auto meat = [](int r, int g, int b) { return r > 110 && r > g + 60 && r > b + 60; };
    const auto yellow = [](int r, int g, int b) { return r > 200 && g > 170 && b < 190; };
    const auto trail = [](int r, int g, int b) { return b > r + 60 && g > r + 40; };
    for (int frame : {0, 1}) {
        SCOPED_TRACE(frame);
        // Five chunks of about 3.5 pixels radius, overlapping at first.
        EXPECT_GT(Count(frame, fxcheck::kMeat, 30, meat), 30);
        EXPECT_GT(Count(frame, fxcheck::kRing, 30, yellow), 30);
        // The trail takes its colour; the colour's fourth entry (0) plays no part.
        EXPECT_GT(Count(frame, fxcheck::kTrail, 30, trail), 20);
        EXPECT_EQ(Count(frame, fxcheck::kTrail, 30, yellow), 0);
    }
    const auto blood = [](int r, int g, int b) { return r > 90 && g < 40 && b < 40; };
    EXPECT_GT(Count(0, fxcheck::kBlood, 16, blood), 60);
}

TEST_F(FxCheck, AParticleAtItsEndTimeIsDrawnInvisiblyAndGoneTheFrameAfter) {
    EXPECT_EQ(Count(0, fxcheck::kSpent, 40, NotBackground), 0);
    EXPECT_EQ(Count(1, fxcheck::kSpent, 40, NotBackground), 0);
    // 1 text, 5 chunks, 15 + 15 ring particles, 1 trail, 1 blood; the spent ring goes.
    const auto lines = e2e::Lines(Result().out);
    ASSERT_EQ(lines.size(), 2u) << Result().out;
    EXPECT_EQ(lines[0].substr(0, 13), "particles 38 ");
    EXPECT_EQ(lines[1].substr(0, 13), "particles 23 ");
}

// The body-part cell of the snake atlas in the projectile's colour, opaque.
// The one that leaves the field is removed in frame 0 but still drawn there,
// where it ended (x 769); it is gone in frame 1.
TEST_F(FxCheck, ProjectilesShowTheSpatPartAndASpentOneOnceMore) {
    const auto green = [](int r, int g, int b) { return g > 90 && g > r + 50 && g > b + 50; };
    const fxcheck::Point flying0{fxcheck::kProjectile.x + 2, fxcheck::kProjectile.y};
    const fxcheck::Point flying1{fxcheck::kProjectile.x + 4, fxcheck::kProjectile.y};
    const fxcheck::Point spent{fxcheck::kLeaving.x + 2, fxcheck::kLeaving.y};
    EXPECT_GT(Count(0, flying0, 8, green), 80);
    EXPECT_EQ(Count(0, flying0, 20, green), Count(0, flying0, 8, green));
    EXPECT_GT(Count(1, flying1, 8, green), 80);
    EXPECT_GT(Count(0, spent, 8, green), 80);
    EXPECT_EQ(Count(1, spent, 20, NotBackground), 0);
    const auto lines = e2e::Lines(Result().out);
    ASSERT_EQ(lines.size(), 2u) << Result().out;
    EXPECT_EQ(lines[0].substr(13), "projectiles 1");
    EXPECT_EQ(lines[1].substr(13), "projectiles 1");
}

}  // namespace
