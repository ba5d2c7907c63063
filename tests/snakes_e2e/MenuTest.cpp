// The title menu of the real program: what it shows, its buttons and the
// settings rows, its ways out, and the music it starts.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "Controls.h"
#include "SnakesRun.h"

using namespace snakes_e2e;

namespace {

bool IsRed(Rgb p) { return p.r > 150 && p.g < 100 && p.b < 100; }

// A settings button held from frame 2 to frame `upFrame` with the clock at
// 20 ms a frame, then Escape on the menu.
std::string HoldButton(int x, int y, int upFrame) {
    return "clock 20\n"
           "at 0 mouse " + std::to_string(x) + " " + std::to_string(y) + "\n"
           "at 2 button 1 down\n"
           "at " + std::to_string(upFrame) + " button 1 up\n"
           "at " + std::to_string(upFrame + 2) + " key hit KEY_ESCAPE\n"
           "limit " + std::to_string(upFrame + 20) + "\n";
}

}  // namespace

TEST(SnakesTitleMenu, ShowsLogoButtonsSettingsAndControlsAndEscapeEndsWithoutWriting) {
    Program program;
    auto r = program.Run("at 0 mouse 1000 740\nat 2 capture menu.png\nat 3 key hit KEY_ESCAPE\n"
                         "at 3 capture after.png\nlimit 20\n");
    ASSERT_EQ(r.exitStatus, 0) << r.Describe();
    EXPECT_EQ(program.Config(), ShippedConfig()) << "nothing changed, nothing written";
    EXPECT_TRUE(program.Exists("menu.png"));
    EXPECT_FALSE(program.Exists("after.png")) << "the state loop takes Escape before a menu frame is drawn";

    fw::TPixmapPtr menu = LoadFrame(program / "menu.png");
    ASSERT_TRUE(menu);
    // Logo, 256x128 with its top-left corner at (-128, -300) from the centre.
    EXPECT_GT(CountPixels(*menu, 384, 84, 640, 212, IsGreen), 3000);
    EXPECT_EQ(CountPixels(*menu, 384, 60, 640, 84, IsGreen), 0);
    // Start (y -48..-16) and end (y 32..64) buttons; nothing where the
    // options button's cell would be.
    EXPECT_GT(CountPixels(*menu, 448, 336, 576, 368, IsGreen), 1000);
    EXPECT_GT(CountPixels(*menu, 448, 416, 576, 448, IsGreen), 1000);
    EXPECT_EQ(CountPixels(*menu, 440, 370, 590, 414, [](Rgb p) { return !IsBlack(p); }), 0);
    // The four red labels from x -500, 32 pixels a row from y -64.
    for (int k = 0; k < 4; ++k) EXPECT_GT(CountPixels(*menu, 12, 320 + 32 * k, 140, 352 + 32 * k, IsRed), 100) << k;
    // The values in white, centred on x -340 between the buttons: "80",
    // "50", "1", "3".
    const int widths[4] = {16, 16, 8, 8};
    for (int k = 0; k < 4; ++k) {
        const int top = 328 + 32 * k, left = 172 - widths[k] / 2;
        EXPECT_GT(CountPixels(*menu, left, top, left + widths[k], top + 16, [](Rgb p) { return IsGrey(p, 255, 0); }), 10) << k;
        EXPECT_EQ(CountPixels(*menu, left - 6, top, left - 1, top + 16, [](Rgb p) { return IsGrey(p, 255, 0); }), 0) << k;
    }
    // Controls: the heading in white over its grey shadow, "Player1: " in
    // white, the key lines in grey 0.8 from x 250 (window 762).
    EXPECT_GT(CountPixels(*menu, 668, 122, 820, 150, [](Rgb p) { return IsGrey(p, 255, 0); }), 300);
    EXPECT_GT(CountPixels(*menu, 668, 121, 822, 153, [](Rgb p) { return IsGrey(p, 128); }), 30);
    EXPECT_GT(CountPixels(*menu, 677, 154, 767, 178, [](Rgb p) { return IsGrey(p, 255, 0); }), 50);
    // Each player's key lines under its heading, told apart by their
    // lengths: label and key name of 8 pixels a character (the sharp s of
    // "Bei\xdfen:" counts too), from x 762 to 762 + 8 x characters.
    // A line a control: a row that misses one does not compile.
    const std::array<std::array<const char*, kControls.size()>, 2> lines = {
        std::to_array<const char*>({"Drehung Links:KEY_LEFT", "Drehung Rechts:KEY_RIGHT", "Spucken::KEY_UP",
                                    "Schwanzschlag:KEY_RCONTROL", "Bei\xdf" "en:KEY_DOWN"}),
        std::to_array<const char*>(
            {"Drehung Links:KEY_A", "Drehung Rechts:KEY_D", "Spucken::KEY_W", "Schwanzschlag:KEY_Q", "Bei\xdf" "en:KEY_S"}),
    };
    // A player's block: 20 from its heading to the first line, 20 a line,
    // 30 below the last line to the next heading (130 for five controls).
    const int block = 20 + 20 * (static_cast<int>(kControls.size()) - 1) + 30;
    for (int player = 0; player < 2; ++player) {
        for (std::size_t line = 0; line < kControls.size(); ++line) {
            SCOPED_TRACE(lines[player][line]);
            const int top = 174 + 20 * static_cast<int>(line) + block * player;
            const int end = 762 + 8 * static_cast<int>(std::string(lines[player][line]).size());
            auto grey = [](Rgb p) { return IsGrey(p, 204); };
            EXPECT_GT(CountPixels(*menu, 762, top, 770, top + 16, grey), 5) << "the first character";
            EXPECT_GT(CountPixels(*menu, end - 8, top, end, top + 16, grey), 5) << "the last character";
            EXPECT_EQ(CountPixels(*menu, end, top, 1024, top + 16, [](Rgb p) { return !IsBlack(p); }), 0)
                << "beyond the last character";
            EXPECT_EQ(CountPixels(*menu, 740, top, 761, top + 16, [](Rgb p) { return !IsBlack(p); }), 0);
        }
    }
    // Below the menu, away from the pointer, nothing is drawn.
    EXPECT_EQ(CountPixels(*menu, 0, 470, 900, 768, [](Rgb p) { return !IsBlack(p); }), 0);
}

