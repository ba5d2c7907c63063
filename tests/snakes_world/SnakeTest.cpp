// Snake bodies: construction, taper, follow rule, growth, turning, the start
// of actions and corpse copies.
#include <cmath>

#include "WorldFixture.h"

namespace world_test {
namespace {

using SnakeTest = OwnedSnakes;

TEST_F(SnakeTest, NewFivePartSnakeTapersOnOnePointBehindTheHead) {
    const auto s = TSnakeLiving::Create(5, 100, 100, owner_, 0, 2, {0.5f, 0.5f, 0.5f});
    ASSERT_EQ(s->parts->Count(), 5u);
    int k = 0;
    for (const TSnakePartPtr& p : *s->parts) {
        EXPECT_FLOAT_EQ(p->posX, 84) << k;
        EXPECT_FLOAT_EQ(p->posY, 100) << k;
        EXPECT_NEAR(p->sSize, kFiveRadii[k], 1e-5) << k;
        EXPECT_EQ(p->aussehen, 2);
        ++k;
    }
    EXPECT_EQ(s->laenge, 5);
    EXPECT_EQ(s->aussehen, 2);
    EXPECT_EQ(s->ACTION->Flag(), -1);  // spawning

    const auto three = TSnakeLiving::Create(3, 100, 100, owner_, 0, 0, {});
    const float taper3[] = {8, 6.4f, 4.8f};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(PartAt(*three, i)->sSize, taper3[i], 1e-5) << i;
}

TEST_F(SnakeTest, FollowRulePullsAndNeverPushes) {
    const auto s = TSnakeLiving::Create(5, 100, 100, owner_, 0, 0, {});
    // Head x -> x of the five parts, worked by hand from the follow distances
    // 16, 15.04, 13.12, 11.2 and 9.28.
    struct Step {
        float headX;
        float parts[5];
    } steps[] = {
        {101, {85, 84, 84, 84, 84}},
        {110, {94, 84, 84, 84, 84}},
        {120, {104, 88.96f, 84, 84, 84}},
        {140, {124, 108.96f, 95.84f, 84.64f, 84}},
    };
    for (const Step& st : steps) {
        s->posX = st.headX;
        s->TeileAnpassen();
        for (int k = 0; k < 5; ++k) {
            EXPECT_NEAR(PartAt(*s, k)->posX, st.parts[k], 1e-3) << "head " << st.headX << " part " << k;
            EXPECT_FLOAT_EQ(PartAt(*s, k)->posY, 100);
        }
    }
    // Every part faces its predecessor, ahead of it along +x.
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(PartAt(*s, k)->angle, 0, 1e-4) << k;
    // The head turning back over the body pushes nothing.
    s->posX = 120;
    s->TeileAnpassen();
    EXPECT_NEAR(PartAt(*s, 0)->posX, 124, 1e-3);
    EXPECT_NEAR(PartAt(*s, 0)->angle, -180, 1e-4);  // toward the head, behind it now
}

TEST_F(SnakeTest, GrowthInsertsANeckOnePixelBehindTheOldOne) {
    const auto s = TSnakeLiving::Create(5, 100, 100, owner_, 90, 0, {0.5f, 0.6f, 0.7f});
    LayStraight(*s);
    const TSnakePartPtr oldNeck = PartAt(*s, 0);
    ASSERT_NEAR(oldNeck->posY, 84, 1e-4);
    s->AddPart(TSnakePart::Create(0, 0, 3, 6, {0.1f, 0.1f, 0.1f}), {0.2f, 0.2f, 0.2f});
    ASSERT_EQ(s->parts->Count(), 6u);
    const TSnakePartPtr neck = PartAt(*s, 0);
    EXPECT_EQ(PartAt(*s, 1), oldNeck);
    EXPECT_NEAR(neck->posX, 100, 1e-4);
    EXPECT_NEAR(neck->posY, 83, 1e-4);  // 1 pixel further back along heading 90
    EXPECT_EQ(neck->angle, oldNeck->angle);
    EXPECT_FLOAT_EQ(neck->sSize, 3);
    EXPECT_EQ(neck->aussehen, 6);
    EXPECT_EQ(neck->color, (Color{0.5f, 0.6f, 0.7f, 0}));  // four-entry copy of the snake's colour

    // The next follow step pulls the new neck to touch the head: 8 + 3.
    s->TeileAnpassen();
    EXPECT_NEAR(neck->posY, 89, 1e-4);
}

// A snake without parts has no neck to grow from.
TEST_F(SnakeTest, GrowingAnEmptyBodyAddsNothing) {
    const auto s = TSnakeLiving::Create(0, 100, 100, owner_, 0, 0, {});
    EXPECT_EQ(s->parts->Count(), 0u);
    s->AddPart(TSnakePart::Create(0, 0, 8, 0, {}), {});
    EXPECT_EQ(s->parts->Count(), 0u);
}

TEST_F(SnakeTest, TurningIsNeverWrapped) {
    const auto s = TSnakeLiving::Create(5, 100, 100, owner_, 0, 0, {});
    for (int i = 0; i < 103; ++i) s->MOVE_Right();
    EXPECT_EQ(s->angle, 360.5f);
    for (int i = 0; i < 206; ++i) s->MOVE_Left();
    EXPECT_EQ(s->angle, -360.5f);
}

TEST_F(SnakeTest, CreateArguments) {
    // -1000 draws a heading in [0, 359.9999); any other value is kept.
    for (int i = 0; i < 50; ++i) {
        const auto s = TSnakeLiving::Create(5, 100, 100, owner_, -1000, -1, {});
        EXPECT_GE(s->angle, 0);
        EXPECT_LT(s->angle, 359.9999f);
        EXPECT_GE(s->aussehen, 0);
        EXPECT_LE(s->aussehen, 7);
    }
    EXPECT_EQ(TSnakeLiving::Create(5, 100, 100, owner_, -999.9f, 0, {})->angle, -999.9f);

    // An empty colour takes a four-entry owner colour, else white.
    owner_->color = {1, 1, 1, 0.65f};
    EXPECT_EQ(TSnakeLiving::Create(5, 100, 100, owner_, 0, 0, {})->color, (Color{1, 1, 1, 0.65f}));
    owner_->color = {0.2f, 0.3f, 0.4f};
    EXPECT_EQ(TSnakeLiving::Create(5, 100, 100, owner_, 0, 0, {})->color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(TSnakeLiving::Create(5, 100, 100, owner_, 0, 0, {0.3f, 0.2f, 0.1f})->color, (Color{0.3f, 0.2f, 0.1f}));

    const auto s = TSnakeLiving::Create(5, 100, 100, owner_, 0, 0, {});
    EXPECT_EQ(s->owner.lock(), owner_);
    EXPECT_EQ(s->owner.index, 1);
    // The spawn replaces the ten seconds of immunity with three.
    EXPECT_EQ(s->buff->Flag(), 10);
    EXPECT_EQ(s->buff->endTime, FrameTime + 3000);
}

TEST_F(SnakeTest, RottenCreate2KeepsEveryPartAtRadiusEight) {
    const auto c = TSnakeRotten::Create2(3, 100, 100, owner_, 0, 1, {});
    ASSERT_EQ(c->parts->Count(), 3u);
    for (const TSnakePartPtr& p : *c->parts) EXPECT_EQ(p->sSize, 8);
    EXPECT_EQ(c->ACTION->Flag(), -1);
}

TEST(SnakeDeathTest, ASnakeWithoutOwnerIsFatal) {
    EXPECT_EXIT(TSnakeLiving::Create(5, 100, 100, nullptr, 0, 0, {}), ::testing::ExitedWithCode(1),
                "Eine schlange sollte ohne besitzer erstellt werden. Scheisst der papst in den Wald\\?");
}

TEST_F(SnakeTest, ActionsStartOnlyAfterTheEndTimeOrDuringTheSpawn) {
    const auto s = TSnakeLiving::Create(5, 100, 100, owner_, 0, 0, {});
    // Spawning (flag -1): a bite starts at once.
    s->Attack();
    EXPECT_EQ(s->ACTION->Flag(), 1);
    EXPECT_EQ(s->ACTION->endTime, FrameTime + 1200);
    EXPECT_EQ(s->ACTION->duration, 1200);
    EXPECT_EQ(s->ACTION->snake, s.get());

    // An idle action ending now: nothing starts until the next millisecond.
    TSnakeAction::CreateIdle(*s, 0);
    s->Attack();
    s->Choke();
    s->SchwanzHieb();
    EXPECT_EQ(s->ACTION->Flag(), 0);
    EXPECT_EQ(s->NewActionPossible(), 0);
    FrameTime += 1;
    EXPECT_EQ(s->NewActionPossible(), 1);
    s->SchwanzHieb();
    EXPECT_EQ(s->ACTION->Flag(), 3);

    // A choke needs more than two parts.
    const auto two = TSnakeLiving::Create(2, 100, 100, owner_, 0, 0, {});
    two->Choke();
    EXPECT_EQ(two->ACTION->Flag(), -1);
    EXPECT_EQ(two->parts->Count(), 2u);
}

TEST_F(SnakeTest, AKilledSnakeDoesNotMove) {
    const auto s = TSnakeLiving::Create(5, 100, 100, owner_, 0, 0, {});
    TSnakeAction::CreateIdle(*s, 0);
    EXPECT_EQ(s->Move(), 0);
    EXPECT_NEAR(s->posX, 101, 1e-5);
    s->isKilled = 1;
    EXPECT_EQ(s->Move(), -1);
    EXPECT_NEAR(s->posX, 101, 1e-5);
}

TEST_F(SnakeTest, CorpseCopySharesTheBody) {
    const auto s = TSnakeLiving::Create(5, 100, 120, owner_, 30, 4, {0.5f, 0.6f, 0.7f});
    s->time = 450;
    const auto c = TSnakeRotten::Create(*s);
    EXPECT_EQ(c->parts, s->parts);
    EXPECT_EQ(c->color, (Color{0.5f, 0.6f, 0.7f, 0}));
    EXPECT_EQ(c->posX, 100);
    EXPECT_EQ(c->posY, 120);
    EXPECT_EQ(c->angle, 30);
    EXPECT_EQ(c->aussehen, 4);
    EXPECT_EQ(c->laenge, 5);
    EXPECT_EQ(c->time, 450);
    EXPECT_EQ(c->owner.lock(), owner_);
    EXPECT_EQ(c->isKilled, 0);
    EXPECT_EQ(c->isRottenPart, 0);
    // A part removed through one is gone from both.
    c->parts->RemoveLast();
    EXPECT_EQ(s->parts->Count(), 4u);
}

}  // namespace
}  // namespace world_test
