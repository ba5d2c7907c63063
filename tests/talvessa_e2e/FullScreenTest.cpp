// Talvessa in full screen as a player gets it: the real program, started
// without a script on a desktop with a window manager (tests/e2e/Desktop.h),
// at 800x600 on a 1280x1024 screen, which offers no such mode. The window
// manager makes the window cover the screen; the program then shows its
// 800x600 picture scaled by 1.6 to 1280x960 at y 32, between black bars of 32
// rows, and the keyboard reaches it.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "TalvessaRun.h"
#include "tests/e2e/Desktop.h"

namespace {

void WriteGraphicsIni(const std::string& program, const char* fullscreen) {
    std::ofstream(program + "/Data/bin/INIs/Graphics.ini", std::ios::binary)
        << "[Maininfos]\r\nMaxsolutions=1\r\n\r\n[Possible Solutions]\r\nX1=800\r\nY1=600\r\n\r\n"
           "[Standard]\r\nXSolution=800\r\nYSolution=600\r\nFullscreen="
        << fullscreen << "\r\n";
}

bool NotBlack(uint32_t argb) { return (argb & 0xFFFFFFu) != 0; }

// Picture pixel x (or y, with the bar's 32 rows) on the screen.
constexpr double kScale = 1.6;
int ScreenX(double x) { return static_cast<int>(std::lround(x * kScale)); }
int ScreenY(double y) { return 32 + static_cast<int>(std::lround(y * kScale)); }

}  // namespace

TEST(TalvessaFullScreen, ShowsTheMapScaledBetweenBarsAndEndsOnEscape) {
    e2e::Desktop desktop(1280, 1024);
    ASSERT_TRUE(desktop.Ready()) << desktop.Error();
    e2e::TempDir dir;
    const std::string program = CopyProgram(dir);

    // The same start frame in a window, as the picture to find on the screen.
    WriteGraphicsIni(program, "0");
    const e2e::RunResult windowed = RunTalvessa(program, dir, "at 2 capture window.png\nat 3 key hit KEY_ESCAPE\nlimit 9\n",
                                                {{"DISPLAY", desktop.Name()}});
    ASSERT_EQ(windowed.exitStatus, 0) << windowed.Describe();
    const fw::TPixmapPtr window = LoadFrame(dir / "window.png");
    ASSERT_TRUE(window);
    ASSERT_EQ(window->width, 800);
    ASSERT_EQ(window->height, 600);

    WriteGraphicsIni(program, "1");
    e2e::RunOptions options;
    options.executable = program + "/Talvessa";
    options.timeoutSeconds = 240;
    e2e::DesktopRun run(desktop, options);
    ASSERT_TRUE(desktop.WaitForFullScreenWindow(120)) << "no window covers the screen";
    // Shown once the top-left and bottom-right corners of the picture, rock
    // on the first Tutorial map, are drawn where the scaled picture has them.
    fw::TPixmapPtr shot;
    ASSERT_TRUE(desktop.WaitForScreen(120, shot, [](const fw::TPixmap& s) {
        return CountPixels(s, 0, 32, 40, 72, NotBlack) > 1000 && CountPixels(s, 1240, 952, 1280, 992, NotBlack) > 1000;
    })) << "the scaled picture never showed";

    EXPECT_EQ(CountPixels(*shot, 0, 0, 1280, 32, NotBlack), 0) << "the bar above";
    EXPECT_EQ(CountPixels(*shot, 0, 992, 1280, 1024, NotBlack), 0) << "the bar below";
    // Every cell of 32x32 picture pixels looks as in the window, 51.2 screen
    // pixels a side.
    for (const std::string& cell : e2e::ScaledBlocksThatDiffer(*shot, *window, kScale, 32, 32, 8))
        ADD_FAILURE() << cell;
    // The player on its start cell (8, 9), centre (272, 304).
    EXPECT_GE(CountPixels(*shot, ScreenX(262), ScreenY(294), ScreenX(283), ScreenY(315), NearWhite), 8);

    desktop.Key("Escape", true);
    desktop.Key("Escape", false);
    const e2e::RunResult r = run.Finish();
    EXPECT_EQ(r.exitStatus, 0) << r.Describe();
    EXPECT_NE(r.out.find("Selected: 800.000000 | 600.000000"), std::string::npos) << r.out;
}
