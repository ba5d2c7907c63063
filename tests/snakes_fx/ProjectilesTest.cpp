// Projectiles: flight, the end at the field's edge, and each kind of hit.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Game.h"
#include "Particles.h"
#include "Projectiles.h"
#include "Startup.h"
#include "Wall.h"
#include "framework/Random.h"

namespace {

// Counts the effects played; its channels take any setting.
struct CountingSound : fw::TSound {
    struct Channel : fw::TChannel {
        void SetVolume(float) override {}
        void SetRate(float) override {}
        void SetPaused(bool) override {}
        void Stop() override {}
        bool Playing() const override { return true; }
    };
    int plays = 0;
    fw::TChannelPtr Play() override {
        ++plays;
        return std::make_shared<Channel>();
    }
};

class ProjectilesTest : public ::testing::Test {
protected:
    std::shared_ptr<CountingSound> drip = std::make_shared<CountingSound>();
    std::shared_ptr<CountingSound> ouch = std::make_shared<CountingSound>();

    void SetUp() override {
        CorpseList = fw::CreateList<TSnakePtr>();
        WallList = fw::CreateList<TWandPtr>();
        ParticleList = fw::CreateList<TPartikelPtr>();
        PlayerList = fw::CreateList<TSpielerPtr>();
        ProjectileList = fw::CreateList<TGeschossPtr>();
        SoundEffects = {drip, ouch};
        FrameTime = 10000;
        fw::SeedRnd(4711);
    }
    void TearDown() override {
        SoundEffects.clear();
        CorpseList.reset();
        WallList.reset();
        ParticleList.reset();
        PlayerList.reset();
        ProjectileList.reset();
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

// A projectile of negative size passes through the walls' boxes; it ends
// with a drip where its centre leaves the field, like at a wall. On the
// edge itself it still flies.
TEST_F(ProjectilesTest, LeavingTheFieldEndsIt) {
    struct Case {
        float x, y, angle;
        int framesInside;  // frames until its centre is exactly on the edge
    };
    for (const Case& c : {Case{700, 384, 0, 34}, {68, 384, 180, 34}, {384, 700, 90, 34}, {384, 68, 270, 34}}) {
        SCOPED_TRACE(c.angle);
        ProjectileList->Clear();
        drip->plays = 0;
        const TGeschossPtr g = Shoot(c.x, c.y, c.angle, -20);
        for (int frame = 0; frame < c.framesInside; ++frame) Frame();
        ASSERT_EQ(ProjectileList->Count(), 1u);
        EXPECT_EQ(drip->plays, 0);
        Frame();
        EXPECT_EQ(ProjectileList->Count(), 0u);
        EXPECT_EQ(drip->plays, 1);
    }
}

}  // namespace
