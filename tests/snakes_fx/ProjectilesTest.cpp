// Projectiles: flight, the end at the field's edge, and each kind of hit.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Buffs.h"
#include "Game.h"
#include "Particles.h"
#include "Players.h"
#include "Projectiles.h"
#include "Snake.h"
#include "Startup.h"
#include "Wall.h"
#include "framework/Random.h"
#include "tests/snakes/FreshWorld.h"
#include "tests/snakes/SilentSound.h"

namespace {

using snakes_test::SilentSound;

class ProjectilesTest : public ::testing::Test {
protected:
    std::shared_ptr<SilentSound> drip = std::make_shared<SilentSound>();
    std::shared_ptr<SilentSound> ouch = std::make_shared<SilentSound>();

    void SetUp() override {
        snakes_test::ResetWorld({.frameTime = 10000});
        SoundEffects = {drip, ouch};
    }
    void TearDown() override {
        SoundEffects.clear();
        CreateWorldLists();
    }

    // A projectile as the choke action spits it: speed 2, player 1.
    static TGeschossPtr Shoot(float x, float y, float angle, float ssize, float speed = 2, int owner = 1) {
        TGeschoss::Create(x, y, angle, ssize, Color{0.5f, 0.6f, 0.7f}, speed, owner, 3);
        return ProjectileList->Last();
    }
    // One projectile step of a game frame.
    static void Frame() {
        for (const TGeschossPtr& g : *ProjectileList) g->Update();
    }

