// Computer players on small placed scenes: the capped distance, the probes,
// the target search and each rule of the choice a computer player makes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AIPlayer.h"
#include "Actions.h"
#include "Buffs.h"
#include "Game.h"
#include "Snake.h"
#include "Startup.h"
#include "Wall.h"
#include "framework/Random.h"
#include "tests/snakes/FreshWorld.h"

namespace {

struct Pt {
    float x, y;
    float size = 8;
};

constexpr float kLeft = -3.5f, kRight = 3.5f, kNoTurn = 0;

class AIScene : public ::testing::Test {
protected:
    void SetUp() override { snakes_test::ResetWorld({.seed = 1}); }
    void TearDown() override { CreateWorldLists(); }

    // The four invisible border walls, as every game has them.
    static void BorderWalls() { TGame game; }
    static void Wall(float x, float y, float w, float h) { WallList->AddLast(TWand::Create(x, y, w, h, 0)); }

    // A listed computer player whose snake lies at (x, y) heading angle with
    // the given parts; idle, free to start an action, and not immune.
    static TAISpielerPtr AddPlayer(float x, float y, float angle, const std::vector<Pt>& parts) {
        TAISpielerPtr ai = TSpieler::AddAI(0, Color{0.5f, 0.5f, 0.5f});
        PlayerList->AddLast(ai);
        TSnake& s = *ai->schlange;
        s.posX = x;
        s.posY = y;
        s.angle = angle;
        s.parts->Clear();
        for (const Pt& p : parts) s.parts->AddLast(TSnakePart::Create(p.x, p.y, p.size, 0, s.color));
        TSnakeAction::CreateIdle(s, -1);
        s.buff = Tbuff_nothing::Create(0, 0);
        return ai;
    }
    // The player under test: three parts trailing behind the head.
    static TAISpielerPtr AddComputer(float x = 400, float y = 400, float angle = 0) {
        const float bx = -std::cos(angle * 3.14159265f / 180), by = -std::sin(angle * 3.14159265f / 180);
        return AddPlayer(x, y, angle, {{x + 16 * bx, y + 16 * by, 8}, {x + 30 * bx, y + 30 * by, 6},
                                       {x + 40 * bx, y + 40 * by, 4}});
    }
    // Another player's snake: just a head.
    static TSnakePtr AddOther(float x, float y) { return AddPlayer(x, y, -90, {})->schlange; }
    // A corpse of owner (or of nobody) with the given head and parts.
    static TSnakePtr AddCorpse(float x, float y, const TSpielerPtr& owner, const std::vector<Pt>& parts = {},
                               int time = 600) {
        auto c = std::make_shared<TSnakeRotten>();
        c->posX = x;
        c->posY = y;
        c->owner = SnakeOwner(owner);
        c->time = time;
        for (const Pt& p : parts) c->parts->AddLast(TSnakePart::Create(p.x, p.y, p.size, 0, c->color));
        CorpseList->AddLast(c);
        return c;
    }

    static void CoolingDown(TSnake& s) { TSnakeAction::CreateIdle(s, 1000); }
    static void Biting(TSnake& s, int msLeft) {
        s.Attack();
        ASSERT_EQ(s.ACTION->Flag(), 1);
        s.ACTION->endTime = FrameTime + msLeft;
    }

    // The heading change and the action flag after one update.
    struct Outcome {
        float turn;
        int flag;
    };
    static Outcome RunUpdate(TAISpieler& ai) {
        const TSnakePtr s = ai.schlange;
        const float before = s->angle;
        EXPECT_EQ(ai.Update(), 0);
        EXPECT_EQ(ai.schlange, s) << "the snake died";
        return {s->angle - before, s->ACTION->Flag()};
    }