// The big buttons react with their edges (129 pixels across), the small ones
// without (15 of 16): the end button ends the program, the plus button of
// "Musik Level" (x -322..-306, y -24..-8) steps the music level.
TEST(SnakesTitleMenu, ButtonsReactInsideTheirEdges) {
    const struct {
        int x, y;
        bool ends;
    } endButton[] = {{448, 416, true}, {576, 448, true}, {447, 430, false},
                     {577, 430, false}, {500, 415, false}, {500, 449, false}};
    for (const auto& c : endButton) {
        Program program;
        auto r = program.Run("at 0 mouse " + std::to_string(c.x) + " " + std::to_string(c.y) +
                             "\nat 1 button 1 down\nat 3 capture later.png\nat 4 key hit KEY_ESCAPE\nlimit 20\n");
        EXPECT_EQ(r.exitStatus, 0) << r.Describe();
        EXPECT_EQ(program.Exists("later.png"), !c.ends) << c.x << "," << c.y;
    }

    const struct {
        int x, y;
        bool steps;
    } plusButton[] = {{191, 361, true}, {205, 375, true}, {190, 368, false},
                      {206, 368, false}, {198, 360, false}, {198, 376, false}};
    for (const auto& c : plusButton) {
        Program program;
        auto r = program.Run(HoldButton(c.x, c.y, 3));
        EXPECT_EQ(r.exitStatus, 0) << r.Describe();
        EXPECT_EQ(program.Config(), c.steps ? WithValue(ShippedConfig(), "Musiklevel", "51") : ShippedConfig())
            << c.x << "," << c.y;
    }
}

// Held from frame 2 with 20 ms a frame: the shared timer is set at start
// and a step needs it strictly passed, so steps come at frames 2 (40 ms
// after the start, next after 140), 8 (160, next after 260) and 14 (280); the
// button is up from frame 20, where a timer that counted equality would have
// given a fourth (frames 2, 7, 12, 17). The same when the clock wraps between
// the first step and the second. Escape on the menu writes the file in the
// writer's format.
TEST(SnakesTitleMenu, AHeldButtonStepsOncePer100MillisecondsAndEscapeSavesIt) {
    for (const char* start : {"0", "2147483497"}) {
        Program program;
        auto r = program.Run("start " + std::string(start) + "\n" + HoldButton(198, 368, 20));
        ASSERT_EQ(r.exitStatus, 0) << r.Describe();
        EXPECT_EQ(program.Config(), WithValue(ShippedConfig(), "Musiklevel", "53")) << "clock from " << start;
    }
}

