// Games of the real program: from the title menu through the instructions
// into the game, the game frame, and the win and lose screens.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <vector>

#include "SnakesRun.h"

using namespace snakes_e2e;

namespace {

// The start button is held from menu frame 2, frame 3 is the instructions
// screen, and the key of frame 5 passes it: the events of frame 4 arrive
// within its first second and are dropped. Game frames run from frame 4.
const std::string kStartGame =
    "at 0 mouse 512 352\n"
    "at 2 button 1 down\n"
    "at 5 key hit KEY_SPACE\n";
constexpr int kFirstGameFrame = 4;

std::string At(int frame, const std::string& event) { return "at " + std::to_string(frame) + " " + event + "\n"; }

std::string Config(const std::vector<std::pair<std::string, std::string>>& values) {
    std::string config = ShippedConfig();
    for (const auto& [key, value] : values) config = WithValue(config, key, value);
    return config;
}

bool IsWhite(Rgb p) { return IsGrey(p, 255, 0); }
bool NearColour(Rgb p, Rgb c) { return std::abs(p.r - c.r) <= 1 && std::abs(p.g - c.g) <= 1 && std::abs(p.b - c.b) <= 1; }

// The title menu's logo is there.
bool ShowsTitleMenu(const fw::TPixmap& frame) { return CountPixels(frame, 384, 84, 640, 212, IsGreen) > 3000; }

// The first line of the win screen ("Spieler nummer N hat das Spiel
// gewonnen!", 40 glyphs of 20x28) or of the lose screen (43 glyphs, "Ai-"
// in front), centred on the window centre, white; the second line below it.
enum class EndScreen { Win, Lose };
void ExpectEndScreen(const fw::TPixmap& frame, EndScreen kind, const std::string& name) {
    const int half = kind == EndScreen::Win ? 400 : 430;
    EXPECT_GT(CountPixels(frame, 512 - half, 384, 512 - half + 20, 412, IsWhite), 20) << name << ": first glyph";
    EXPECT_EQ(CountPixels(frame, 0, 384, 512 - half, 412, IsWhite), 0) << name << ": left of the first line";
    EXPECT_GT(CountPixels(frame, 512 + half - 20, 384, 512 + half, 412, IsWhite), 10) << name << ": the '!'";
    EXPECT_EQ(CountPixels(frame, 0, 0, 1024, 384, [](Rgb p) { return !IsBlack(p); }), 0) << name << ": above";
    EXPECT_GT(CountPixels(frame, 0, 414, 1024, 442, IsWhite), 500) << name << ": second line";
}

std::string FrameFile(int frame) {
    std::string name("f");
    name += std::to_string(frame);
    name += ".png";
    return name;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// Start button, instructions passed with a key, game frames, Escape: the
// program ends and leaves Config.ini as it was. An Escape within the
// instructions' first second is dropped. The game frame asks for Escape after
// its present, so one scripted for frame 12 ends the game after frame 11.
TEST(SnakesGame, StartInstructionsGameAndEscape) {
    Program program;
    auto r = program.Run(kStartGame + At(2, "capture start.png") + At(3, "capture instructions.png") +
                         At(4, "key hit KEY_ESCAPE") + At(11, "capture game.png") + At(12, "key hit KEY_ESCAPE") +
                         At(12, "capture after.png") + "limit 40\n");
    ASSERT_EQ(r.exitStatus, 0) << r.Describe();
    EXPECT_EQ(program.Config(), ShippedConfig());
    EXPECT_FALSE(program.Exists("after.png")) << "frame 11 is the last";

    // The frame that starts the game: the file is already closed, so the
    // values and the controls panel are left out.
    fw::TPixmapPtr start = LoadFrame(program / "start.png");
    ASSERT_TRUE(start);
    EXPECT_TRUE(ShowsTitleMenu(*start));
    EXPECT_EQ(CountPixels(*start, 150, 320, 195, 450, IsWhite), 0) << "values";
    EXPECT_EQ(CountPixels(*start, 660, 110, 1024, 420, [](Rgb p) { return !IsBlack(p); }), 0) << "controls";

    // Seven centred lines from the window's top, in the menu snake's white at
    // alpha 0.85 (217 over black), nothing brighter.
    fw::TPixmapPtr instructions = LoadFrame(program / "instructions.png");
    ASSERT_TRUE(instructions);
    const int offsets[] = {0, 40, 60, 80, 100, 150, 200};
    for (int y : offsets) EXPECT_GT(CountPixels(*instructions, 0, y, 1024, y + 16, [](Rgb p) { return IsGrey(p, 217); }), 30) << y;
    EXPECT_EQ(CountPixels(*instructions, 0, 16, 1024, 40, [](Rgb p) { return !IsBlack(p); }), 0);
    EXPECT_EQ(CountPixels(*instructions, 0, 0, 1024, 768, [](Rgb p) { return p.r > 220; }), 0);
    // "Anleitung: " is 11 glyphs of 8 centred on x 512.
    EXPECT_EQ(CountPixels(*instructions, 0, 0, 468, 16, [](Rgb p) { return !IsBlack(p); }), 0);
    EXPECT_GT(CountPixels(*instructions, 468, 0, 476, 16, [](Rgb p) { return !IsBlack(p); }), 5);

    // The game: the arena's border blocks and four players' lines left of
    // the field, "Spieler N" from x -15 (window 113) at y 30, 64, 98, 132,
    // "Leben: 5" centred on it 18 pixels lower; player 1's in
    // 1 - 0.2 x (64, 230, 96) / 255.
    fw::TPixmapPtr game = LoadFrame(program / "game.png");
    ASSERT_TRUE(game);
    EXPECT_EQ(CountPixels(*game, 128, 0, 144, 768, IsBlack), 0) << "left border";
    EXPECT_EQ(CountPixels(*game, 880, 0, 896, 768, IsBlack), 0) << "right border";
    const Rgb player1{242, 209, 236};
    EXPECT_GT(CountPixels(*game, 113, 30, 128, 46, [&](Rgb p) { return NearColour(p, player1); }), 5);
    EXPECT_GT(CountPixels(*game, 65, 48, 113, 64, [&](Rgb p) { return NearColour(p, player1); }), 20);
    for (int player = 0; player < 4; ++player) {
        const int y = 30 + 34 * player;
        EXPECT_GT(CountPixels(*game, 113, y, 128, y + 16, [](Rgb p) { return !IsBlack(p); }), 5) << player;
        EXPECT_GT(CountPixels(*game, 65, y + 18, 113, y + 34, [](Rgb p) { return !IsBlack(p); }), 20) << player;
    }
    EXPECT_EQ(CountPixels(*game, 0, 0, 64, 768, [](Rgb p) { return !IsBlack(p); }), 0);
    EXPECT_EQ(CountPixels(*game, 65, 166, 128, 768, [](Rgb p) { return !IsBlack(p); }), 0) << "no fifth line";
}

// The arena is drawn in the colour that is current: in the first game frame
// the menu snake's (1, 1, 1, 0.85) that the instructions kept, afterwards the
// last player line's, here player 2's 1 - 0.2 x (255, 150, 40) / 255. The
// border blocks show it, as no snake comes there.
TEST(SnakesGame, TheArenaTakesTheColourThePreviousFrameLeft) {
    Program program(Config({{"Spielerzahl", "2"}, {"KIzahl", "0"}}));
    auto r = program.Run(kStartGame + At(kFirstGameFrame, "capture first.png") +
                         At(kFirstGameFrame + 1, "capture second.png") + At(kFirstGameFrame + 2, "key hit KEY_ESCAPE") +
                         "limit 40\n");
    ASSERT_EQ(r.exitStatus, 0) << r.Describe();
    fw::TPixmapPtr first = LoadFrame(program / "first.png"), second = LoadFrame(program / "second.png");
    ASSERT_TRUE(first && second);
    const Mean a = MeanColour(*first, 300, 0, 880, 16), b = MeanColour(*second, 300, 0, 880, 16);
    EXPECT_NEAR(a.r / b.r, 0.85 / 0.8, 0.02);
    EXPECT_NEAR(a.g / b.g, 0.85 / (1 - 0.2 * 150 / 255), 0.02);
    EXPECT_NEAR(a.b / b.b, 0.85 / (1 - 0.2 * 40 / 255), 0.02);
}

// One human and no computer player (KIzahl -1 keeps the sum of players below
// 2 after the one added): the first game frame shows the win screen; Enter
// finishes that frame, the next is the title menu, and its end button ends
// the program.
TEST(SnakesGame, AGameOfOneShowsTheWinScreenAndEnterReturnsToTheMenu) {
    const std::string config = Config({{"KIzahl", "-1"}});
    Program program(config);
    auto r = program.Run(kStartGame + At(5, "capture win.png") + At(7, "key hit KEY_RETURN") +
                         At(7, "capture game.png") + At(8, "capture menu.png") + At(9, "mouse 512 430") +
                         At(10, "button 1 down") + At(11, "capture after.png") + "limit 40\n");
    ASSERT_EQ(r.exitStatus, 0) << r.Describe();
    EXPECT_EQ(program.Config(), config);
    EXPECT_FALSE(program.Exists("after.png"));
    fw::TPixmapPtr win = LoadFrame(program / "win.png"), game = LoadFrame(program / "game.png"),
                   menu = LoadFrame(program / "menu.png");
    ASSERT_TRUE(win && game && menu);
    ExpectEndScreen(*win, EndScreen::Win, "win");
    EXPECT_EQ(CountPixels(*game, 128, 0, 144, 768, IsBlack), 0) << "the game frame ends after the win screen";
    EXPECT_TRUE(ShowsTitleMenu(*menu));
}

// Both players start above the victory count: in the first game frame the
// human's update shows the win screen, and after its Enter the computer
// player's update shows the lose screen, in the same frame. That frame then
// ends without its arena, which the screens cleared, but with the players.
TEST(SnakesGame, WinAndLoseScreensComeOneAfterTheOtherInOneFrame) {
    Program program(Config({{"KIzahl", "1"}, {"StartPunktzahl", "5"}, {"SiegPunktzahl", "4"}}));
    auto r = program.Run(kStartGame + At(5, "capture win.png") + At(7, "key hit KEY_RETURN") +
                         At(8, "capture lose.png") + At(10, "key hit KEY_RETURN") + At(10, "capture game.png") +
                         At(11, "capture menu.png") + At(13, "key hit KEY_ESCAPE") + "limit 40\n");
    ASSERT_EQ(r.exitStatus, 0) << r.Describe();
    fw::TPixmapPtr win = LoadFrame(program / "win.png"), lose = LoadFrame(program / "lose.png"),
                   game = LoadFrame(program / "game.png"), menu = LoadFrame(program / "menu.png");
    ASSERT_TRUE(win && lose && game && menu);
    ExpectEndScreen(*win, EndScreen::Win, "win");
    ExpectEndScreen(*lose, EndScreen::Lose, "lose");
    EXPECT_EQ(CountPixels(*game, 128, 600, 144, 768, [](Rgb p) { return !IsBlack(p); }), 0) << "no arena";
    EXPECT_GT(CountPixels(*game, 65, 48, 113, 64, [](Rgb p) { return !IsBlack(p); }), 20) << "\"Leben: 5\"";
    EXPECT_TRUE(ShowsTitleMenu(*menu));
}

// A close request in a game ends the program after the current frame; on the
// win screen a close request or Escape ends it at once. Config.ini stays.
TEST(SnakesGame, CloseRequestsAndEscapeOnTheWinScreenEndTheProgram) {
    const struct {
        const char* name;
        const char* kiZahl;
        const char* event;
        int frame;
    } cases[] = {
        {"close in a game", "3", "close", 8},
        {"close on the win screen", "-1", "close", 6},
        {"Escape on the win screen", "-1", "key hit KEY_ESCAPE", 6},
    };
    for (const auto& c : cases) {
        const std::string config = Config({{"KIzahl", c.kiZahl}});
        Program program(config);
        auto r = program.Run(kStartGame + At(c.frame, c.event) + At(c.frame - 1, "capture last.png") +
                             At(c.frame, "capture after.png") + "limit 40\n");
        EXPECT_EQ(r.exitStatus, 0) << c.name << ": " << r.Describe();
        EXPECT_EQ(program.Config(), config) << c.name;
        EXPECT_TRUE(program.Exists("last.png")) << c.name;
        EXPECT_FALSE(program.Exists("after.png")) << c.name;
    }
}

namespace {

// The first line of an end screen, white across the middle, and nothing
// above it.
bool ShowsAnEndScreen(const fw::TPixmap& frame) {
    return CountPixels(frame, 0, 384, 1024, 412, IsWhite) > 2000 &&
           CountPixels(frame, 0, 0, 1024, 384, [](Rgb p) { return !IsBlack(p); }) == 0;
}

}  // namespace

// One life each and a victory at two: the game ends with the first life won
// or the last player standing. A seeded game runs the same way every time;
// an Enter pressed during the game closes its end screen before it shows:
// no frame of that run shows it.
TEST(SnakesGame, ASeededGameOfComputerPlayersEndsTheSameWayEveryTime) {
    const std::string config = Config({{"StartPunktzahl", "1"}, {"SiegPunktzahl", "1"}});
    constexpr int kLast = 299;  // the game with seed 11 ends near frame 135
    constexpr int kEvery = 15;
    std::string captures;
    for (int frame = kFirstGameFrame; frame <= kLast; frame += kEvery)
        captures += At(frame, "capture " + FrameFile(frame));
    const std::string start = "seed 11\n" + kStartGame;
    const std::string end = At(kLast, "capture last.png") + At(kLast + 1, "close") + "limit 400\n";

    // The two runs are independent programs: they run side by side.
    Program first(config), second(config);
    auto run1 = std::async(std::launch::async, [&] { return first.Run(start + captures + end); });
    auto run2 = std::async(std::launch::async, [&] { return second.Run(start + captures + end); });
    const e2e::RunResult r1 = run1.get(), r2 = run2.get();
    ASSERT_EQ(r1.exitStatus, 0) << r1.Describe();
    ASSERT_EQ(r2.exitStatus, 0) << r2.Describe();
    int endShown = 0;  // the first captured frame that shows the end screen
    for (int frame = kFirstGameFrame; frame <= kLast; frame += kEvery) {
        const std::string name = FrameFile(frame);
        ASSERT_TRUE(first.Exists(name)) << name;
        EXPECT_EQ(ReadBytes(first / name), ReadBytes(second / name)) << name;
        fw::TPixmapPtr shown = LoadFrame(first / name);
        if (!endShown && shown && ShowsAnEndScreen(*shown)) endShown = frame;
    }
    fw::TPixmapPtr last = LoadFrame(first / "last.png");
    ASSERT_TRUE(last);
    EXPECT_FALSE(ShowsTitleMenu(*last));
    EXPECT_TRUE(ShowsAnEndScreen(*last));
    ASSERT_GT(endShown, kFirstGameFrame) << "the game had ended before it showed";

    // The same game with Enter pressed in it: the end screen first showed
    // in one of the frames since the capture before, and now none of them
    // shows it.
    Program withEnter(config);
    std::string everyFrame;
    for (int frame = endShown - kEvery + 1; frame <= endShown; ++frame)
        everyFrame += At(frame, "capture " + FrameFile(frame));
    const e2e::RunResult r3 = withEnter.Run(start + everyFrame + At(kFirstGameFrame + 3, "key hit KEY_RETURN") + end);
    ASSERT_EQ(r3.exitStatus, 0) << r3.Describe();
    for (int frame = endShown - kEvery + 1; frame <= endShown; ++frame) {
        fw::TPixmapPtr shown = LoadFrame(withEnter / FrameFile(frame));
        ASSERT_TRUE(shown);
        EXPECT_FALSE(ShowsAnEndScreen(*shown)) << "frame " << frame;
    }
    fw::TPixmapPtr menu = LoadFrame(withEnter / "last.png");
    ASSERT_TRUE(menu);
    EXPECT_TRUE(ShowsTitleMenu(*menu)) << "the end screen closed at once";
}