    // A seed after which the first Rand(lo, hi) gives (or, with not, avoids) value.
    static int SeedDrawing(int lo, int hi, int value, bool equal = true) {
        for (int seed = 1;; ++seed) {
            fw::SeedRnd(seed);
            if ((fw::Rand(lo, hi) == value) == equal) return seed;
        }
    }
};

// Points around the player under test at (400, 400) heading 0: 40 pixels
// ahead and 40 pixels out along each side probe. A head there is found by
// that probe alone, at its third point.
const Pt kAhead{440, 400}, kRightSide{428.28427f, 428.28427f}, kLeftSide{428.28427f, 371.71573f};
// A head just below the ahead probe: the probe's point lies 3.47 degrees right.
const Pt kAheadSlightlyRight{440, 404};

TEST(DistanceCapped, PlainWithinAndBeyondTheCap) {
    const struct {
        float cap, expected;
    } cases[] = {
        {-1, 50},        // no cap: the distance
        {100, 50},       // within the cap
        {50, 50},        // at the cap
        {40, 100000},    // Manhattan 70 < 160 passes, the distance 50 > 40
        {10, 100000},    // Manhattan 70 >= 40: beyond without the distance
    };
    for (const auto& c : cases) EXPECT_EQ(DistanceCapped(0, 0, 30, 40, c.cap), c.expected) << "cap " << c.cap;
}

// A wall box from x = wallX on: the first probe point whose square reaches
// it is the hit, so the points 6, 16, ... ahead and the radii 7, 10, ... show.
TEST_F(AIScene, CheckNextFramesProbePointsAndRadii) {
    const struct {
        int dist, step;
        float wallX;
        std::vector<float> expected;  // [stride-advanced distance, hit x, hit y, code]
    } cases[] = {
        {80, 10, 413, {15, 409.5f, 200, -1}},   // point 6, radius 7
        {80, 10, 452, {45, 444, 200, -1}},      // point 36, radius 16
        {80, 10, 491, {75, 478.5f, 200, -1}},   // point 66, radius 25: the last
        {80, 10, 491.5f, {}},
        {50, 10, 452, {45, 444, 200, -1}},      // a side probe's last point
        {50, 10, 452.5f, {}},
        {20, 2, 417, {9, 412.5f, 200, -1}},     // stride 1: points 6, 8 with radii 7, 10
        {20, 1, 445, {14, 429.5f, 200, -1}},    // stride 0: points 6 .. 14, radius +3 each
        {20, 0, 445, {14, 429.5f, 200, -1}},
        {20, -3, 445, {14, 429.5f, 200, -1}},
        {20, 0, 445.5f, {}},
    };
    for (const auto& c : cases) {
        WallList = fw::CreateList<TWandPtr>();
        PlayerList = fw::CreateList<TSpielerPtr>();
        Wall(c.wallX, 0, 100, 768);
        const TAISpielerPtr ai = AddComputer();
        EXPECT_EQ(ai->CheckNextFrames(c.dist, 4, c.step), c.expected)
            << "dist " << c.dist << " step " << c.step << " wall at " << c.wallX;
    }
}

TEST_F(AIScene, ProbeReportsTheSnakeHalfwayAndTheWallBeforeIt) {
    const TAISpielerPtr ai = AddComputer();
    AddOther(410, 404);
    EXPECT_EQ(ai->CheckNextFrames(80, 4, 10), (std::vector<float>{15, 408, 402, 2}));
    // A wall that the same point touches is reported instead.
    Wall(413, 0, 100, 768);
    EXPECT_EQ(ai->CheckNextFrames(80, 4, 10), (std::vector<float>{15, 409.5f, 200, -1}));
}

TEST_F(AIScene, TheFirstRuleThatAppliesIsTaken) {
    using Setup = void (*)(AIScene&, TAISpieler&, TSnake&);
    const struct {
        const char* rule;
        float x, y, angle;
        Setup setup;
        float turn;
        int flag;
    } cases[] = {
        {"clear way: nothing near keeps the heading", 400, 400, 0, [](AIScene&, TAISpieler&, TSnake&) {}, kNoTurn, 0},
        {"clear way: a target 6 degrees right", 400, 400, 0,
         [](AIScene&, TAISpieler&, TSnake&) { AddOther(400 + 200 * 0.9945219f, 400 + 200 * 0.1045285f); }, kRight, 0},
        {"clear way: a target 6 degrees left", 400, 400, 0,
         [](AIScene&, TAISpieler&, TSnake&) { AddOther(400 + 200 * 0.9945219f, 400 - 200 * 0.1045285f); }, kLeft, 0},
        {"clear way: a target 4 degrees off is within the band", 400, 400, 0,
         [](AIScene&, TAISpieler&, TSnake& s) {
             s.laenge = 12;  // no spit
             AddOther(400 + 200 * 0.9975641f, 400 + 200 * 0.0697565f);
         },
         kNoTurn, 0},
        {"blocked ahead and right: walls", 700, 720, 0, [](AIScene&, TAISpieler&, TSnake&) { BorderWalls(); }, kLeft, 0},
        {"blocked ahead and left: walls", 700, 48, 0, [](AIScene&, TAISpieler&, TSnake&) { BorderWalls(); }, kRight, 0},
        {"prey ahead: a snake", 400, 400, 0, [](AIScene&, TAISpieler&, TSnake&) { AddOther(kAhead.x, kAhead.y); }, kNoTurn,
         1},
        {"prey ahead: an immune snake is bitten all the same", 400, 400, 0,
         [](AIScene&, TAISpieler&, TSnake&) { AddOther(kAhead.x, kAhead.y)->buff = TBuff_Godmode::Create(1, 3000); },
         kNoTurn, 1},
        {"prey right: a snake", 400, 400, 0,
         [](AIScene&, TAISpieler&, TSnake&) { AddOther(kRightSide.x, kRightSide.y); }, kRight, 1},
        {"prey left: a snake", 400, 400, 0, [](AIScene&, TAISpieler&, TSnake&) { AddOther(kLeftSide.x, kLeftSide.y); },
         kLeft, 1},
        {"prey ahead, something right: snakes", 400, 400, 0,
         [](AIScene&, TAISpieler&, TSnake&) {
             AddOther(kAhead.x, kAhead.y);
             AddOther(kRightSide.x, kRightSide.y);
         },
         kLeft, 1},
        {"prey ahead, something left: snakes", 400, 400, 0,
         [](AIScene&, TAISpieler&, TSnake&) {
             AddOther(kAhead.x, kAhead.y);
             AddOther(kLeftSide.x, kLeftSide.y);
         },
         kRight, 1},
        {"biting, prey ahead: with 501 ms left it steers for the snake", 400, 400, 0,
         [](AIScene&, TAISpieler&, TSnake& s) {
             Biting(s, 501);
             AddOther(kAheadSlightlyRight.x, kAheadSlightlyRight.y);
         },
         kRight, 1},
        {"biting, prey ahead: not with 500 ms left; dodge ahead turns away", 400, 400, 0,
         [](AIScene&, TAISpieler&, TSnake& s) {
             Biting(s, 500);
             AddOther(kAheadSlightlyRight.x, kAheadSlightlyRight.y);
         },
         kLeft, 1},
        {"biting, prey right: a snake", 400, 400, 0,
         [](AIScene&, TAISpieler&, TSnake& s) {
             Biting(s, 501);
             AddOther(kRightSide.x, kRightSide.y);
         },
         kRight, 1},
        {"biting, prey right: not with 500 ms left; dodge right turns away", 400, 400, 0,
         [](AIScene&, TAISpieler&, TSnake& s) {
             Biting(s, 500);
             AddOther(kRightSide.x, kRightSide.y);
         },
         kLeft, 1},
        {"biting, prey left: a snake", 400, 400, 0,
         [](AIScene&, TAISpieler&, TSnake& s) {
             Biting(s, 501);
             AddOther(kLeftSide.x, kLeftSide.y);
         },
         kLeft, 1},
        {"biting, prey left: not with 500 ms left; dodge left turns away", 400, 400, 0,
         [](AIScene&, TAISpieler&, TSnake& s) {
             Biting(s, 500);
             AddOther(kLeftSide.x, kLeftSide.y);
         },
         kRight, 1},
        {"dodge right: a wall", 400, 720, 0, [](AIScene&, TAISpieler&, TSnake&) { BorderWalls(); }, kLeft, 0},
        {"dodge right: not from a snake it may bite, the own body ahead", 400, 400, 0,
         [](AIScene&, TAISpieler&, TSnake& s) {
             s.parts->AddLast(TSnakePart::Create(446, 400, 8, 0, s.color));
             AddOther(kRightSide.x, kRightSide.y);
         },
         kNoTurn, 0},
        {"dodge right: the same while cooling down turns away", 400, 400, 0,
         [](AIScene&, TAISpieler&, TSnake& s) {
             CoolingDown(s);
             s.parts->AddLast(TSnakePart::Create(446, 400, 8, 0, s.color));
             AddOther(kRightSide.x, kRightSide.y);
         },
         kLeft, 0},
        {"dodge left: a wall", 400, 48, 0, [](AIScene&, TAISpieler&, TSnake&) { BorderWalls(); }, kRight, 0},
        // A wall's point lies halfway to its top-left corner.
        {"dodge ahead: the right wall, its point up the field", 700, 400, 0,
         [](AIScene&, TAISpieler&, TSnake&) { BorderWalls(); }, kRight, 0},
        {"dodge ahead: the left wall, its point up the field", 68, 400, 180,
         [](AIScene&, TAISpieler&, TSnake&) { BorderWalls(); }, kLeft, 0},
        {"dodge ahead: a snake while cooling down", 400, 400, 0,
         [](AIScene&, TAISpieler&, TSnake& s) {
             CoolingDown(s);
             AddOther(kAheadSlightlyRight.x, kAheadSlightlyRight.y);
         },
         kLeft, 0},
    };
    for (const auto& c : cases) {
        CreateWorldLists();
        const TAISpielerPtr ai = AddComputer(c.x, c.y, c.angle);
        c.setup(*this, *ai, *ai->schlange);
        const Outcome out = RunUpdate(*ai);
        EXPECT_EQ(out.turn, c.turn) << c.rule;
        EXPECT_EQ(out.flag, c.flag) << c.rule;
    }
}

// Dodge ahead with the own body dead ahead: the probe's point lies exactly
// on the heading, and a coin decides.
TEST_F(AIScene, DodgeAheadTossesACoinForAHitDeadAhead) {
    for (int side : {0, 1}) {
        CreateWorldLists();
        const TAISpielerPtr ai = AddComputer();
        ai->schlange->parts->AddLast(TSnakePart::Create(446, 400, 8, 0, ai->schlange->color));
        fw::SeedRnd(SeedDrawing(0, 1, side));
        EXPECT_EQ(RunUpdate(*ai).turn, side == 0 ? kLeft : kRight);
    }
}

// A clear way spits (flag 2) at a living target straight ahead, more than
// 100 pixels off, when the snake was made with 3 to 11 parts and Rand(0, 10)
// gives 0.
TEST_F(AIScene, ClearWaySpitsAtATargetFarAhead) {
    const struct {
        const char* label;
        float targetDistance;
        int laenge;
        bool drawZero;
        int flag;
    } cases[] = {
        {"a target 200 ahead, the draw 0", 200, 5, true, 2},
        {"the draw not 0", 200, 5, false, 0},
        {"made with 12 parts", 200, 12, true, 0},
        {"made with 11 parts", 200, 11, true, 2},
        {"made with 2 parts", 200, 2, true, 0},
        {"made with 3 parts", 200, 3, true, 2},
        {"the target 100 ahead", 100, 5, true, 0},
        {"the target 101 ahead", 101, 5, true, 2},
        {"no target", 0, 5, true, 0},
    };
    for (const auto& c : cases) {
        CreateWorldLists();
        const TAISpielerPtr ai = AddComputer();
        ai->schlange->laenge = c.laenge;
        if (c.targetDistance > 0) AddOther(400 + c.targetDistance, 400);
        fw::SeedRnd(SeedDrawing(0, 10, 0, c.drawZero));
        EXPECT_EQ(RunUpdate(*ai).flag, c.flag) << c.label;
    }
}

// A cut-off tail is marked killed: aimed at (it is all there is), it draws
// no spit, while a whole corpse at the same place does.
TEST_F(AIScene, ClearWaySpitsOnlyAtTargetsNotKilled) {
    for (bool killed : {false, true}) {
        CreateWorldLists();
        const TAISpielerPtr ai = AddComputer(400, 400, 225);  // toward (-1000, -1000)
        const TSnakePtr corpse = AddCorpse(-1000, -1000, nullptr);
        corpse->isKilled = killed ? 1 : 0;
        corpse->isRottenPart = killed ? 1 : 0;
        fw::SeedRnd(SeedDrawing(0, 10, 0));
        const Outcome out = RunUpdate(*ai);
        EXPECT_EQ(ai->target, corpse);
        EXPECT_EQ(out.turn, kNoTurn);
        EXPECT_EQ(out.flag, killed ? 0 : 2) << (killed ? "tail" : "corpse");
    }
}

TEST_F(AIScene, FindTargetCorpsesFirstAndTies) {
    const TAISpielerPtr ai = AddComputer();
    const TSnake& head = *ai->schlange;

    // The nearest: a player 10 away beats a corpse 75 away.
    const TSnakePtr near = AddOther(410, 400);
    const TSnakePtr corpse75 = AddCorpse(475, 400, nullptr);
    EXPECT_EQ(FindTarget(head, -1), near);
    // A corpse nearer than 75 wins at once, even over a nearer snake.
    const TSnakePtr corpse74 = AddCorpse(474, 400, nullptr);
    EXPECT_EQ(FindTarget(head, -1), corpse74);
    // With a given distance the corpse range is 100, whatever the cap.
    CorpseList->Remove(corpse74);
    EXPECT_EQ(FindTarget(head, 20), corpse75);
    CorpseList->Remove(corpse75);
    EXPECT_EQ(FindTarget(head, 20), near);
    const TSnakePtr corpse99 = AddCorpse(400, 499, nullptr);
    EXPECT_EQ(FindTarget(head, 20), corpse99);
    // 30 frames or fewer left: not a target.
    corpse99->time = 30;
    EXPECT_EQ(FindTarget(head, 20), near);
    corpse99->time = 31;
    EXPECT_EQ(FindTarget(head, 20), corpse99);
}

TEST_F(AIScene, FindTargetTiesKeepTheEarlierAndCorpsesComeFirst) {
    const TAISpielerPtr ai = AddComputer();
    const TSnake& head = *ai->schlange;
    const TSnakePtr first = AddOther(400, 200);
    AddOther(400, 600);
    EXPECT_EQ(FindTarget(head, -1), first);
    const TSnakePtr corpse = AddCorpse(200, 400, nullptr);
    AddCorpse(600, 400, nullptr);
    EXPECT_EQ(FindTarget(head, -1), corpse);
    // Beyond the given distance, or at it, nothing.
    EXPECT_EQ(FindTarget(head, 200), nullptr);
    EXPECT_EQ(FindTarget(head, 200.01f), corpse);
}

TEST_F(AIScene, FindTargetSkipsTheOwnSnakeButNotTheOwnCorpse) {
    const TAISpielerPtr ai = AddComputer();
    const TSnake& head = *ai->schlange;
    EXPECT_EQ(FindTarget(head, -1), nullptr);
    const TSnakePtr own = AddCorpse(400, 300, ai);
    EXPECT_EQ(FindTarget(head, -1), own);
    // A waiting player has no snake to aim at.
    const TAISpielerPtr waiting = AddPlayer(400, 390, 0, {});
    waiting->schlange = nullptr;
    EXPECT_EQ(FindTarget(head, -1), own);
}

// Only the first listed player with the owner's number is left out: with a
// twin of that number listed before it, the player's own snake is a
// candidate, at distance 0.
TEST_F(AIScene, FindTargetLeavesOutOnlyTheFirstPlayerWithTheOwnersNumber) {
    const TAISpielerPtr twin = AddPlayer(400, 200, 0, {});
    const TAISpielerPtr ai = AddComputer();
    AddOther(400, 450);
    twin->index = ai->index;
    EXPECT_EQ(FindTarget(*ai->schlange, -1), ai->schlange);
}

TEST_F(AIScene, TargetCorpseKeptAfterItLeftTheList) {
    const TAISpielerPtr ai = AddComputer();
    const TSnakePtr corpse = AddCorpse(400, 300, nullptr);
    RunUpdate(*ai);
    EXPECT_EQ(ai->target, corpse);
    CorpseList->Remove(corpse);
    RunUpdate(*ai);
    EXPECT_EQ(ai->target, corpse);
    // A nearer snake takes its place.
    const TSnakePtr nearer = AddOther(350, 390);
    RunUpdate(*ai);
    EXPECT_EQ(ai->target, nearer);
}

// A target that dies is no player's snake any more. Only its killed mark
// starts a fresh search, which finds the farther snake; without the mark the
// search for something nearer finds nothing and the target stays.
TEST_F(AIScene, KilledTargetIsReplaced) {
    for (bool marked : {true, false}) {
        CreateWorldLists();
        const TAISpielerPtr ai = AddComputer();
        const TAISpielerPtr victim = AddPlayer(400, 300, -90, {});
        const TSnakePtr first = victim->schlange;
        const TSnakePtr second = AddOther(400, 200);
        RunUpdate(*ai);
        EXPECT_EQ(ai->target, first);
        victim->schlange = nullptr;
        first->isKilled = marked ? 1 : 0;
        RunUpdate(*ai);
        EXPECT_EQ(ai->target, marked ? second : first) << (marked ? "marked" : "not marked");
    }
}

TEST_F(AIScene, OutBelowOneLifeAndWaitingForTheRespawn) {
    const TAISpielerPtr ai = AddComputer();
    EXPECT_EQ(TAISpieler().index, 1);
    ai->lives = 0.5f;
    EXPECT_EQ(ai->Update(), -1);
    ai->lives = 1;
    ai->schlange = nullptr;
    ai->respawnTime = FrameTime;
    EXPECT_EQ(ai->Update(), 0);
    EXPECT_EQ(ai->schlange, nullptr);  // still waiting: the time is not yet past
    FrameTime += 1;
    EXPECT_EQ(ai->Update(), 0);
    EXPECT_NE(ai->schlange, nullptr);
}

}  // namespace
