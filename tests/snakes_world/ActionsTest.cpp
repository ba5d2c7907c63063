// The snake actions: timing, flags, cooldowns and their motion.
#include <cmath>

#include "Geometry.h"
#include "Projectiles.h"
#include "WorldFixture.h"

namespace world_test {
namespace {

class ActionsTest : public OwnedSnakes {
protected:
    // A snake at (300, 300) with heading 0 and its body laid straight behind.
    TSnakePtr Snake(int parts = 5) {
        auto s = TSnakeLiving::Create(parts, 300, 300, owner_, 0, 0, {0.5f, 0.5f, 0.5f});
        LayStraight(*s);
        return s;
    }
};

TEST_F(ActionsTest, SpawnStandsStillUntilATurnOrItsTenSeconds) {
    const int32_t start = FrameTime;
    {
        const auto s = Snake();
        EXPECT_EQ(s->ACTION->endTime, start + 10000);
        // Turned in its first frame: the spawn ends without a move.
        s->MOVE_Left();
        s->Move();
        EXPECT_EQ(s->posX, 300);
        EXPECT_EQ(s->ACTION->Flag(), 0);
        EXPECT_EQ(s->ACTION->endTime, FrameTime);  // cooldown 0
        s->Move();
        EXPECT_NEAR(s->posX, 300 + std::cos(3.5 * M_PI / 180), 1e-4);
    }
    const auto s = Snake();
    for (FrameTime = start; FrameTime <= start + 10000; FrameTime += 500) {
        s->Move();
        ASSERT_EQ(s->ACTION->Flag(), -1) << FrameTime - start;
    }
    FrameTime = start + 10001;
    s->Move();
    EXPECT_EQ(s->ACTION->Flag(), 0);
    EXPECT_EQ(s->posX, 300);
    s->Move();
    EXPECT_NEAR(s->posX, 301, 1e-4);
}

TEST_F(ActionsTest, SpawnRingShowsInTheFirstFrameAndEvery30th) {
    const auto s = Snake();
    struct Step {
        int call;
        std::size_t particles;
    } steps[] = {{1, 15}, {30, 15}, {31, 30}, {60, 30}, {61, 45}};
    int call = 0;
    for (const Step& st : steps) {
        while (call < st.call) {
            s->Move();
            ++call;
        }
        EXPECT_EQ(ParticleList->Count(), st.particles) << call;
    }
    for (const TPartikelPtr& p : *ParticleList) {
        ASSERT_NE(std::dynamic_pointer_cast<TPartikel_Spawn>(p), nullptr);
        EXPECT_EQ(p->posX, 300);
        EXPECT_EQ(p->posY, 300);
    }
}

TEST_F(ActionsTest, BiteLungesUntil60MsAreLeftThenCoolsDown2000) {
    const int32_t start = FrameTime;
    const auto s = Snake();
    s->Attack();
    ASSERT_EQ(s->ACTION->Flag(), 1);
    // Frames every 20 ms: FrameTime up to start + 1140 lunges (58 frames).
    float x = 300;
    for (int j = 0; j <= 57; ++j) {
        FrameTime = start + 20 * j;
        s->Move();
        x += 2;
        ASSERT_NEAR(s->posX, x, 1e-3) << j;
        ASSERT_EQ(s->ACTION->Flag(), 1) << j;
        s->Attack();  // no new action while the bite runs
    }
    FrameTime = start + 1160;
    s->Move();
    EXPECT_EQ(s->ACTION->Flag(), 0);
    EXPECT_EQ(s->ACTION->endTime, start + 1160 + 2000);
    EXPECT_NEAR(s->posX, x + 1, 1e-3);  // the idle action crawls in the same frame
    // The body followed the lunge.
    EXPECT_NEAR(PartAt(*s, 0)->posX, x + 1 - 16, 1e-3);
}

// Also across the wrap of the millisecond clock and after it: the first
// bulge step still comes in the choke's first frame.
TEST_F(ActionsTest, ChokeMovesTheBulgeToTheNeckAndSpits) {
    for (const int32_t start : {100000, INT32_MAX - 50, -5000}) {
        SCOPED_TRACE(start);
        FrameTime = start;
        ProjectileList->Clear();
        const auto s = Snake(3);
        const TSnakePartPtr tail = PartAt(*s, 2);
        TSnakeAction::CreateIdle(*s, -1);
        s->Choke();
        ASSERT_EQ(s->ACTION->Flag(), 2);
        auto* choke = dynamic_cast<TSnakeChoking*>(s->ACTION.get());
        ASSERT_NE(choke, nullptr);
        EXPECT_EQ(choke->tmpPart, tail);
        ASSERT_EQ(s->parts->Count(), 2u);
        EXPECT_EQ(choke->duration, 225);
        EXPECT_EQ(choke->endTime, ClockAfter(start, 225));
        EXPECT_EQ(choke->chokePos, 1);

        const float bulge = 4.8f;  // the tail part's radius
        // Frames 60 ms apart: a bulge step in each.
        struct Frame {
            float neck, second;
            int flag;
        } frames[] = {{0, bulge, 2}, {bulge, 0, 2}, {0, 0, 0}};
        for (int f = 0; f < 3; ++f) {
            FrameTime = ClockAfter(start, 60 * f);
            s->Move();
            EXPECT_NEAR(PartAt(*s, 0)->sSizeBoni, frames[f].neck, 1e-5) << f;
            EXPECT_NEAR(PartAt(*s, 1)->sSizeBoni, frames[f].second, 1e-5) << f;
            EXPECT_EQ(s->ACTION->Flag(), frames[f].flag) << f;
            EXPECT_NEAR(s->posX, 301 + f, 1e-3) << f;
        }
        EXPECT_EQ(s->ACTION->endTime, ClockAfter(start, 120 + 1000));  // the spit's cooldown

        // The spat part flies from the head along the heading, credited to the player.
        ASSERT_EQ(ProjectileList->Count(), 1u);
        const TGeschoss& shot = *ProjectileList->First();
        EXPECT_NEAR(shot.posX, 303, 1e-3);
        EXPECT_EQ(shot.posY, 300);
        EXPECT_EQ(shot.angle, 0);
        EXPECT_NEAR(shot.ssize, bulge, 1e-5);
        EXPECT_EQ(shot.aussehen, tail->aussehen);
        EXPECT_EQ(shot.speed, 2);
        EXPECT_EQ(shot.owner, 1);
        EXPECT_EQ(shot.color, s->color);
    }
}

TEST_F(ActionsTest, ChokeWhoseBodyWasBittenShortEndsWith2000) {
    const auto s = Snake(5);
    TSnakeAction::CreateIdle(*s, -1);
    s->Choke();
    auto* choke = dynamic_cast<TSnakeChoking*>(s->ACTION.get());
    ASSERT_NE(choke, nullptr);
    ASSERT_EQ(choke->chokePos, 3);
    s->parts->RemoveLast();
    s->parts->RemoveLast();  // two parts left: position 3 is gone
    s->Move();
    EXPECT_EQ(s->ACTION->Flag(), 0);
    EXPECT_EQ(s->ACTION->endTime, FrameTime + 2000);
    EXPECT_NEAR(s->posX, 302, 1e-3);  // the choke's crawl and the idle action's
    EXPECT_EQ(s->parts->Count(), 2u);  // the swallowed part is not given back
}

TEST_F(ActionsTest, TailSlashSidesAlternateAndItsStillPartDependsOnLength) {
    struct Case {
        int parts, slashStart;
    } cases[] = {{11, 4}, {5, 1}, {3, 0}, {2, 0}, {1, -1}};
    for (const Case& c : cases) {
        const auto s = Snake(c.parts);
        TSnakeAction::CreateIdle(*s, -1);
        s->SchwanzHieb();
        auto* slash = dynamic_cast<TSnakeTailSlash*>(s->ACTION.get());
        ASSERT_NE(slash, nullptr);
        EXPECT_EQ(slash->slashStart, c.slashStart) << c.parts;
        EXPECT_TRUE(slash->SlashDir == 1 || slash->SlashDir == -1);
        EXPECT_EQ(s->lastSlashDir, slash->SlashDir);
        EXPECT_EQ(slash->endTime, FrameTime + 300);
        EXPECT_EQ(slash->duration, 300);
        // The next slash goes the other way.
        const int first = slash->SlashDir;
        TSnakeAction::CreateIdle(*s, -1);
        s->SchwanzHieb();
        EXPECT_EQ(dynamic_cast<TSnakeTailSlash&>(*s->ACTION).SlashDir, -first);
        EXPECT_EQ(s->lastSlashDir, -first);
    }
}

TEST_F(ActionsTest, TailSlashEndsWith60MsLeftAndCoolsDown1500) {
    const int32_t start = FrameTime;
    const auto s = Snake();
    TSnakeAction::CreateIdle(*s, -1);
    s->SchwanzHieb();
    for (int32_t t = 0; t <= 240; t += 16) {
        FrameTime = start + t;
        s->Move();
        ASSERT_EQ(s->ACTION->Flag(), 3) << t;
    }
    FrameTime = start + 241;
    s->Move();
    EXPECT_EQ(s->ACTION->Flag(), 0);
    EXPECT_EQ(s->ACTION->endTime, start + 241 + 1500);
    EXPECT_NEAR(s->posX, 300 + 17, 1e-3);  // 16 slash frames and the idle frame, 1 pixel each
}

// Two snakes of eleven parts slash to opposite sides from the same place.
TEST_F(ActionsTest, TailSlashSwingsTheTailAndTheSidesMirror) {
    const int32_t start = FrameTime;
    const auto right = Snake(11), left = Snake(11);
    right->lastSlashDir = -1;  // next: +1
    left->lastSlashDir = 1;    // next: -1
    TSnakeAction::CreateIdle(*right, -1);
    TSnakeAction::CreateIdle(*left, -1);
    right->SchwanzHieb();
    left->SchwanzHieb();
    ASSERT_EQ(dynamic_cast<TSnakeTailSlash&>(*right->ACTION).SlashDir, 1);

    // First frame: t = 0, no part turns; with the slash's margin of 1 pixel
    // the neck, 17 from the head, is not pulled yet.
    right->Move();
    left->Move();
    for (int k = 0; k < 11; ++k) {
        EXPECT_FLOAT_EQ(PartAt(*right, k)->posY, 300) << k;
        EXPECT_FLOAT_EQ(PartAt(*left, k)->posY, 300) << k;
    }
    EXPECT_NEAR(PartAt(*right, 0)->posX, 284, 1e-4);

    for (int32_t t = 16; t <= 224; t += 16) {
        FrameTime = start + t;
        right->Move();
        left->Move();
    }
    for (int k = 0; k < 11; ++k) {
        EXPECT_NEAR(PartAt(*right, k)->posX, PartAt(*left, k)->posX, 1e-3) << k;
        EXPECT_NEAR(PartAt(*right, k)->posY - 300, 300 - PartAt(*left, k)->posY, 1e-3) << k;
    }
    // +1 swings clockwise on the screen: the tail behind a head heading +x goes up.
    EXPECT_LT(PartAt(*right, 10)->posY, 299);
    // The still front of the body (parts 1 to 4) stays on the line.
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(PartAt(*right, k)->posY, 300, 1e-3) << k;
}

TEST_F(ActionsTest, TailSlashOfABodyNoLongerThanItsStillPartSwingsNothing) {
    const int32_t start = FrameTime;
    for (int left : {4, 3, 2}) {
        const auto s = Snake(11);  // slashStart 4
        TSnakeAction::CreateIdle(*s, -1);
        s->SchwanzHieb();
        while (static_cast<int>(s->parts->Count()) > left) s->parts->RemoveLast();
        for (int32_t t = 0; t <= 224; t += 16) {
            FrameTime = start + t;
            s->Move();
        }
        FrameTime = start;
        for (const TSnakePartPtr& p : *s->parts) EXPECT_NEAR(p->posY, 300, 1e-3) << left;
        EXPECT_NEAR(s->posX, 315, 1e-3) << left;
    }
}

TEST_F(ActionsTest, MenuSnakeTurnsHalfWayAndKeepsItsHeadTwoPixelsFromThePointer) {
    const auto s = Snake(3);
    TSnakeMenue::Create(*s);
    EXPECT_EQ(s->ACTION->Flag(), -1);
    s->posX = 100;
    s->posY = 100;
    fw::internal::InjectMouseMove(400, 300);  // field point (272, 300)
    s->Move();
    // The pointer lies at atan(200 / 172) = 49.30 degrees from the head.
    EXPECT_NEAR(s->angle, 24.65, 0.01);
    EXPECT_NEAR(Distance(s->posX, s->posY, 272, 300), 2, 1e-4);
    for (auto [mx, my] : {std::pair{600, 100}, {130, 700}}) {
        fw::internal::InjectMouseMove(mx, my);
        s->Move();
        EXPECT_NEAR(Distance(s->posX, s->posY, mx - 128.0f, my), 2, 1e-4);
    }
}

}  // namespace
}  // namespace world_test
