// Making a game: the player counts, the order and numbers of the players,
// their colours and keys, and the four border walls.
#include <fstream>

#include "AIPlayer.h"
#include "WorldFixture.h"

namespace world_test {
namespace {

class GameTest : public World {};

TEST_F(GameTest, CreateCountsPlayers) {
    struct Case {
        int players, ais;
        int humans, computers;
    } cases[] = {
        {0, 0, 1, 1}, {1, 0, 1, 1}, {2, 0, 2, 0}, {0, 5, 1, 5}, {-3, 1, 1, 1}, {1, -5, 1, 0},
        // Hand-edited counts: above 100 count as 100, and the sum cannot overflow.
        {1000000, 0, 100, 0}, {0, 2000000000, 1, 100}, {INT32_MAX, INT32_MAX, 100, 100}, {3, 0, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.players << ", " << c.ais);
        const TGamePtr game = TGame::Create(c.players, c.ais);
        int humans = 0, computers = 0, index = 0;
        for (const TSpielerPtr& p : *PlayerList) {
            EXPECT_EQ(p->index, ++index);
            ASSERT_NE(p->schlange, nullptr);
            if (std::dynamic_pointer_cast<TMenschlicherSpieler>(p)) {
                EXPECT_EQ(computers, 0) << "humans come first";
                ++humans;
            } else if (std::dynamic_pointer_cast<TAISpieler>(p)) {
                ++computers;
            }
        }
        EXPECT_EQ(humans, c.humans);
        EXPECT_EQ(computers, c.computers);
        EXPECT_EQ(game->playerCount, c.humans);
        EXPECT_EQ(PlayerCounter, c.humans + c.computers);
    }
    EXPECT_EQ(TGame::Create(1, -5)->KICount, -4);
}

TEST_F(GameTest, HumansTakeTheColourRowsAndLaterOnesAreWhite) {
    TGame::Create(3, 2);
    const std::vector<TSpielerPtr> players = PlayerList->ToArray();
    ASSERT_EQ(players.size(), 5u);
    EXPECT_EQ(players[0]->color, (Color{0.25f, 0.9f, 0.37f}));
    EXPECT_EQ(players[1]->color, (Color{1.0f, 0.6f, 0.15f}));
    EXPECT_EQ(players[2]->color, (Color{1, 1, 1}));
    EXPECT_EQ(players[0]->schlange->color, players[0]->color);
    // The third human's keys come from its own (missing) section.
    const auto third = std::dynamic_pointer_cast<TMenschlicherSpieler>(players[2]);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->KLeft, 0);
    EXPECT_EQ(third->KBiteAttack, 0);
    for (int i = 3; i < 5; ++i) {
        ASSERT_EQ(players[i]->color.size(), 3u);
        for (float v : players[i]->color) {
            EXPECT_GE(v, 0);
            EXPECT_LT(v, 1);
        }
        EXPECT_EQ(players[i]->schlange->color, players[i]->color);
    }
}

// Every new game reads its humans' keys from Config.ini as the file stands
// then, each human from its own section.
TEST_F(GameTest, EachGameReadsTheHumansKeysFromTheFileAsItStands) {
    auto humans = [] {
        std::vector<std::shared_ptr<TMenschlicherSpieler>> list;
        for (const TSpielerPtr& p : *PlayerList) list.push_back(std::dynamic_pointer_cast<TMenschlicherSpieler>(p));
        return list;
    };
    TGame::Create(2, 0);
    auto made = humans();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->KLeft, 37);
    EXPECT_EQ(made[0]->KBiteAttack, 40);
    EXPECT_EQ(made[1]->KLeft, 65);
    EXPECT_EQ(made[1]->KBiteAttack, 83);

    std::ofstream(kSettingsFile, std::ios::binary | std::ios::trunc) << "[Control_Player0]\r\nLeft = KEY_J\r\n";
    TGame::Create(2, 0);
    made = humans();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->KLeft, 74);
    EXPECT_EQ(made[0]->KBiteAttack, 0);
    EXPECT_EQ(made[1]->KLeft, 0);
}

TEST_F(GameTest, EveryGameHasExactlyTheFourBorderWalls) {
    TGame placeholder;  // each TGame appends its walls
    TGame second;
    EXPECT_EQ(WallList->Count(), 8u);
    CorpseList->AddLast(std::make_shared<TSnakeRotten>());
    for (int round = 0; round < 2; ++round) {
        TGame::Create(1, 1);
        EXPECT_EQ(CorpseList->Count(), 0u);
        const std::vector<TWandPtr> walls = WallList->ToArray();
        ASSERT_EQ(walls.size(), 4u);
        const float expected[4][4] = {{0, 0, 768, 16}, {0, 752, 768, 16}, {0, 0, 16, 768}, {752, 0, 16, 768}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(walls[i]->startX, expected[i][0]) << i;
            EXPECT_EQ(walls[i]->startY, expected[i][1]) << i;
            EXPECT_EQ(walls[i]->sizeX, expected[i][2]) << i;
            EXPECT_EQ(walls[i]->sizeY, expected[i][3]) << i;
            EXPECT_EQ(walls[i]->vis, 0) << i;
        }
    }
}

// Snakes point back at their players and actions at their snakes without
// owning them: once the lists let go, a played game is freed whole.
TEST_F(GameTest, AFinishedGameFreesEverything) {
    std::vector<std::weak_ptr<void>> objects;
    {
        TGame::Create(2, 2);
        const std::vector<TSpielerPtr> players = PlayerList->ToArray();
        for (const TSpielerPtr& p : players) {
            objects.push_back(p);
            objects.push_back(p->schlange);
            objects.push_back(p->schlange->ACTION);
            objects.push_back(p->schlange->buff);
            objects.push_back(p->schlange->parts);
        }
        // A death with its corpse and respawn, a choke's spit, a cut tail.
        players[1]->KillSnake();
        objects.push_back(CorpseList->First());
        const TSnakePtr s = players[0]->schlange;
        TSnakeAction::CreateIdle(*s, -1);
        s->Choke();
        for (int f = 1; f <= 60; ++f) {  // past the respawn 3000 ms on
            FrameTime += 60;
            PlayerPass();
        }
        ASSERT_NE(ProjectileList->Count(), 0u);
        objects.push_back(ProjectileList->First());
        objects.push_back(ParticleList->First());
        objects.push_back(players[1]->schlange);  // respawned
        ASSERT_NE(players[1]->schlange, nullptr);
        CreateWorldLists();
    }
    for (std::size_t i = 0; i < objects.size(); ++i) EXPECT_TRUE(objects[i].expired()) << i;
}

}  // namespace
}  // namespace world_test
