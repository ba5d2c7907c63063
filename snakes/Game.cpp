// The state of the running game (world lists, frame clock, player counter,
// the state loop's globals) and the making of a game. The game frame itself
// is in GameLoop.cpp.
#include "Game.h"

#include <algorithm>

#include "AIPlayer.h"
#include "Players.h"
#include "Settings.h"
#include "Startup.h"
#include "Wall.h"
#include "framework/Random.h"

// Made empty here too, so the lists exist before start-up makes them anew.
std::shared_ptr<fw::TList<TSnakePtr>> CorpseList = fw::CreateList<TSnakePtr>();
std::shared_ptr<fw::TList<TWandPtr>> WallList = fw::CreateList<TWandPtr>();
std::shared_ptr<fw::TList<TPartikelPtr>> ParticleList = fw::CreateList<TPartikelPtr>();
std::shared_ptr<fw::TList<TSpielerPtr>> PlayerList = fw::CreateList<TSpielerPtr>();
std::shared_ptr<fw::TList<TGeschossPtr>> ProjectileList = fw::CreateList<TGeschossPtr>();

void CreateWorldLists() {
    CorpseList = fw::CreateList<TSnakePtr>();
    WallList = fw::CreateList<TWandPtr>();
    ParticleList = fw::CreateList<TPartikelPtr>();
    PlayerList = fw::CreateList<TSpielerPtr>();
    ProjectileList = fw::CreateList<TGeschossPtr>();
}

int32_t FrameTime = 0;
int PlayerCounter = 0;
int GameState = 0;
TGamePtr CurrentGame;
int MenuMouseDown = 0;

TSektorPtr TGame::GameSektor;

// The four invisible walls over the border ring of the field.
TGame::TGame() : fpsTimer(ClockAfter(fw::MillisecondClock(), 1000)) {
    const float field = static_cast<float>(FieldSize);
    WallList->AddLast(TWand::Create(0, 0, field, 16, 0));
    WallList->AddLast(TWand::Create(0, field - 16, field, 16, 0));
    WallList->AddLast(TWand::Create(0, 0, 16, field, 0));
    WallList->AddLast(TWand::Create(field - 16, 0, 16, field, 0));
}

int TGame::prepareSektor() {
    GameSektor = TSektor::Create(0, 0);
    return 0;
}

namespace {

// A hand-edited Config.ini may ask for any count; the menu's own maximum is 100.
constexpr int kMaxCount = 100;

}  // namespace

TGamePtr TGame::Create(int players, int ais) {
    PlayerList->Clear();
    CorpseList->Clear();
    ParticleList->Clear();
    ProjectileList->Clear();
    WallList->Clear();
    PlayerCounter = 0;
    auto game = std::make_shared<TGame>();
    game->playerCount = std::min(players, kMaxCount);
    game->KICount = std::min(ais, kMaxCount);
    if (players < 1) game->playerCount = 1;
    if (static_cast<int64_t>(game->playerCount) + game->KICount < 2) game->KICount += 1;
    game->Init();
    return game;
}

int TGame::Init() {
    for (int i = 0; i < playerCount; ++i) {
        // Only two colour rows exist; a third or later human is white.
        Color colour{1, 1, 1};
        if (i < static_cast<int>(PlayerColors.size()))
            colour = {PlayerColors[i][0], PlayerColors[i][1], PlayerColors[i][2]};
        // The keys as the file holds them now.
        PlayerList->AddLast(TSpieler::AddHuman(i, colour, ReadPlayerKeys(i)));
    }
    for (int i = 0; i < KICount; ++i) {
        Color colour(3);
        colour[0] = static_cast<float>(fw::Rnd(0, 1));
        colour[1] = static_cast<float>(fw::Rnd(0, 1));
        colour[2] = static_cast<float>(fw::Rnd(0, 1));
        PlayerList->AddLast(TSpieler::AddAI(0, colour));
    }
    return 0;
}
