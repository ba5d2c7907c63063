// Players: making them, their keys, lives, death, respawn and buff expiry,
// and the probes of the computer players.
#include <cmath>

#include "AIPlayer.h"
#include "WorldFixture.h"

namespace world_test {
namespace {

using PlayerPtr = std::shared_ptr<TMenschlicherSpieler>;

class PlayersTest : public World {};

TEST_F(PlayersTest, AddHumanDrawsInItsOrderAndTakesItsKeys) {
    StartPunktzahl = 7;
    // The draws: the player's colour and look, y, x, the snake's heading, the
    // snake's own default colour and look.
    fw::SeedRnd(99);
    float colour[3];
    for (float& c : colour) c = static_cast<float>(fw::Rnd(0.3, 1.0));
    const int look = fw::Rand(0, 7);
    const int y = fw::Rand(64, 704), x = fw::Rand(64, 704);
    const float heading = static_cast<float>(fw::Rnd(0, 359.9999));
    fw::SeedRnd(99);
    const auto human = TSpieler::AddHuman(0, {}, {});
    EXPECT_EQ(human->color, (Color{colour[0], colour[1], colour[2]}));
    EXPECT_EQ(human->aussehen, look);
    ASSERT_NE(human->schlange, nullptr);
    EXPECT_EQ(human->schlange->posX, x);
    EXPECT_EQ(human->schlange->posY, y);
    EXPECT_EQ(human->schlange->angle, heading);
    EXPECT_EQ(human->schlange->aussehen, look);
    EXPECT_EQ(human->schlange->parts->Count(), 5u);
    // An empty colour argument gives a white snake, not the player's colour.
    EXPECT_EQ(human->schlange->color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(human->index, 1);
    EXPECT_EQ(PlayerCounter, 1);
    EXPECT_EQ(human->lives, 7);
    EXPECT_EQ(PlayerList->Count(), 0u);  // not listed by AddHuman

    const Color green{0.25f, 0.9f, 0.37f};
    // The keys, given in the order left, right, choke, tail slash, bite.
    const auto second = TSpieler::AddHuman(1, green, {37, 39, 38, 163, 40});
    EXPECT_EQ(second->index, 2);
    EXPECT_EQ(second->color, green);
    EXPECT_EQ(second->schlange->color, green);
    EXPECT_EQ(second->KLeft, 37);
    EXPECT_EQ(second->KRight, 39);
    EXPECT_EQ(second->KChoke, 38);
    EXPECT_EQ(second->KTailHit, 163);
    EXPECT_EQ(second->KBiteAttack, 40);
}

// Each human's keys come from a section of its own; a missing section or
// key gives 0. Read from settings in memory: no file is involved.
TEST_F(PlayersTest, KeysAreReadFromThePlayersOwnSection) {
    const ConfigFilePtr cfg = KeySettings();
    struct Keys {
        int i;
        ControlKeys codes;  // left, right, choke, tail slash, bite
    } keys[] = {{0, {37, 39, 38, 163, 40}}, {1, {65, 68, 87, 81, 83}}, {2, {0, 0, 0, 0, 0}}};
    for (const Keys& k : keys) EXPECT_EQ(ReadPlayerKeys(*cfg, k.i), k.codes) << k.i;
    // A third human reads a section of its own when there is one.
    cfg->WriteData("Control_Player2", "Left", "KEY_J");
    cfg->WriteData("Control_Player2", "BiteAttack", "KEY_K");
    EXPECT_EQ(ReadPlayerKeys(*cfg, 2), (ControlKeys{74, 0, 0, 0, 75}));
}

TEST_F(PlayersTest, AddAIGivesTheSnakeThePlayersColour) {
    StartPunktzahl = 4;
    PlayerCounter = 2;
    const Color colour{0.1f, 0.2f, 0.3f};
    const auto ai = TSpieler::AddAI(0, colour);
    EXPECT_EQ(ai->index, 3);
    EXPECT_EQ(ai->color, colour);
    EXPECT_EQ(ai->schlange->color, colour);
    EXPECT_EQ(ai->schlange->owner.lock(), ai);
    EXPECT_EQ(ai->lives, 4);
    for (float v : {ai->schlange->posX, ai->schlange->posY}) {
        EXPECT_GE(v, 64);
        EXPECT_LE(v, 704);
        EXPECT_EQ(v, std::floor(v));
    }
}

TEST_F(PlayersTest, DeathCostsALifeAndAPlayerAtExactlyNoneLeavesAtOnce) {
    struct Case {
        float lives, after;
        bool listed;
        int nextUpdate;
    } cases[] = {{1, 0, false, -1}, {1.5f, 0.5f, true, -1}, {10, 9, true, 0}, {0.5f, -0.5f, true, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lives);
        CreateWorldLists();
        const PlayerPtr p = Player(1, 300, 300, 0);
        p->lives = c.lives;
        p->KillSnake();
        EXPECT_FLOAT_EQ(p->lives, c.after);
        EXPECT_EQ(PlayerList->Contains(p), c.listed);
        EXPECT_EQ(CorpseList->Count(), 1u);  // the corpse is made in any case
        EXPECT_EQ(p->Update(), c.nextUpdate);
    }
}

TEST_F(PlayersTest, KillSnakeLeavesACorpseAndPlansTheRespawn) {
    const PlayerPtr p = Player(1, 300, 320, 0);
    const TSnakePtr s = p->schlange;
    PartAt(*s, 2)->sSizeBoni = 4;  // a choke bulge
    p->KillSnake();
    EXPECT_EQ(p->schlange, nullptr);
    EXPECT_EQ(s->isKilled, 1);
    EXPECT_EQ(s->buff->Flag(), 0);
    for (const TSnakePartPtr& part : *s->parts) EXPECT_EQ(part->sSizeBoni, 0);
    ASSERT_EQ(CorpseList->Count(), 1u);
    EXPECT_EQ(CorpseList->First()->parts, s->parts);
    EXPECT_EQ(s->Move(), -1);

    EXPECT_EQ(p->respawnTime, FrameTime + 3000);
    EXPECT_EQ(p->deathMarkerX, 300);
    EXPECT_EQ(p->deathMarkerY, 320);
    for (float v : {p->respawnMarkerX, p->respawnMarkerY}) {
        EXPECT_GE(v, 64);
        EXPECT_LT(v, 704);
    }
    // The trail runs from the death point to the respawn point in 3000 ms.
    const double along = p->spawn_partikel_speed * 3000;
    EXPECT_NEAR(p->deathMarkerX + std::cos(p->spawn_angle * M_PI / 180) * along, p->respawnMarkerX, 1e-2);
    EXPECT_NEAR(p->deathMarkerY + std::sin(p->spawn_angle * M_PI / 180) * along, p->respawnMarkerY, 1e-2);
    EXPECT_EQ(p->respawn_partikel_cnter, 0);
}

// The respawn comes in the first frame after death + 3000, with three
// seconds of immunity that end at the first update after them; also across
// the wrap of the millisecond clock.
TEST_F(PlayersTest, RespawnAndItsImmunityFollowTheClock) {
    for (int32_t death : {100000, INT32_MAX - 2000}) {
        SCOPED_TRACE(death);
        CreateWorldLists();
        FrameTime = death;
        const PlayerPtr p = Player(1, 300, 300, 0);
        p->KillSnake();
        CorpseList->Clear();  // the new snake spawns wherever the draw puts it
        auto at = [&](int32_t ms) {
            FrameTime = static_cast<int32_t>(static_cast<uint32_t>(death) + static_cast<uint32_t>(ms));
        };
        int expectedCounter = 0;
        for (int32_t ms = 0; ms <= 3000; ms += 250) {
            at(ms);
            EXPECT_EQ(p->Update(), 0);
            ASSERT_EQ(p->schlange, nullptr) << ms;
            expectedCounter = (expectedCounter + 1) % 3;
            EXPECT_EQ(p->respawn_partikel_cnter, expectedCounter);
        }
        at(3001);
        p->Update();
        ASSERT_NE(p->schlange, nullptr);
        const TSnakePtr s = p->schlange;
        EXPECT_EQ(s->posX, p->respawnMarkerX);
        EXPECT_EQ(s->posY, p->respawnMarkerY);
        EXPECT_EQ(s->parts->Count(), 5u);
        EXPECT_EQ(s->aussehen, p->aussehen);
        EXPECT_EQ(s->color, p->color);
        EXPECT_EQ(s->ACTION->Flag(), -1);
        EXPECT_EQ(s->buff->Flag(), 10);
        at(6001);
        p->Update();
        EXPECT_EQ(s->buff->Flag(), 10);
        at(6002);
        p->Update();
        EXPECT_EQ(s->buff->Flag(), 0);
        EXPECT_EQ(p->lives, 9);
    }
}

// The trail point runs from the death point (at the death's FrameTime) to the
// respawn point (3000 ms later), a particle on every third waiting call.
TEST_F(PlayersTest, RespawnTrailRunsFromTheDeathToTheRespawnPoint) {
    const int32_t death = FrameTime;
    const PlayerPtr p = Player(1, 300, 320, 0, 5, {0.2f, 0.4f, 0.6f});
    p->KillSnake();
    for (int32_t ms : {0, 1000, 2000, 3000}) {
        FrameTime = death + ms;
        p->RespawnSnake();
    }
    ASSERT_EQ(ParticleList->Count(), 2u);
    const TPartikelPtr first = ParticleList->First(), last = ParticleList->Last();
    for (const TPartikelPtr& t : {first, last}) {
        EXPECT_NE(std::dynamic_pointer_cast<TPartikel_Spawn_location>(t), nullptr);
        EXPECT_EQ(t->col, (Color{0.2f, 0.4f, 0.6f, 0}));
        EXPECT_EQ(t->ssize, 8);
    }
    EXPECT_NEAR(first->posX, 300, 1e-2);
    EXPECT_NEAR(first->posY, 320, 1e-2);
    EXPECT_NEAR(last->posX, p->respawnMarkerX, 1e-2);
    EXPECT_NEAR(last->posY, p->respawnMarkerY, 1e-2);
}

TEST_F(PlayersTest, BiteKeyWinsAndLeftWinsOverRight) {
    struct Case {
        bool bite, choke, tail, left, right;
        int flag;
        float angle;
    } cases[] = {
        {true, true, true, false, false, 1, 0},   {false, true, true, false, false, 2, 0},
        {false, false, true, false, false, 3, 0}, {false, false, false, true, true, 0, -3.5f},
        {false, false, false, false, true, 0, 3.5f}, {false, false, false, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bite << c.choke << c.tail << c.left << c.right);
        CreateWorldLists();
        fw::FlushKeys();
        const PlayerPtr p = Player(1, 300, 300, 0);
        p->KLeft = fw::KEY_LEFT;
        p->KRight = fw::KEY_RIGHT;
        p->KChoke = fw::KEY_UP;
        p->KTailHit = fw::KEY_RCONTROL;
        p->KBiteAttack = fw::KEY_DOWN;
        TSnakeAction::CreateIdle(*p->schlange, -1);  // a new action may start
        Hold(fw::KEY_DOWN, c.bite);
        Hold(fw::KEY_UP, c.choke);
        Hold(fw::KEY_RCONTROL, c.tail);
        Hold(fw::KEY_LEFT, c.left);
        Hold(fw::KEY_RIGHT, c.right);
        EXPECT_EQ(p->Update(), 0);
        EXPECT_EQ(p->schlange->ACTION->Flag(), c.flag);
        EXPECT_EQ(p->schlange->angle, c.angle);
    }
}

TEST_F(PlayersTest, ProbesReportWhatTheyHit) {
    TGame game;  // the border walls
    const PlayerPtr me = Player(1, 300, 300, 0);  // neck at (284, 300)
    Player(2, 500, 300, 0);                       // neck at (484, 300)
    auto corpse = std::make_shared<TSnakeRotten>();
    corpse->posX = 300;
    corpse->posY = 500;
    corpse->parts->AddLast(TSnakePart::Create(400, 500, 5, 0, {}));
    CorpseList->AddLast(corpse);

    struct Case {
        float x, y, r;
        int code;
        float hitX, hitY;
    } cases[] = {
        {300, 300, 4, 0, 0, 0},      // the own head is never tested
        {292, 300, 4, 1, 284, 300},  // own neck: 8 <= 8 + 8 - 2
        {505, 300, 4, 2, 500, 300},  // another head: 5 <= 4 + 8 - 2
        {511, 300, 4, 0, 0, 0},
        {476, 300, 4, 2, 484, 300},  // another's neck, tested with 8 for the probe
        {300, 509, 4, 2, 300, 500},  // a corpse head
        {300, 509, 1, 0, 0, 0},      // 9 > 1 + 8 - 2
        {405, 500, 4, 2, 400, 500},  // a corpse part: 5 <= 4 + 5 - 2
        {408, 500, 4, 0, 0, 0},
    };
    for (const Case& c : cases) {
        float hx = -1, hy = -1;
        EXPECT_EQ(me->SimpelCollision(c.x, c.y, c.r, hx, hy), c.code) << c.x << "," << c.y;
        EXPECT_NEAR(hx, c.hitX, 1e-3) << c.x << "," << c.y;
        EXPECT_NEAR(hy, c.hitY, 1e-3) << c.x << "," << c.y;
    }

    struct WallCase {
        float x, y;
        int code;
        float hitX, hitY;
    } walls[] = {{300, 300, 0, 0, 0}, {300, 750, -1, 0, 752}, {750, 300, -1, 752, 0}, {750, 750, -1, 0, 752}};
    for (const WallCase& w : walls) {
        float hx = -1, hy = -1;
        EXPECT_EQ(me->SimpelCollision_Wallcheck(w.x, w.y, 4, hx, hy), w.code) << w.x << "," << w.y;
        EXPECT_EQ(hx, w.hitX);
        EXPECT_EQ(hy, w.hitY);
    }
}

}  // namespace
}  // namespace world_test
