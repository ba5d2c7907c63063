// The settings read at start: the brightening of dark player colours, the
// full-screen flag, and the Config.ini shipped beside the program.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "ConfigFile.h"
#include "Controls.h"
#include "Startup.h"
#include "framework/KeyCodes.h"
#include "tests/e2e/RunProgram.h"

namespace {

// The rule as stated: one step on each channel at a time, none above 255.
std::array<long long, 3> BrightenStepByStep(long long r, long long g, long long b) {
    // The model is kept in long long so that adding to very negative inputs cannot overflow. Each
    // pass raises all three channels by one, and a channel already at 255 stays there. Tracing (0,
    // 0, 0): after 42 passes the sum is 126, so a 43rd pass runs and ends at 129.
    while (r + g + b < 127) {
        r = std::min(r + 1, 255LL);
        g = std::min(g + 1, 255LL);
        b = std::min(b + 1, 255LL);
    }
    return {r, g, b};
}

// Each row follows the step rule. For (300, -500, -500), r is capped at 255 on the first pass, so
// the loop stops once 255 + 2g reaches 127, at g = -64. For (INT_MIN, 255, 255), g and b stay at
// 255, so r stops at -383, because -383 + 510 = 127.
TEST(Brighten, DarkColoursRiseUntilTheSumReaches127) {
    struct Case {
        std::array<int, 3> in, out;
    };
    const Case cases[] = {
        {{0, 0, 0}, {43, 43, 43}},
        {{126, 0, 0}, {127, 1, 1}},
        {{100, 20, 7}, {100, 20, 7}},     // exactly 127: unchanged
        {{300, 0, 0}, {300, 0, 0}},       // bright enough, even out of range
        {{300, -500, -500}, {255, -64, -64}},
        {{INT_MIN, 255, 255}, {-383, 255, 255}},
        {{INT_MIN, INT_MIN, INT_MIN}, {43, 43, 43}},  // ends at once, no overflow
    };
    // BrightenColor changes its three arguments in place, so each case copies its input first.
    for (const Case& c : cases) {
        int r = c.in[0], g = c.in[1], b = c.in[2];
        BrightenColor(r, g, b);
        EXPECT_EQ((std::array<int, 3>{r, g, b}), c.out) << c.in[0] << "," << c.in[1] << "," << c.in[2];
    }
    // The strides 37, 41 and 43 give 19, 18 and 17 values, so 5814 triples. These cover negative,
    // in-range and above-255 channels, and each one is compared with the step-by-step model.
    for (int r = -300; r <= 400; r += 37)
        for (int g = -300; g <= 400; g += 41)
            for (int b = -300; b <= 400; b += 43) {
                int rr = r, gg = g, bb = b;
                BrightenColor(rr, gg, bb);
                const auto want = BrightenStepByStep(r, g, b);
                // The results are widened to long long so that they compare directly with the
                // model's array.
                ASSERT_EQ((std::array<long long, 3>{rr, gg, bb}), want) << r << "," << g << "," << b;
            }
}

TEST(Settings, ReadFromTheFileAsAtStart) {
    e2e::TempDir dir;
    struct Case {
        const char* file;
        int fullscreen;
    };
    // The cases show that 5 and 1 both yield 1, while -3 and a missing key both yield 0.
    const Case flags[] = {
        {"[Graphic]\nFullscreen = 5\n", 1},
        {"[Graphic]\nFullscreen = -3\n", 0},
        {"[Graphic]\nFullscreen = 1\n", 1},
        {"", 0},
    };
    // Every case overwrites the same Config.ini in the temporary directory. ReadSettings hands
    // back the full-screen flag it read.
    for (const Case& c : flags) {
        dir.Write("Config.ini", c.file);
        EXPECT_EQ(ReadSettings(*ConfigFile::LoadConfig(dir / "Config.ini")), c.fullscreen) << c.file;
    }

    // Nothing in the file: every number 0, both colours brightened to 43.
    EXPECT_EQ(Spielerzahl, 0);
    EXPECT_EQ(StartPunktzahl, 0);
    EXPECT_FLOAT_EQ(Musiklevel, 0);
    // Each channel holds 43 / 255, because the black (0, 0, 0) is brightened to 43 per channel and
    // then scaled into 0..1.
    for (const auto& row : PlayerColors)
        for (float channel : row) EXPECT_FLOAT_EQ(channel, 43 / 255.0f);

    // Musiklevel 50 and Soundlevel 80 come back as 0.5 and 0.8. Player 0's (255, 128, 0) sums to
    // 383 and stays as it is, while player 1's (126, 0, 0) is raised to (127, 1, 1).
    dir.Write("Config.ini",
              "[Sound]\nMusiklevel = 50\nSoundlevel = 80\n"
              "[General]\nSpielerzahl = 2\nKIzahl = 3\nSiegPunktzahl = 15\nStartPunktzahl = 5\n"
              "[Control_Player0]\nColorR = 255\nColorG = 128\nColorB = 0\n"
              "[Control_Player1]\nColorR = 126\nColorG = 0\nColorB = 0\n");
    ReadSettings(*ConfigFile::LoadConfig(dir / "Config.ini"));
    EXPECT_FLOAT_EQ(Musiklevel, 0.5f);
    EXPECT_FLOAT_EQ(Soundlevel, 0.8f);
    EXPECT_EQ(Spielerzahl, 2);
    EXPECT_EQ(KIzahl, 3);
    EXPECT_EQ(SiegPunktzahl, 15);
    EXPECT_EQ(StartPunktzahl, 5);
    // TilesPerSide and FieldSize are not keys in this file. The test only checks that they hold 48
    // and 48 * 16 = 768.
    EXPECT_EQ(TilesPerSide, 48);
    EXPECT_EQ(FieldSize, 768);
    EXPECT_EQ(PlayerColors[0], (std::array<float, 3>{1.0f, 128 / 255.0f, 0.0f}));
    EXPECT_EQ(PlayerColors[1], (std::array<float, 3>{127 / 255.0f, 1 / 255.0f, 1 / 255.0f}));
}

// The file shipped beside the program.
TEST(ShippedConfig, IsInTheWritersOwnFormatWithEveryKey) {
    e2e::TempDir dir;
    // SNAKES_CONFIG_INI names the shipped file. The test works on a copy so that the shipped file
    // itself is never rewritten.
    const std::string shipped = e2e::FileContents(SNAKES_CONFIG_INI);
    ASSERT_FALSE(shipped.empty());
    const std::string copy = dir.Write("Config.ini", shipped);

    // Rewriting it unchanged gives the same bytes.
    ConfigFilePtr cfg = ConfigFile::LoadConfig(copy);
    // Writing a key back with the value it already has must leave the bytes unchanged. The copy is
    // compared only after Close.
    cfg->WriteData("Sound", "Musiklevel", cfg->ReadEntry("Sound", "Musiklevel"));
    ConfigFile::Close(cfg);
    EXPECT_EQ(e2e::FileContents(copy), shipped);

    // The file is loaded again because the earlier handle was passed to Close.
    cfg = ConfigFile::LoadConfig(copy);
    const std::pair<const char*, const char*> numbers[] = {
        {"Sound", "Musiklevel"}, {"Sound", "Soundlevel"},      {"General", "Spielerzahl"},
        {"General", "KIzahl"},   {"General", "SiegPunktzahl"}, {"General", "StartPunktzahl"},
        {"Graphic", "Fullscreen"},
    };
    // An empty string from ReadEntry counts as a missing key here.
    for (auto [section, key] : numbers) EXPECT_NE(cfg->ReadEntry(section, key), "") << key;
    // The shipped file asks for a window, so the full-screen flag is 0.
    EXPECT_EQ(ReadSettings(*cfg), 0);
    EXPECT_FLOAT_EQ(Musiklevel, 0.5f);
    EXPECT_FLOAT_EQ(Soundlevel, 0.8f);
    EXPECT_EQ(Spielerzahl, 1);
    EXPECT_EQ(KIzahl, 3);
    EXPECT_EQ(SiegPunktzahl, 15);
    EXPECT_EQ(StartPunktzahl, 5);

    // Two distinct bright colours, and five usable keys each, none shared,
    // none that the menus take (Enter, Escape).
    std::set<int> used;
    for (int player = 0; player < 2; ++player) {
        const std::string section = ControlSection(player);
        int rgb[3];
        const char* channels[3] = {"ColorR", "ColorG", "ColorB"};
        for (int i = 0; i < 3; ++i) {
            ASSERT_NE(cfg->ReadEntry(section, channels[i]), "") << section << channels[i];
            rgb[i] = std::stoi(cfg->ReadEntry(section, channels[i]));
            EXPECT_GE(rgb[i], 0);
            EXPECT_LE(rgb[i], 255);
        }
        // A channel of at least 200 puts the sum well above 127, so brightening never changes a
        // shipped colour.
        EXPECT_GE(std::max({rgb[0], rgb[1], rgb[2]}), 200) << section;
        for (const Control& control : kControls) {
            // A code of 0 means the entry names no key that KeyCode knows.
            const int code = KeyCode(cfg->ReadEntry(section, control.key));
            EXPECT_NE(code, 0) << section << " " << control.key;
            EXPECT_NE(code, fw::KEY_RETURN);
            EXPECT_NE(code, fw::KEY_ESCAPE);
            // A single set spans both players, so a key used twice, even by the two different
            // players, fails the insert.
            EXPECT_TRUE(used.insert(code).second) << section << " " << control.key << " shares its key";
        }
    }
    // PlayerColors was filled by the ReadSettings call above.
    EXPECT_NE(PlayerColors[0], PlayerColors[1]);

    // Player 1 on the arrow keys with Right Control for the tail slash,
    // player 2 on A, D, S, Q and W; both turn with the obvious pair.
    auto key = [&](int player, const char* action) {
        return KeyCode(cfg->ReadEntry(ControlSection(player), action));
    };
    auto keys = [&](int player) {
        std::set<int> codes;
        for (const Control& control : kControls) codes.insert(key(player, control.key));
        return codes;
    };
    // Only the set of keys is compared here, so the checks that follow pin down which of them turn
    // left and right.
    EXPECT_EQ(keys(0), (std::set<int>{fw::KEY_LEFT, fw::KEY_RIGHT, fw::KEY_UP, fw::KEY_DOWN, fw::KEY_RCONTROL}));
    EXPECT_EQ(key(0, "Left"), fw::KEY_LEFT);
    EXPECT_EQ(key(0, "Right"), fw::KEY_RIGHT);
    EXPECT_EQ(key(0, "TailHit"), fw::KEY_RCONTROL);
    // Player 2's letter keys are looked up through KeyCode by name, which keeps the expectation
    // independent of their numeric codes.
    EXPECT_EQ(keys(1), (std::set<int>{KeyCode("KEY_A"), KeyCode("KEY_D"), KeyCode("KEY_S"), KeyCode("KEY_Q"),
                                      KeyCode("KEY_W")}));
    EXPECT_EQ(key(1, "Left"), KeyCode("KEY_A"));
    EXPECT_EQ(key(1, "Right"), KeyCode("KEY_D"));
}

}  // namespace
