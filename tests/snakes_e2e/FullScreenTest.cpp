// snakes in full screen as a player gets it: the real program, started
// without a script on a desktop with a window manager (tests/e2e/Desktop.h),
// on a 1280x1024 screen, which offers no 1024x768 mode. The window manager
// makes the window cover the screen; the program then shows its 1024x768
// picture scaled by 1.25 to 1280x960 at y 32, between black bars of 32 rows,
// and reads the mouse in its own pixels: screen (x, y) is picture
// (x / 1.25, (y - 32) / 1.25).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "SnakesRun.h"
#include "tests/e2e/Desktop.h"

using namespace snakes_e2e;

namespace {

constexpr double kScale = 1.25;
int ScreenX(double x) { return static_cast<int>(std::lround(x * kScale)); }
int ScreenY(double y) { return 32 + static_cast<int>(std::lround(y * kScale)); }

bool NotBlack(Rgb p) { return !IsBlack(p); }
bool Bright(Rgb p) { return p.r > 200 && p.g > 200 && p.b > 200; }

}  // namespace

TEST(SnakesFullScreen, ShowsTheMenuScaledBetweenBarsAndMapsTheMouse) {
    e2e::Desktop desktop(1280, 1024);
    ASSERT_TRUE(desktop.Ready()) << desktop.Error();

    // The title menu in a window, with the pointer at the picture's centre,
    // as the picture to find on the screen.
    Program windowed;
    const e2e::RunResult reference = windowed.Run(
        "at 0 mouse 512 384\nat 30 capture menu.png\nat 31 key hit KEY_ESCAPE\nlimit 60\n", {{"DISPLAY", desktop.Name()}});
    ASSERT_EQ(reference.exitStatus, 0) << reference.Describe();
    const fw::TPixmapPtr menu = LoadFrame(windowed / "menu.png");
    ASSERT_TRUE(menu);

    const std::string config = WithValue(ShippedConfig(), "Fullscreen", "1");
    Program program(config);
    e2e::DesktopRun run(desktop, program.Options());
    ASSERT_TRUE(desktop.WaitForFullScreenWindow(120)) << "no window covers the screen";
    // The pointer to the screen's centre, the picture's centre (512, 384),
    // by way of another point, so that the program is told where it is.
    desktop.MovePointer(100, 100);
    desktop.MovePointer(640, 512);
    // Shown once the logo's top half (picture x 384..640, y 90..140) is where
    // the scaled picture has it, and the menu snake under the pointer.
    fw::TPixmapPtr shot;
    ASSERT_TRUE(desktop.WaitForScreen(120, shot, [](const fw::TPixmap& s) {
        return CountPixels(s, ScreenX(384), ScreenY(90), ScreenX(640), ScreenY(140), IsGreen) > 1000 &&
               CountPixels(s, 600, 472, 680, 552, Bright) > 20;
    })) << "the scaled picture never showed";

    EXPECT_EQ(CountPixels(*shot, 0, 0, 1280, 32, NotBlack), 0) << "the bar above";
    EXPECT_EQ(CountPixels(*shot, 0, 992, 1280, 1024, NotBlack), 0) << "the bar below";
    // Every block of 32x32 picture pixels (40x40 on the screen) looks as in
    // the window, but for those the menu snake may reach, whose pose can
    // differ by a frame.
    const auto nearThePointer = [](int bx, int by) { return std::hypot(bx * 32 + 16 - 512, by * 32 + 16 - 384) < 110; };
    for (const std::string& block : e2e::ScaledBlocksThatDiffer(*shot, *menu, kScale, 32, 32, 8, nearThePointer))
        ADD_FAILURE() << block;

    // The end button (picture x 448..576, y 416..448) held at its centre,
    // screen (640, 572), ends the program; nothing was changed or written.
    desktop.MovePointer(640, 572);
    desktop.Button(1, true);
    const e2e::RunResult r = run.Finish(60);
    EXPECT_EQ(r.exitStatus, 0) << r.Describe();
    EXPECT_EQ(program.Config(), config);
}
