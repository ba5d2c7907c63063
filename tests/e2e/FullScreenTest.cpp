// Full screen at a size the display does not offer: the picture scaled to
// the display keeping its aspect, centred between black bars, for the 2D
// driver and for a program's own OpenGL drawing, and the mouse mapped back.
// The screen cases run on a desktop of their own (tests/e2e/Desktop.h): a
// 1280x1024 X server, which offers no other mode, with a window manager that
// makes a full-screen window cover the screen as a player's desktop does. An
// 800x600 full screen is then shown as 1280x960 at y 32.
#include <GL/glew.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <tuple>

#include "framework/Draw2D.h"
#include "framework/Graphics.h"
#include "framework/Input.h"
#include "framework/sdl/Internal.h"
#include "framework/sdl/Letterbox.h"
#include "tests/e2e/Desktop.h"

namespace {

using fw::letterbox::FitPicture;
using fw::letterbox::Point;
using fw::letterbox::Rect;
using fw::letterbox::ToPicture;

struct FitCase {
    int pictureWidth, pictureHeight, displayWidth, displayHeight;
    Rect shown;
};

TEST(Letterbox, FitsThePictureKeepingItsAspect) {
    const FitCase cases[] = {
        {800, 600, 1280, 1024, {0, 32, 1280, 960}},     // bars above and below
        {1024, 768, 1366, 768, {171, 0, 1024, 768}},    // bars left and right
        {1024, 768, 1920, 1080, {240, 0, 1440, 1080}},  // scaled up by 1.40625
        {1280, 720, 1280, 1024, {0, 152, 1280, 720}},
        {640, 480, 640, 480, {0, 0, 640, 480}},          // the display's own size
        {100, 100, 101, 50, {25, 0, 50, 50}},            // the odd pixel goes to the right bar
        {3, 2, 1000, 1000, {0, 166, 1000, 667}},         // 666.67 rounds to 667
        {0, 600, 1280, 1024, {0, 0, 0, 0}},
        {800, 600, 1280, 0, {0, 0, 0, 0}},
    };
    for (const FitCase& c : cases)
        EXPECT_EQ(FitPicture(c.pictureWidth, c.pictureHeight, c.displayWidth, c.displayHeight), c.shown)
            << c.pictureWidth << "x" << c.pictureHeight << " on " << c.displayWidth << "x" << c.displayHeight;
}

TEST(Letterbox, DisplayPixelsMapBackToThePicture) {
    // 800x600 shown as 1280x960 at y 32: 1.6 display pixels a picture pixel.
    const Rect shown{0, 32, 1280, 960};
    const std::tuple<Point, Point, const char*> cases[] = {
        {{640, 512}, {400, 300}, "centre"},
        {{0, 32}, {0, 0}, "top-left picture pixel"},
        {{1, 33}, {0, 0}, "centre 1.5 / 1.6 is still pixel 0"},
        {{2, 34}, {1, 1}, "centre 2.5 / 1.6"},
        {{1279, 991}, {799, 599}, "bottom-right picture pixel"},
        {{5, 0}, {3, 0}, "top bar: the edge row"},
        {{1279, 1023}, {799, 599}, "bottom bar"},
        {{-10, -10}, {0, 0}, "off the window"},
    };
    for (const auto& [display, picture, what] : cases)
        EXPECT_EQ(ToPicture(shown, 800, 600, display), picture) << what;
}

class FullScreen : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests that run after these in the same process keep the display
        // they were started on; this desktop is gone by then.
        if (const char* display = std::getenv("DISPLAY")) previousDisplay_ = display;
        ASSERT_TRUE(desktop_.Ready()) << desktop_.Error();
        setenv("DISPLAY", desktop_.Name().c_str(), 1);
        fw::SetGraphicsDriver(fw::D3D9Draw2DDriver(), fw::GRAPHICS_BACKBUFFER);
        ASSERT_EQ(fw::DesktopPixelWidth(), 1280);
        ASSERT_EQ(fw::DesktopPixelHeight(), 1024);
        ASSERT_FALSE(fw::GraphicsModeExists(800, 600));
    }
    void TearDown() override {
        fw::EndGraphics();
        SDL_Quit();
        if (previousDisplay_) setenv("DISPLAY", previousDisplay_->c_str(), 1);
        else unsetenv("DISPLAY");
    }

    // The window manager answers the full-screen request in its own time.
    // OpenGL takes the window's new size at the next swap.
    void WaitForTheWindowManager() {
        ASSERT_TRUE(desktop_.WaitForFullScreenWindow(60)) << "the window manager left the window as it was";
        fw::Flip(0);
    }

    e2e::Desktop desktop_{1280, 1024};
    std::optional<std::string> previousDisplay_;

    static uint32_t Rgb(const fw::TPixmap& shot, int x, int y) { return shot.ReadPixel(x, y) & 0xFFFFFFu; }

    // Black bars of 32 rows above and below; `inside` at the picture's
    // centre, `corner` over its top-left 100x100 pixels (display 0..159,
    // 32..191) and not beside them.
    static void ExpectLetterbox(const fw::TPixmap& shot, uint32_t inside, uint32_t corner) {
        ASSERT_EQ(shot.width, 1280);
        ASSERT_EQ(shot.height, 1024);
        for (int x : {0, 640, 1279}) {
            EXPECT_EQ(Rgb(shot, x, 0), 0u) << x;
            EXPECT_EQ(Rgb(shot, x, 31), 0u) << x;
            EXPECT_EQ(Rgb(shot, x, 992), 0u) << x;
            EXPECT_EQ(Rgb(shot, x, 1023), 0u) << x;
            EXPECT_EQ(Rgb(shot, x, 600), inside) << x;
        }
        EXPECT_EQ(Rgb(shot, 640, 33), inside) << "the picture starts at row 32";
        EXPECT_EQ(Rgb(shot, 640, 990), inside) << "and ends at row 991";
        EXPECT_EQ(Rgb(shot, 2, 34), corner);
        EXPECT_EQ(Rgb(shot, 157, 189), corner);
        EXPECT_EQ(Rgb(shot, 163, 100), inside) << "picture x 101 lies beside the corner";
        EXPECT_EQ(Rgb(shot, 100, 195), inside) << "picture y 101 lies below it";
    }
};

