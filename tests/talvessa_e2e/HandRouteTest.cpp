// The first two Tutorial maps played with keys worked out by hand from the
// map text, and the order of the steps inside one frame, both seen in the
// real program's captured frames.
//
// The arithmetic: cell (x, y) covers pixels x*32 .. x*32+31 and its centre is
// (x*32+16, y*32+16); a held arrow key moves the centre 2.75 pixels a frame;
// the player's cell is that of the probe 10 pixels beyond the new centre in
// the direction of the keys. A key pressed "at F" moves the player in frame F
// and each frame after it, up to the frame in which it is released.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TalvessaRun.h"

namespace {

struct KeyStep {
    int frame;
    const char* change;  // "down KEY_RIGHT" and so on
};

// Map 1 (Tutorial/01.txt): start S (8,9) at pixel (272, 304); key K (15,15);
// exit X (23,9); column 15 is the only way between row 9 and the key's room.
const KeyStep kMap1[] = {
    {0, "down KEY_RIGHT"},  // 80 frames: x 272 -> 492, in column 15 (480..511)
    {80, "up KEY_RIGHT"},
    {80, "down KEY_DOWN"},  // 61 frames: y 304 -> 471.75; the probe 481.75 enters the key's cell in frame 140
    {141, "up KEY_DOWN"},
    {141, "down KEY_UP"},  // 60 frames: y -> 306.75, back in row 9 (288..319)
    {201, "up KEY_UP"},
    {201, "down KEY_RIGHT"},  // 86 frames: x -> 728.5; the probe 738.5 enters the exit's cell in frame 286
    {287, "up KEY_RIGHT"},
};

// Map 2 (Tutorial/02.txt), drawn from frame 287: start S (10,13) at (336, 432);
// water w (14,8) up the corridor of column 14; fire walls F in column 17;
// key K (22,13); exit X (24,15).
const KeyStep kMap2[] = {
    {288, "down KEY_RIGHT"},  // 46 frames: x 336 -> 462.5, in column 14 (448..479)
    {334, "up KEY_RIGHT"},
    {334, "down KEY_UP"},  // 49 frames: y -> 297.25; the probe 287.25 takes the water in frame 382
    {383, "up KEY_UP"},
    {383, "down KEY_DOWN"},  // 49 frames: y -> 432, row 13 again
    {432, "up KEY_DOWN"},
    {432, "down KEY_RIGHT"},  // 117 frames through the fire walls' cells: the key in frame 516
                              // (x 696.25, probe 706.25); x -> 784.25, in column 24
    {549, "up KEY_RIGHT"},
    {549, "down KEY_DOWN"},  // 14 frames: y -> 470.5; the probe 480.5 enters the exit's cell in frame 562
    {563, "up KEY_DOWN"},
};

constexpr int kMap1ExitFrame = 286;
constexpr int kMap2ExitFrame = 562;

// The capture of frame f: "f<f>.png". Appended piece by piece: g++ 12 warns
// wrongly about a chain of string concatenations here.
std::string FrameFile(int f) {
    std::string name = "f";
    name += std::to_string(f);
    name += ".png";
    return name;
}

std::string Script(const std::vector<KeyStep>& steps, const std::vector<int>& captures, int escapeFrame) {
    std::string script;
    for (const KeyStep& s : steps) script += "at " + std::to_string(s.frame) + " key " + s.change + "\n";
    for (int f : captures) script += "at " + std::to_string(f) + " capture " + FrameFile(f) + "\n";
    script += "at " + std::to_string(escapeFrame) + " key hit KEY_ESCAPE\n";
    return script + "limit " + std::to_string(escapeFrame + 10) + "\n";
}

std::vector<KeyStep> Steps(bool withMap2) {
    std::vector<KeyStep> steps(std::begin(kMap1), std::end(kMap1));
    if (withMap2) steps.insert(steps.end(), std::begin(kMap2), std::end(kMap2));
    return steps;
}

struct Seen {
    int frame;
    float playerX, playerY;
    int floorX, floorY;  // a cell that shows a floor tile
    int rockX, rockY;    // and one that shows rock
    const char* what;
};

TEST(TalvessaHandRoute, FirstTwoMapsArePlayedWithKeysWorkedOutFromTheMapText) {
    e2e::TempDir dir;
    // Cells whose tile tells the maps apart and that nothing is drawn over.
    const std::vector<Seen> seen = {
        {140, 492, 471.75f, 13, 15, 14, 12, "map 1, the frame the key is taken"},
        {285, 725.75f, 306.75f, 20, 9, 11, 13, "map 1, one frame before the exit"},
        {286, 336, 432, 20, 9, 11, 13, "map 1's tiles, the player on map 2's start"},
        {287, 336, 432, 11, 13, 20, 9, "map 2"},
        {382, 462.5f, 297.25f, 13, 9, 13, 10, "map 2, the frame the water is taken"},
        {561, 784.25f, 467.75f, 23, 14, 26, 14, "map 2, one frame before the exit"},
        {562, 528, 432, 9, 14, 3, 13, "map 2's tiles, the player on map 3's start (16,13)"},
        {563, 528, 432, 3, 13, 9, 14, "map 3"},
    };
    std::vector<int> captures;
    for (const Seen& s : seen) captures.push_back(s.frame);
    const auto r = RunTalvessa(TALVESSA_DIR, dir, Script(Steps(true), captures, kMap2ExitFrame + 2));
    ASSERT_EQ(r.exitStatus, 0) << r.Describe();
    EXPECT_EQ(DebugLogLines(r.out), (std::vector<std::string>{"DebugLog:Data/bin/Maps/Tutorial/01.mmp",
                                                               "DebugLog:Data/bin/Maps/Tutorial/02.mmp",
                                                               "DebugLog:Data/bin/Maps/Tutorial/03.mmp"}));
    for (const Seen& s : seen) {
        SCOPED_TRACE(FrameFile(s.frame) + ": " + s.what);
        const fw::TPixmapPtr frame = LoadFrame(dir / FrameFile(s.frame));
        ASSERT_TRUE(frame);
        EXPECT_TRUE(PlayerAt(*frame, s.playerX, s.playerY));
        EXPECT_TRUE(FloorCell(*frame, s.floorX, s.floorY));
        EXPECT_FALSE(FloorCell(*frame, s.rockX, s.rockY));
    }
}

// Inside one frame: tiles, the player's move, objects drawn, objects updated
// (pickups, vanishing walls, the exit), the player drawn last.
TEST(TalvessaFrameOrder, ObjectsAreDrawnBeforeTheyAreUpdatedAndTheNewMapShowsTheFrameAfterTheChange) {
    e2e::TempDir dir;
    const auto r = RunTalvessa(TALVESSA_DIR, dir, Script(Steps(false), {140, 141, 286, 287}, 288));
    ASSERT_EQ(r.exitStatus, 0) << r.Describe();

    // The key's cell (15,15), below the rows the player covers (up to 481.75).
    const fw::TPixmapPtr taken = LoadFrame(dir / FrameFile(140));
    const fw::TPixmapPtr after = LoadFrame(dir / FrameFile(141));
    ASSERT_TRUE(taken && after);
    EXPECT_GT(CountPixels(*taken, 480, 484, 512, 512, Golden), 20) << "the key taken in frame 140 is still drawn";
    EXPECT_EQ(CountPixels(*after, 480, 484, 512, 512, Golden), 0) << "and gone in frame 141";

    // The change to map 2 in frame 286: map 1's tiles and objects (its open
    // exit on (23,9)) with the player already on map 2's start (10,13), which
    // is rock on map 1. Map 2's tiles and objects (the fire walls of column
    // 17) from frame 287 on.
    const fw::TPixmapPtr change = LoadFrame(dir / FrameFile(286));
    const fw::TPixmapPtr next = LoadFrame(dir / FrameFile(287));
    ASSERT_TRUE(change && next);
    EXPECT_GT(CountPixels(*change, 736, 288, 768, 320, NearWhite), 10) << "map 1's open exit";
    EXPECT_FALSE(FloorCell(*change, 10, 13));
    EXPECT_TRUE(PlayerAt(*change, 336, 432));
    EXPECT_EQ(CountPixels(*change, 544, 352, 576, 512, Fiery), 0) << "no fire wall of map 2 yet";
    EXPECT_EQ(CountPixels(*next, 736, 288, 768, 320, NearWhite), 0) << "map 1's exit gone";
    EXPECT_TRUE(FloorCell(*next, 10, 13));
    EXPECT_TRUE(PlayerAt(*next, 336, 432));
    for (int row = 11; row <= 15; ++row)
        EXPECT_GT(CountPixels(*next, 544, row * 32, 576, row * 32 + 32, Fiery), 100) << "fire wall on (17," << row << ")";
}

// Walking onto the exit without the key: 175 frames right from (272, 304)
// put the centre at 753.25, inside the exit's cell (736..767). The player,
// drawn last, shows over the closed exit.
TEST(TalvessaFrameOrder, ThePlayerIsDrawnOverTheObjects) {
    e2e::TempDir dir;
    const auto r = RunTalvessa(TALVESSA_DIR, dir, Script({{0, "down KEY_RIGHT"}}, {174}, 175));
    ASSERT_EQ(r.exitStatus, 0) << r.Describe();
    EXPECT_EQ(DebugLogLines(r.out).size(), 1u) << "no key: the exit loads nothing";
    const fw::TPixmapPtr frame = LoadFrame(dir / FrameFile(174));
    ASSERT_TRUE(frame);
    EXPECT_TRUE(PlayerAt(*frame, 753.25f, 304));
}

}  // namespace