    struct Body {
        float x, y, size;
    };
    static PartListPtr Parts(const std::vector<Body>& bodies) {
        auto parts = fw::CreateList<TSnakePartPtr>();
        for (const Body& b : bodies) parts->AddLast(TSnakePart::Create(b.x, b.y, b.size, 0, Color{1, 1, 1, 1}));
        return parts;
    }
    // A listed player with 5 lives and a snake placed by hand.
    static TSpielerPtr AddSnake(int index, float x, float y, const std::vector<Body>& bodies, bool immune = false) {
        auto player = std::make_shared<TMenschlicherSpieler>();
        player->index = index;
        player->lives = 5;
        auto snake = std::make_shared<TSnakeLiving>();
        snake->posX = x;
        snake->posY = y;
        snake->parts = Parts(bodies);
        snake->owner = SnakeOwner(player);
        snake->buff = immune ? TBuff_Godmode::Create(1, 3000) : Tbuff_nothing::Create(0, 0);
        player->schlange = snake;
        PlayerList->AddLast(player);
        return player;
    }
    static TSnakePtr AddCorpse(float x, float y, const std::vector<Body>& bodies, int isRottenPart = 0) {
        auto corpse = std::make_shared<TSnakeRotten>();
        corpse->posX = x;
        corpse->posY = y;
        corpse->parts = Parts(bodies);
        corpse->isRottenPart = isRottenPart;
        CorpseList->AddLast(corpse);
        return corpse;
    }
    // The four border walls of a game.
    static void AddBorderWalls() {
        WallList->AddLast(TWand::Create(0, 0, 768, 16, 0));
        WallList->AddLast(TWand::Create(0, 752, 768, 16, 0));
        WallList->AddLast(TWand::Create(0, 0, 16, 768, 0));
        WallList->AddLast(TWand::Create(752, 0, 16, 768, 0));
    }
    // Three bursts of five meat chunks at (x, y), thrown around the heading.
    static void ExpectMeatAt(float x, float y, float heading) {
        ASSERT_EQ(ParticleList->Count(), 15u);
        for (const TPartikelPtr& p : *ParticleList) {
            auto chunk = std::dynamic_pointer_cast<TPartikel_Fleisch_stuecke>(p);
            ASSERT_NE(chunk, nullptr);
            EXPECT_EQ(chunk->posX, x);
            EXPECT_EQ(chunk->posY, y);
            EXPECT_GE(chunk->flug_angle, heading - 45);
            EXPECT_LE(chunk->flug_angle, heading + 45);
        }
    }
};

TEST_F(ProjectilesTest, CreateListsItWithItsValuesAndWhiteForNoColour) {
    TGeschoss::Create(10, 20, 30, 4.5f, Color{}, 2, 7, 5);
    TGeschoss::Create(1, 2, 3, 4, Color{0.1f, 0.2f, 0.3f, 0.4f}, 5, 6, 7);
    ASSERT_EQ(ProjectileList->Count(), 2u);
    const TGeschoss& g = *ProjectileList->First();
    EXPECT_EQ(g.posX, 10);
    EXPECT_EQ(g.posY, 20);
    EXPECT_EQ(g.angle, 30);
    EXPECT_EQ(g.ssize, 4.5f);
    EXPECT_EQ(g.color, (Color{1, 1, 1}));
    EXPECT_EQ(g.speed, 2);
    EXPECT_EQ(g.owner, 7);
    EXPECT_EQ(g.aussehen, 5);
    EXPECT_EQ(ProjectileList->Last()->color, (Color{0.1f, 0.2f, 0.3f, 0.4f}));
}

TEST_F(ProjectilesTest, FliesStraightAtItsSpeed) {
    struct Case {
        float angle, speed, dx, dy;
    };
    for (const Case& c : {Case{0, 2, 2, 0}, {90, 2, 0, 2}, {180, 2.5f, -2.5f, 0}, {270, 1, 0, -1},
                          {45, 2, 1.41421356f, 1.41421356f}, {-90 + 720, 2, 0, -2}}) {
        SCOPED_TRACE(c.angle);
        ProjectileList->Clear();
        const TGeschossPtr g = Shoot(300, 300, c.angle, 5, c.speed);
        for (int frame = 1; frame <= 10; ++frame) {
            Frame();
            EXPECT_NEAR(g->posX, 300 + frame * c.dx, 1e-3);
            EXPECT_NEAR(g->posY, 300 + frame * c.dy, 1e-3);
        }
        EXPECT_EQ(ProjectileList->Count(), 1u);
        EXPECT_EQ(g->angle, c.angle);
    }
    EXPECT_EQ(drip->plays, 0);
}

// A projectile of negative size passes through the walls' boxes (-20: the
// right wall would need x >= 772 and x <= 748 at once); it ends with a drip
// where its centre leaves the field, like at a wall. On the edge itself it
// still flies.
TEST_F(ProjectilesTest, LeavingTheFieldEndsIt) {
    struct Case {
        float x, y, angle;
        int framesInside;  // frames until its centre is exactly on the edge
    };
    for (const Case& c : {Case{700, 384, 0, 34}, {68, 384, 180, 34}, {384, 700, 90, 34}, {384, 68, 270, 34}}) {
        SCOPED_TRACE(c.angle);
        ProjectileList->Clear();
        WallList->Clear();
        AddBorderWalls();
        drip->plays = 0;
        Shoot(c.x, c.y, c.angle, -20);
        for (int frame = 0; frame < c.framesInside; ++frame) Frame();
        ASSERT_EQ(ProjectileList->Count(), 1u);
        EXPECT_EQ(drip->plays, 0);
        Frame();
        EXPECT_EQ(ProjectileList->Count(), 0u);
        EXPECT_EQ(drip->plays, 1);
    }
}

// A square of half-side ssize against the wall box, edges touching: the
// left wall spans x 0..16, so radius 5 stops at x 21 and flies on at 22.
TEST_F(ProjectilesTest, AWallStopsItWithADripAndNothingElse) {
    AddBorderWalls();
    struct Case {
        float x, y, angle;
        int frames;  // until it touches
    };
    for (const Case& c : {Case{31, 384, 180, 5}, {737, 384, 0, 5}, {384, 31, 270, 5}, {384, 737, 90, 5},
                          {32, 384, 180, 6}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        ProjectileList->Clear();
        drip->plays = 0;
        Shoot(c.x, c.y, c.angle, 5);
        for (int frame = 1; frame < c.frames; ++frame) Frame();
        ASSERT_EQ(ProjectileList->Count(), 1u);
        Frame();
        EXPECT_EQ(ProjectileList->Count(), 0u);
        EXPECT_EQ(drip->plays, 1);
    }
    EXPECT_EQ(ParticleList->Count(), 0u);
}

// Head: R = 8 + ssize, contact at a distance of R - 2 or less.
TEST_F(ProjectilesTest, AHeadShotKillsAnotherPlayersSnakeFromOffTheField) {
    struct Case {
        float startX;  // the head is at 300; the projectile moves 2 right first
        bool hit;
    };
    for (const Case& c : {Case{287, true}, {286.99f, false}, {298, true}}) {
        SCOPED_TRACE(c.startX);
        PlayerList->Clear();
        CorpseList->Clear();
        ParticleList->Clear();
        ProjectileList->Clear();
        drip->plays = ouch->plays = 0;
        const TSpielerPtr victim = AddSnake(2, 300, 300, {{500, 500, 8}});
        const TSnakePtr snake = victim->schlange;
        Shoot(c.startX, 300, 0, 5, 2, 1);
        Frame();
        if (!c.hit) {
            EXPECT_EQ(ProjectileList->Count(), 1u);
            EXPECT_EQ(victim->schlange, snake);
            EXPECT_EQ(ParticleList->Count(), 0u);
            continue;
        }
        EXPECT_EQ(ProjectileList->Count(), 0u);
        EXPECT_EQ(drip->plays, 1);
        ExpectMeatAt(300, 300, 0);
        EXPECT_EQ(victim->schlange, nullptr);
        EXPECT_EQ(victim->lives, 4);
        EXPECT_EQ(ouch->plays, 1);
        // The head was moved off the field before the death.
        EXPECT_EQ(victim->deathMarkerX, -1000);
        EXPECT_EQ(victim->deathMarkerY, -1000);
        ASSERT_EQ(CorpseList->Count(), 1u);
        EXPECT_EQ(CorpseList->First()->posX, -1000);
        EXPECT_EQ(CorpseList->First()->posY, -1000);
    }
}

TEST_F(ProjectilesTest, TheShootersOwnHeadIsNeverHitButItsBodyIs) {
    const TSpielerPtr shooter = AddSnake(1, 300, 300, {{400, 300, 8}});
    Shoot(298, 300, 0, 5, 2, 1);
    Frame();
    EXPECT_EQ(ProjectileList->Count(), 1u);
    EXPECT_NE(shooter->schlange, nullptr);

    ProjectileList->Clear();
    Shoot(398, 300, 0, 5, 2, 1);
    Frame();
    EXPECT_EQ(ProjectileList->Count(), 0u);
    EXPECT_EQ(shooter->schlange->parts->First()->sSize, 4);  // 8 - 0.8 * 5
    ExpectMeatAt(400, 300, 0);
}

TEST_F(ProjectilesTest, AnImmuneSnakeOnlyUsesTheProjectileUp) {
    for (const float targetX : {300.0f, 340.0f}) {  // head, then the neck
        SCOPED_TRACE(targetX);
        PlayerList->Clear();
        ProjectileList->Clear();
        drip->plays = ouch->plays = 0;
        const TSpielerPtr victim = AddSnake(2, 300, 300, {{340, 300, 3}}, true);
        const TSnakePtr snake = victim->schlange;
        Shoot(targetX - 2, 300, 0, 5, 2, 1);
        Frame();
        EXPECT_EQ(ProjectileList->Count(), 0u);
        EXPECT_EQ(drip->plays, 1);
        EXPECT_EQ(ouch->plays, 0);
        EXPECT_EQ(ParticleList->Count(), 0u);
        EXPECT_EQ(victim->schlange, snake);
        EXPECT_EQ(victim->lives, 5);
        EXPECT_EQ(snake->posX, 300);
        EXPECT_EQ(snake->parts->First()->sSize, 3);
    }
}

// Each hit part shrinks by 0.8 x ssize. Below zero, part 1 or 2 is torn off
// and the snake dies; from part 3 on it stays with its negative size.
TEST_F(ProjectilesTest, BodyPartsWearDownAndTheFrontTwoKillWhenSpent) {
    struct Case {
        int k;           // part hit, 1 = neck
        float sSize;     // of that part
        float ssize;     // of the projectile
        float after;     // the part's size afterwards
        bool dies;
    };
    const std::vector<Case> cases = {
        {1, 8, 5, 4, false},  {1, 4, 5, 0, false},  {1, 3, 5, -1, true}, {2, 3, 5, -1, true},
        {3, 3, 5, -1, false}, {4, 3, 5, -1, false}, {2, 3, -5, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "part " << c.k << " size " << c.sSize << " shot " << c.ssize);
        PlayerList->Clear();
        CorpseList->Clear();
        ParticleList->Clear();
        ProjectileList->Clear();
        std::vector<Body> bodies;
        for (int k = 1; k <= 4; ++k) bodies.push_back({300.0f + 40 * k, 300, k == c.k ? c.sSize : 8});
        const TSpielerPtr victim = AddSnake(2, 100, 100, bodies);
        const TSnakePtr snake = victim->schlange;
        const TSnakePartPtr part = snake->parts->ToArray()[c.k - 1];
        const float x = 300.0f + 40 * c.k;
        Shoot(x, 298, 90, c.ssize, 2, 1);  // reaches the part's centre
        Frame();
        EXPECT_EQ(ProjectileList->Count(), 0u);
        ExpectMeatAt(x, 300, 90);
        EXPECT_FLOAT_EQ(part->sSize, c.after);
        EXPECT_EQ(snake->parts->Contains(part), !c.dies);
        EXPECT_EQ(snake->parts->Count(), c.dies ? 3u : 4u);
        EXPECT_EQ(victim->schlange == nullptr, c.dies);
        EXPECT_EQ(victim->lives, c.dies ? 4 : 5);
        EXPECT_EQ(CorpseList->Count(), c.dies ? 1u : 0u);
    }
}

// Snake parts are hit with R = sSize + 8 whatever the projectile's size. A
// part worn down to -6 can still be hit dead centre (R - 2 = 0), not below.
TEST_F(ProjectilesTest, BodyPartsAreTestedWithAFixedEight) {
    struct Case {
        float sSize, ssize, distance;
        bool hit;
    };
    for (const Case& c : {Case{4, 1, 10, true}, {4, 1, 10.5f, false}, {4, 30, 10.5f, false}, {-6, 5, 0, true},
                          {-6.5f, 5, 0, false}, {-9, 5, 0, false}}) {
        SCOPED_TRACE(testing::Message() << c.sSize << " " << c.ssize << " " << c.distance);
        PlayerList->Clear();
        ProjectileList->Clear();
        AddSnake(2, 100, 100, {{300, 300, 8}, {340, 300, 8}, {400, 400, c.sSize}});
        Shoot(400 - c.distance - 2, 400, 0, c.ssize, 2, 1);
        Frame();
        EXPECT_EQ(ProjectileList->Count(), c.hit ? 0u : 1u);
    }
}

TEST_F(ProjectilesTest, ACorpsesHeadIsShotAwayOnceAndItsPartsOneByOne) {
    const TSnakePtr corpse = AddCorpse(300, 300, {{340, 300, 4}, {380, 300, 4}});
    Shoot(298, 300, 0, 5);
    Frame();
    ExpectMeatAt(300, 300, 0);
    EXPECT_EQ(corpse->posX, -1000);
    EXPECT_EQ(corpse->posY, -1000);
    EXPECT_EQ(corpse->parts->Count(), 2u);
    EXPECT_EQ(ProjectileList->Count(), 0u);
    // The head is gone: a second shot there flies on.
    ParticleList->Clear();
    Shoot(298, 300, 0, 5);
    Frame();
    EXPECT_EQ(ProjectileList->Count(), 1u);
    ProjectileList->Clear();
    EXPECT_EQ(ParticleList->Count(), 0u);

    // Corpse parts take the projectile's radius: R = 2 + 4, contact at 4.
    Shoot(340 - 5 - 2, 300, 0, 2);
    Frame();
    EXPECT_EQ(ProjectileList->Count(), 1u);
    ProjectileList->Clear();
    for (const float x : {340.0f, 380.0f}) {
        Shoot(x - 4 - 2, 300, 0, 2);
        Frame();
        EXPECT_EQ(ProjectileList->Count(), 0u);
        ExpectMeatAt(x, 300, 0);
        ParticleList->Clear();
    }
    EXPECT_EQ(corpse->parts->Count(), 0u);
    EXPECT_EQ(CorpseList->Count(), 1u);
}

TEST_F(ProjectilesTest, AHeadlessCorpsesHeadIsNotTested) {
    AddCorpse(300, 300, {}, 1);
    Shoot(298, 300, 0, 5);
    Frame();
    EXPECT_EQ(ProjectileList->Count(), 1u);
}

// Glancing: this projectile's angle takes the first Rand(0, 359), the
// other's a second one; a drip, and both fly on.
TEST_F(ProjectilesTest, TwoProjectilesGlanceWithTwoSeparateDraws) {
    const TGeschossPtr a = Shoot(300, 300, 0, 5);
    const TGeschossPtr b = Shoot(309, 300, 180, 5);  // 7 apart after a's move; R - 2 = 8
    fw::SeedRnd(99);
    const int first = fw::Rand(0, 359), second = fw::Rand(0, 359);
    fw::SeedRnd(99);
    a->Update();
    EXPECT_EQ(a->angle, static_cast<float>(first));
    EXPECT_EQ(b->angle, 180.0f + static_cast<float>(second));
    EXPECT_EQ(drip->plays, 1);
    EXPECT_EQ(ProjectileList->Count(), 2u);
    EXPECT_EQ(ParticleList->Count(), 0u);
}

TEST_F(ProjectilesTest, TwoProjectilesAtExactlyTheSamePlaceNeverGlance) {
    const TGeschossPtr a = Shoot(300, 300, 0, 5);
    const TGeschossPtr b = Shoot(302, 300, 90, 5);  // where a arrives
    a->Update();
    EXPECT_EQ(a->angle, 0);
    EXPECT_EQ(b->angle, 90);
    EXPECT_EQ(drip->plays, 0);
}

// Walls, then snakes, then corpses, then projectiles: the first hit decides.
TEST_F(ProjectilesTest, TheFirstHitInTheOrderDecides) {
    AddBorderWalls();
    const TSpielerPtr nearWall = AddSnake(2, 24, 384, {{600, 600, 8}});
    Shoot(18, 384, 0, 5);
    Frame();
    EXPECT_NE(nearWall->schlange, nullptr);
    EXPECT_EQ(ParticleList->Count(), 0u);

    const TSpielerPtr victim = AddSnake(3, 300, 300, {{600, 650, 8}});
    const TSnakePtr corpse = AddCorpse(300, 300, {});
    const TGeschossPtr other = Shoot(302, 300, 90, 5);
    Shoot(296, 300, 0, 5);
    ProjectileList->Last()->Update();
    EXPECT_EQ(victim->schlange, nullptr);
    EXPECT_EQ(corpse->posX, 300);
    EXPECT_EQ(other->angle, 90);
}

}  // namespace