TEST(SnakesTitleMenu, HeldButtonsStopAtTheRowLimits) {
    const struct {
        const char* key;
        int x, y;  // the button's middle
        const char* before;
        const char* after;  // nullptr: the file is not written
    } cases[] = {
        {"Spielerzahl", 198, 400, "1", "2"},   // plus, 1..2
        {"Spielerzahl", 148, 400, "2", "1"},   // minus
        {"KIzahl", 198, 432, "99", "100"},     // plus, 0..100
        {"Soundlevel", 148, 336, "1", "0"},    // minus, 0..100
        {"KIzahl", 198, 432, "150", nullptr},  // above the limit: plus does nothing
        {"KIzahl", 148, 432, "150", "146"},    // but minus steps down, four times
        {"Spielerzahl", 148, 400, "0", nullptr},
        {"Spielerzahl", 198, 400, "0", "2"},
    };
    for (const auto& c : cases) {
        const std::string config = WithValue(ShippedConfig(), c.key, c.before);
        Program program(config);
        auto r = program.Run(HoldButton(c.x, c.y, 21));
        EXPECT_EQ(r.exitStatus, 0) << r.Describe();
        EXPECT_EQ(program.Config(), c.after ? WithValue(config, c.key, c.after) : config) << c.key << " " << c.before;
    }
}

// A close request ends the state loop before the next frame; the menu's
// changes are saved. A click within one frame is no held button.
TEST(SnakesTitleMenu, ACloseRequestEndsTheProgramAndSavesTheChange) {
    Program program;
    auto r = program.Run("at 0 mouse 148 336\nat 1 button 1 hit\nat 2 button 1 down\nat 3 button 1 up\n"
                         "at 4 close\nat 3 capture last.png\nat 4 capture after.png\nlimit 20\n");
    ASSERT_EQ(r.exitStatus, 0) << r.Describe();
    EXPECT_EQ(program.Config(), WithValue(ShippedConfig(), "Soundlevel", "79"));
    EXPECT_TRUE(program.Exists("last.png"));
    EXPECT_FALSE(program.Exists("after.png"));
}

// Started where there is no display, with the x11 driver asked for as
// README's commands ask for it: the same error as without the driver, and
// Config.ini stays as it was.
TEST(SnakesStartUp, WithoutADisplayEndsSayingSo) {
    Program program;
    e2e::RunOptions run = program.Options();
    run.unset = {"DISPLAY", "WAYLAND_DISPLAY", "GAME_SCRIPT"};
    run.environment["SDL_VIDEODRIVER"] = "x11";
    const e2e::RunResult r = e2e::Run(run);
    EXPECT_EQ(r.exitStatus, 1) << r.Describe();
    const auto errLines = e2e::Lines(r.err);
    ASSERT_FALSE(errLines.empty()) << r.Describe();
    EXPECT_EQ(errLines.back(), "No display found: start the game in a desktop session (X11 or Wayland)");
    EXPECT_EQ(program.Config(), ShippedConfig());
}

// The music starts looping at the Musiklevel of the file: SDL's disk driver
// writes what the program played (32-bit float, two channels, 48000 frames a
// second), all of which is heard.
TEST(SnakesMusic, PlaysAtTheShippedLevelAndIsSilentAtZero) {
    const struct {
        const char* level;
        bool heard;
    } cases[] = {{"50", true}, {"0", false}};
    for (const auto& c : cases) {
        Program program(WithValue(ShippedConfig(), "Musiklevel", c.level));
        e2e::AudioPipe device(program / "out.raw");
        auto r = program.Run("at 60 key hit KEY_ESCAPE\nlimit 80\n",
                             {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIODELAY", "0"},
                              {"SDL_DISKAUDIOFILE", program / "out.raw"}});
        ASSERT_EQ(r.exitStatus, 0) << r.Describe();
        const e2e::AudioPipe::Heard heard = device.Finish();
        ASSERT_GT(heard.samples, 44100u) << "the device wrote less than half a second";
        if (c.heard) {
            EXPECT_GT(heard.peak, 0.1f) << "Musiklevel " << c.level;
        } else {
            EXPECT_EQ(heard.peak, 0.0f) << "Musiklevel " << c.level;
        }
    }
}
