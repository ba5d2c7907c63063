// Full screen at a size the display does not offer: the picture scaled to
// the display keeping its aspect, centred between black bars, for the 2D
// driver and for a program's own OpenGL drawing, and the mouse mapped back.
// The screen cases expect ./test's Xvfb screen of 1280x1024, which offers no
// other mode, so an 800x600 full screen is shown as 1280x960 at y 32 once the
// window covers the screen. Xvfb runs no window manager, so the tests do
// what one does with a full-screen window: move it over the whole screen.
#include <GL/glew.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <tuple>

#include "framework/Draw2D.h"
#include "framework/Graphics.h"
#include "framework/Input.h"
#include "framework/sdl/Internal.h"
#include "framework/sdl/Letterbox.h"

// Last: Xlib's macros (None, Bool) would clash with the headers above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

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
        fw::SetGraphicsDriver(fw::D3D9Draw2DDriver(), fw::GRAPHICS_BACKBUFFER);
        ASSERT_EQ(fw::DesktopPixelWidth(), 1280) << "run under ./test's 1280x1024 Xvfb screen";
        ASSERT_EQ(fw::DesktopPixelHeight(), 1024) << "run under ./test's 1280x1024 Xvfb screen";
        ASSERT_FALSE(fw::GraphicsModeExists(800, 600));
    }
    void TearDown() override {
        fw::EndGraphics();
        SDL_Quit();
    }

    // What a window manager does with a full-screen window. OpenGL takes the
    // window's new size at the next swap.
    static void CoverTheScreen() {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(SDL_GL_GetCurrentWindow(), &info)) << SDL_GetError();
        ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
        XMoveResizeWindow(info.info.x11.display, info.info.x11.window, 0, 0, 1280, 1024);
        XSync(info.info.x11.display, False);
        fw::Flip(0);
    }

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
    CoverTheScreen();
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
    CoverTheScreen();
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

TEST_F(FullScreen, MouseIsReadInTheProgramsCoordinates) {
    // Xvfb's own pointer, which lies where the window appears, must not move ours.
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    SDL_EventState(SDL_MOUSEBUTTONDOWN, SDL_IGNORE);
    SDL_EventState(SDL_MOUSEBUTTONUP, SDL_IGNORE);
    fw::Graphics(800, 600, 32, 60);
    // Until the window covers the screen, it shows the picture as it is.
    fw::internal::InjectMouseMove(640, 512);
    EXPECT_EQ(fw::MouseX(), 640);
    EXPECT_EQ(fw::MouseY(), 512);
    CoverTheScreen();
    const std::tuple<int, int, int, int> full[] = {{640, 512, 400, 300}, {0, 0, 0, 0}, {1279, 1023, 799, 599}};
    for (const auto& [wx, wy, x, y] : full) {
        fw::internal::InjectMouseMove(wx, wy);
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