TEST_F(FullScreen, TwoDimensionalDriverShowsTheWholePictureBetweenBars) {
    fw::Graphics(800, 600, 32, 60);
    ASSERT_TRUE(fw::GraphicsOpen());
    WaitForTheWindowManager();
    EXPECT_EQ(fw::GraphicsWidth(), 800);
    EXPECT_EQ(fw::GraphicsHeight(), 600);
    // Two frames: the picture is shown anew after every Flip.
    for (const auto& [cls, rect] : {std::pair{0xFF0000u, 0xFFFFFFu}, std::pair{0x0000FFu, 0x00FF00u}}) {
        fw::SetClsColor(cls >> 16, (cls >> 8) & 255, cls & 255);
        fw::Cls();
        fw::SetColor(rect >> 16, (rect >> 8) & 255, rect & 255);
        fw::DrawRect(0, 0, 100, 100);
        fw::internal::Draw2DFlush();
        const fw::TPixmapPtr shot = fw::internal::ReadBackBuffer();
        ASSERT_TRUE(shot);
        ExpectLetterbox(*shot, cls, rect);
        fw::Flip(0);
    }
}

TEST_F(FullScreen, ProgramsOwnOpenGLDrawingIsScaledTheSameWay) {
    fw::GLGraphics(800, 600, 32, 60, fw::GRAPHICS_BACKBUFFER | fw::GRAPHICS_DEPTHBUFFER);
    ASSERT_TRUE(fw::GraphicsOpen());
    WaitForTheWindowManager();
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 800) << "the program's viewport is its own size";
    EXPECT_EQ(viewport[3], 600);
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    EXPECT_GE(depthBits, 24) << "the depth buffer asked for";

    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 600 - 100, 100, 100);  // OpenGL's y runs upwards: the top-left 100x100
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const fw::TPixmapPtr shot = fw::internal::ReadBackBuffer();
    ASSERT_TRUE(shot);
    ExpectLetterbox(*shot, 0x0000FFu, 0xFF0000u);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST)) << "the program's state is left as it was";
    GLfloat clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(clear[0], 1.0f);
    EXPECT_EQ(clear[2], 0.0f);
}

// The pointer moved as a mouse moves it: the window reports display pixels,
// the program reads its own.
TEST_F(FullScreen, MouseIsReadInTheProgramsCoordinates) {
    fw::Graphics(800, 600, 32, 60);
    WaitForTheWindowManager();
    const std::tuple<int, int, int, int> moves[] = {
        {1279, 1023, 799, 599}, {0, 0, 0, 0}, {640, 512, 400, 300}, {2, 34, 1, 1}, {5, 1000, 3, 599}};
    for (const auto& [wx, wy, x, y] : moves) {
        desktop_.MovePointer(wx, wy);
        // The motion reaches the window in the server's time; every query
        // reads the window's pending messages first.
        for (int tries = 0; tries < 500 && (fw::MouseX() != x || fw::MouseY() != y); ++tries) SDL_Delay(10);
        EXPECT_EQ(fw::MouseX(), x) << wx << "," << wy;
        EXPECT_EQ(fw::MouseY(), y) << wx << "," << wy;
    }
}

TEST_F(FullScreen, SizeBelowOneIsAnOrderlyError) {
    const std::tuple<int, int, const char*> sizes[] = {
        {0, 768, "^Unable to open a 0x768 screen: the width and the height must be at least 1\n$"},
        {1024, -5, "^Unable to open a 1024x-5 screen: the width and the height must be at least 1\n$"},
    };
    for (const auto& [w, h, message] : sizes) {
        EXPECT_EXIT(fw::Graphics(w, h), ::testing::ExitedWithCode(1), message);
        EXPECT_EXIT(fw::GLGraphics(w, h), ::testing::ExitedWithCode(1), message);
    }
}

}  // namespace
