// The screen in process, under Xvfb: context, modes, read-back and pacing.
#include <GL/glew.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <tuple>

#include "framework/Graphics.h"
#include "framework/sdl/Internal.h"
#include "framework/sdl/Pacing.h"

namespace {

class Screen : public ::testing::Test {
protected:
    void TearDown() override {
        fw::EndGraphics();
        SDL_Quit();
    }
};

TEST_F(Screen, GLScreenHasWhatTheProgramsDrawWith) {
    const int before = fw::internal::ContextGeneration();
    fw::GLGraphics(200, 100, 0, 60, fw::GRAPHICS_BACKBUFFER | fw::GRAPHICS_DEPTHBUFFER);
    ASSERT_TRUE(fw::GraphicsOpen());
    EXPECT_EQ(fw::GraphicsWidth(), 200);
    EXPECT_EQ(fw::GraphicsHeight(), 100);
    EXPECT_FALSE(fw::internal::Screen2DOpen());
    EXPECT_EQ(fw::internal::ContextGeneration(), before + 1);
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    EXPECT_GE(depthBits, 24);
    EXPECT_TRUE(GLEW_VERSION_2_1);
    EXPECT_NE(glGenBuffersARB, nullptr);
    EXPECT_NE(glBufferDataARB, nullptr);

    // A marked corner shows that the rows come top row first.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 100 - 10, 30, 10);  // OpenGL's y runs upwards: the top-left 30x10
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    fw::TPixmapPtr shot = fw::internal::ReadBackBuffer();
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width, 200);
    ASSERT_EQ(shot->height, 100);
    const std::tuple<int, int, uint32_t> probes[] = {
        {0, 0, 0xFFFF0000u}, {29, 9, 0xFFFF0000u}, {30, 0, 0xFF0000FFu},
        {0, 10, 0xFF0000FFu}, {0, 99, 0xFF0000FFu}, {199, 99, 0xFF0000FFu},
    };
    for (auto [x, y, argb] : probes) EXPECT_EQ(shot->ReadPixel(x, y), argb) << x << "," << y;

    fw::EndGraphics();
    EXPECT_FALSE(fw::GraphicsOpen());
    EXPECT_EQ(fw::internal::ReadBackBuffer(), nullptr);
}

TEST_F(Screen, ModesAreTheDisplaysWithoutRepeats) {
    const auto modes = fw::GraphicsModes();
    ASSERT_FALSE(modes.empty());
    std::set<std::tuple<int, int, int, int>> seen;
    for (const auto& m : modes) EXPECT_TRUE(seen.insert({m.width, m.height, m.depth, m.hertz}).second);
    EXPECT_TRUE(fw::GraphicsModeExists(fw::DesktopPixelWidth(), fw::DesktopPixelHeight()));
    EXPECT_TRUE(fw::GraphicsModeExists(modes[0].width, modes[0].height, modes[0].depth, modes[0].hertz));
    EXPECT_FALSE(fw::GraphicsModeExists(modes[0].width + 1, modes[0].height));
}

TEST_F(Screen, FlipOneWaitsForTheRefreshEvenWhereTheDriverDoesNot) {
    fw::GLGraphics(64, 64);
    SDL_DisplayMode mode{};
    SDL_GetDesktopDisplayMode(0, &mode);
    const int hz = mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    const int frames = hz / 4;
    auto time = [&](int sync) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) fw::Flip(sync);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    time(1);  // settles the first present
    EXPECT_GE(time(1), 0.9 * frames / hz);
}

// When a present may come is judged on given times, so that a busy machine
// cannot make a wait look longer or shorter than it was planned.
TEST(Pacing, FlipOneWaitsOutTheRefreshPeriodWithoutMakingUpLateFrames) {
    using fw::pacing::TimePoint;
    using std::chrono::milliseconds;
    const TimePoint last{milliseconds(1000)};
    const auto at = [&](int ms) { return last + milliseconds(ms); };
    // At 50 Hz a refresh period is 20 ms.
    const struct {
        const char* name;
        bool waitForRefresh;
        int nowMs;  // after the last present
        int hz;
        int waitUntilMs;
        int presentedMs;
    } cases[] = {
        {"early: waits for the period's end", true, 5, 50, 20, 20},
        {"on the period's end: no wait", true, 20, 50, 20, 20},
        {"late: presents now, paces from now", true, 47, 50, 47, 47},
        {"Flip(0) early: no wait", false, 5, 50, 5, 5},
        {"no refresh rate known: no wait", true, 5, 0, 5, 5},
    };
    for (const auto& c : cases) {
        const fw::pacing::Present p = fw::pacing::Schedule(c.waitForRefresh, last, at(c.nowMs), c.hz);
        EXPECT_EQ(p.waitUntil, at(c.waitUntilMs)) << c.name;
        EXPECT_EQ(p.presented, at(c.presentedMs)) << c.name;
    }
}

TEST_F(Screen, OnlyFlipOneAsksTheDriverToWaitForTheBlank) {
    // Xvfb's GLX refuses every swap interval; SDL's offscreen driver keeps the
    // one asked for, so it can be read back there.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    fw::GLGraphics(64, 64);
    // Many drivers wait for the blank until told otherwise.
    ASSERT_EQ(SDL_GL_SetSwapInterval(1), 0) << SDL_GetError();
    const std::pair<int, int> flips[] = {{0, 0}, {1, 1}, {1, 1}, {0, 0}, {-1, 1}};
    for (auto [sync, interval] : flips) {
        fw::Flip(sync);
        EXPECT_EQ(SDL_GL_GetSwapInterval(), interval) << "after Flip(" << sync << ")";
    }
}

}  // namespace
