/*
 * Drives the player's Move through injected key presses on small maps and checks the centre's
 * pixel position, its map cell and item pickup. Each case puts the player on a cell centre, holds
 * keys through fw::internal::InjectKey, calls Move a set number of frames and then reads
 * v2dPositionReal. Injected keys stay down across Move calls, so each case releases them
 * afterwards, or they would still be held in the next table row.
 */
#include "Includes/GameObjectClass.h"
#include "Includes/GameObjectsProviderClass.h"
#include "TestSupport.h"
#include "framework/KeyCodes.h"
#include "framework/sdl/Internal.h"

namespace {

using P = TGameObjectsProvider;
constexpr int L = fw::KEY_LEFT, R = fw::KEY_RIGHT, U = fw::KEY_UP, D = fw::KEY_DOWN;

struct Cell {
    int x, y;
};

struct MoveCase {
    const char* name;
    Cell start;
    std::vector<Cell> blocked;
    std::vector<int> keys;
    int frames;
    // Worked numbers: from cell 2 (80) moving right against cell 3 stops at 85.5, 10.5 short of
    // that cell's edge at 96. From cell 0 moving left, 13 steps of 2.75 give 16 - 35.75 = -19.75.
    float x, y;  // the centre after the frames
};

// A 5 by 5 map; the player starts on a cell centre (cell * 32 + 16).
const MoveCase kMoveCases[] = {
    {"right against a wall", {2, 2}, {{3, 2}}, {R}, 10, 85.5f, 80},
    {"left against a wall", {2, 2}, {{1, 2}}, {L}, 10, 74.5f, 80},
    {"down against a wall", {2, 2}, {{2, 3}}, {D}, 10, 80, 85.5f},
    {"up against a wall", {2, 2}, {{2, 1}}, {U}, 10, 80, 74.5f},
    {"right edge of the map", {4, 2}, {}, {R}, 10, 149.5f, 80},
    {"bottom edge of the map", {2, 4}, {}, {D}, 10, 80, 149.5f},
    {"left edge: truncation lets the centre off the screen", {0, 2}, {}, {L}, 30, -19.75f, 80},
    {"top edge", {2, 0}, {}, {U}, 30, 80, -19.75f},
    {"diagonal stops before a blocked corner cell", {1, 1}, {{2, 2}}, {R, D}, 10, 53.5f, 53.5f},
    {"diagonal squeezes between cells touching at a corner", {1, 1}, {{2, 1}, {1, 2}}, {R, D}, 6, 64.5f, 64.5f},
    {"left and right cancel", {2, 2}, {}, {L, R}, 5, 80, 80},
    {"blocked start cell holds the player", {2, 2}, {{2, 2}}, {R, D}, 5, 80, 80},
};

class PlayerTest : public PlayTest {
protected:
    static void Hold(const std::vector<int>& keys, bool down = true) {
        for (int key : keys) fw::internal::InjectKey(key, down);
    }
    // Writes value (1 by default) into layer 0 of the current map; the cases use this to block
    // cells.
    static void Block(int x, int y, int value = 1) { P::CurrentMap->iaMapArray.At(x, y, 0) = value; }
    static TPlayer& Player() { return *P::CurrentPlayer; }
};

TEST_F(PlayerTest, MovementTable) {
    for (const MoveCase& c : kMoveCases) {
        // A fresh map per case drops the previous case's blocked cells; the player is only
        // repositioned.
        P::CurrentMap = TGameMap::Create(TVector2D(5, 5));
        for (const Cell& b : c.blocked) Block(b.x, b.y);
        Player().SetPosition(TVector2D(static_cast<float>(c.start.x), static_cast<float>(c.start.y)));
        Hold(c.keys);
        for (int i = 0; i < c.frames; ++i) Player().Move();
        // Releasing the keys keeps them from being held into the next case.
        Hold(c.keys, false);
        EXPECT_EQ(Player().v2dPositionReal->Get_X(), c.x) << c.name;
        EXPECT_EQ(Player().v2dPositionReal->Get_Y(), c.y) << c.name;
    }
}

// From 80, the first two steps reach 82.75 and 85.5. The third would reach 88.25, with the probe
// 10 pixels ahead at 98.25 inside blocked cell 3, so the player stays put.
TEST_F(PlayerTest, StepsOfTwoPointSevenFiveUntilTheProbeHitsTheWall) {
    Block(3, 2);
    Player().SetPosition(TVector2D(2, 2));
    Hold({R});
    std::vector<float> xs;
    for (int i = 0; i < 3; ++i) {
        Player().Move();
        xs.push_back(Player().v2dPositionReal->Get_X());
    }
    EXPECT_EQ(xs, (std::vector<float>{82.75f, 85.5f, 85.5f}));
}

// Right and down stop at 53.5 on both axes before blocked cell (2, 2). With down released, right
// alone moves one step to 56.25, because cell (2, 1) is open.
TEST_F(PlayerTest, ReleasingOneKeyOfADiagonalFreesTheOther) {
    Block(2, 2);
    Player().SetPosition(TVector2D(1, 1));
    Hold({R, D});
    for (int i = 0; i < 3; ++i) Player().Move();
    Hold({D}, false);
    Player().Move();
    EXPECT_EQ(Player().v2dPositionReal->Get_X(), 56.25f);
}

// With left and right cancelling, the centre stays at 90. v2dPositionMap follows the probe at 100,
// and 100 / 32 truncates to cell 3.
TEST_F(PlayerTest, CellIsTheProbeCell) {
    Player().v2dPositionReal = TVector2D::Create(90, 80);  // in cell 2, mid-step
    Player().v2dPositionMap = TVector2D::Create(2, 2);
    Hold({L, R});  // probe 10 pixels right of the centre, in cell 3
    Player().Move();
    EXPECT_EQ(Player().v2dPositionReal->Get_X(), 90.0f);
    EXPECT_EQ(Player().v2dPositionMap->Get_X(), 3.0f);

    Hold({L, R}, false);  // no key: the centre's own cell
    Player().Move();
    EXPECT_EQ(Player().v2dPositionMap->Get_X(), 2.0f);
}

// The centre goes 82.75, 85.5, 88.25. On frame 3 the probe at 98.25 enters cell 3, the map cell
// becomes 3, and that frame's UpdateAll takes the item there.
TEST_F(PlayerTest, ItemAheadIsTakenOnTheThirdFrame) {
    Player().SetPosition(TVector2D(2, 2));
    TFireItem::Create(TVector2D(3, 2));
    Hold({R});
    int takenOn = 0;
    for (int frame = 1; frame <= 5 && takenOn == 0; ++frame) {
        Player().Move();
        TGameObject::UpdateAll();
        if (Player().bHasFire) takenOn = frame;
    }
    EXPECT_EQ(takenOn, 3);
    EXPECT_EQ(Player().v2dPositionReal->Get_X(), 88.25f);  // centre still in its own cell
}

// Reset also restores fSpeed to 2.75, the step size every movement number above is built on.
TEST_F(PlayerTest, ResetClearsEveryFlag) {
    TPlayer& p = Player();
    p.bHasWater = p.bHasFire = p.bHasWind = p.bHasEarth = p.bHasKey = true;
    p.Reset();
    EXPECT_FALSE(p.bHasWater || p.bHasFire || p.bHasWind || p.bHasEarth || p.bHasKey);
    EXPECT_EQ(p.fSpeed, 2.75f);
    EXPECT_NE(p.tdiLight, nullptr);
}

}  // namespace
