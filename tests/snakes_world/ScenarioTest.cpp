// A seeded two-human game played frame by frame with the real classes, no
// screen: the first human turns once and crawls into the left border wall,
// dies, and comes back; the clock wraps during the game.
#include <climits>

#include "WorldFixture.h"

namespace world_test {
namespace {

class ScenarioTest : public World {};

constexpr int32_t kStart = INT32_MAX - 1000;  // the clock wraps in frame 63
constexpr int kFrameMs = 16;

int32_t FrameAt(int frame) {
    return static_cast<int32_t>(static_cast<uint32_t>(kStart) + static_cast<uint32_t>(kFrameMs * frame));
}

struct Outcome {
    int deathFrame = -1, respawnFrame = -1, immunityEndFrame = -1;
    float respawnX = 0, respawnY = 0;
};

// Player 1 starts at (60.5, 400) heading 183.5 and holds Left in frame 1:
// the turn to 180 ends its spawn, and from frame 2 on it crawls 1 pixel a
// frame toward the left wall (x 0 to 16). Frame k tests the head at
// 60.5 - (k - 2) before it moves; the head's square first touches the wall
// at x <= 24, so it dies in frame 39.
Outcome Play(int frames) {
    FrameTime = kStart;
    StartPunktzahl = 3;
    SiegPunktzahl = 100;
    fw::SeedRnd(2024);
    const TGamePtr game = TGame::Create(2, 0);
    EXPECT_EQ(PlayerList->Count(), 2u);
    const TSpielerPtr p1 = PlayerList->First(), p2 = PlayerList->Last();

    auto place = [](TSnake& s, float x, float y, float heading) {
        s.posX = x;
        s.posY = y;
        s.angle = heading;
        dynamic_cast<TSnakeSpawn&>(*s.ACTION).initAngle = heading;
        World::LayStraight(s);
    };
    place(*p1->schlange, 60.5f, 400, 183.5f);
    place(*p2->schlange, 600, 600, 0);  // stands in its spawn for the whole run

    Outcome out;
    TSnakePtr snake = p1->schlange;
    fw::internal::InjectKey(fw::KEY_LEFT, true);
    for (int f = 1; f <= frames; ++f) {
        FrameTime = FrameAt(f);
        for (const TSpielerPtr& p : *PlayerList)
            if (p->Update() == -1) PlayerList->Remove(p);
        if (f == 1) {
            fw::internal::InjectKey(fw::KEY_LEFT, false);
            EXPECT_EQ(p1->schlange->angle, 180);
            EXPECT_EQ(p1->schlange->ACTION->Flag(), 0);
        }
        if (out.deathFrame < 0 && !p1->schlange) {
            out.deathFrame = f;
            EXPECT_EQ(p1->lives, 2);
            EXPECT_EQ(p1->respawnTime, static_cast<int32_t>(static_cast<uint32_t>(FrameTime) + 3000u));
            EXPECT_EQ(CorpseList->Count(), 1u);
            EXPECT_FLOAT_EQ(CorpseList->First()->posX, 23.5f);
            EXPECT_FLOAT_EQ(CorpseList->First()->posY, 400);
            EXPECT_EQ(snake->isKilled, 1);
            EXPECT_EQ(World::RipTexts(), (std::vector<std::pair<float, float>>{{23.5f, 400}}));
        }
        if (out.deathFrame > 0 && out.respawnFrame < 0 && p1->schlange) {
            out.respawnFrame = f;
            snake = p1->schlange;
            out.respawnX = snake->posX;
            out.respawnY = snake->posY;
            EXPECT_EQ(snake->ACTION->Flag(), -1);
            EXPECT_EQ(snake->buff->Flag(), 10);
            EXPECT_EQ(snake->buff->endTime, static_cast<int32_t>(static_cast<uint32_t>(FrameTime) + 3000u));
        }
        if (out.respawnFrame > 0 && out.immunityEndFrame < 0 && snake->buff->Flag() != 10) out.immunityEndFrame = f;
    }
    EXPECT_EQ(p2->lives, 3);
    EXPECT_EQ(PlayerList->Count(), 2u);
    // Frames 40 to 226 wait: a trail particle on every third, from the first.
    int trail = 0;
    for (const TPartikelPtr& p : *ParticleList) trail += std::dynamic_pointer_cast<TPartikel_Spawn_location>(p) != nullptr;
    EXPECT_EQ(trail, 63);
    return out;
}

TEST_F(ScenarioTest, SnakeSteeredIntoTheBorderDiesAndRespawnsOnTime) {
    const Outcome out = Play(420);
    EXPECT_EQ(out.deathFrame, 39);
    // The first frame after the death's FrameTime + 3000: 188 frames of 16 ms.
    EXPECT_EQ(out.respawnFrame, 39 + 188);
    // Immune while its end time is not before FrameTime: 3000 ms, then replaced.
    EXPECT_EQ(out.immunityEndFrame, 39 + 188 + 188);
    EXPECT_GE(out.respawnX, 64);
    EXPECT_LT(out.respawnX, 704);
    EXPECT_GE(out.respawnY, 64);
    EXPECT_LT(out.respawnY, 704);

    // The same seed plays the same game.
    CreateWorldLists();
    const Outcome again = Play(420);
    EXPECT_EQ(again.respawnX, out.respawnX);
    EXPECT_EQ(again.respawnY, out.respawnY);
}

}  // namespace
}  // namespace world_test
