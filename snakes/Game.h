// One game of snakes and the state of the running game: the five world
// lists, the frame clock FrameTime and the player counter; also the state
// loop's globals (GameState, CurrentGame, MenuMouseDown).
#pragma once
#include <cstdint>
#include <memory>

#include "Sektor.h"
#include "WorldTypes.h"
#include "framework/Clock.h"

// The world lists, made empty at start-up in this order; a new game clears them.
extern std::shared_ptr<fw::TList<TSnakePtr>> CorpseList;        // corpses and cut-off tails
extern std::shared_ptr<fw::TList<TWandPtr>> WallList;           // the border walls
extern std::shared_ptr<fw::TList<TPartikelPtr>> ParticleList;   // particles
extern std::shared_ptr<fw::TList<TSpielerPtr>> PlayerList;      // humans first, then computer players
extern std::shared_ptr<fw::TList<TGeschossPtr>> ProjectileList; // projectiles
// Makes the five lists empty, in the order above.
void CreateWorldLists();

// The millisecond clock, stamped at start-up and at the start of every game
// frame only. Compare it with end times through fw::ClockBefore/ClockPassed.
extern int32_t FrameTime;
// t + ms on the wrapping clock.
inline int32_t ClockAfter(int32_t t, int32_t ms) {
    return static_cast<int32_t>(static_cast<uint32_t>(t) + static_cast<uint32_t>(ms));
}
// FrameTime + ms: the end time of a timer of ms.
inline int32_t FrameTimeAfter(int32_t ms) { return ClockAfter(FrameTime, ms); }
// The last player number handed out; TGame::Create sets it to 0.
extern int PlayerCounter;

// 0 title menu, 1 instructions, 2 game, -1 leave.
extern int GameState;
extern TGamePtr CurrentGame;
// The left mouse button, sampled once per pass of the state loop.
extern int MenuMouseDown;

class TGame {
public:
    int fps = 0;        // frames since the last one-second mark
    int oldFps = 0;     // frames of the last full second; nothing reads it
    int32_t fpsTimer;   // clock value of the next one-second mark
    int playerCount = 0;
    int KICount = 0;

    // The arena, built once by prepareSektor.
    static TSektorPtr GameSektor;

    // Sets the defaults and appends the four invisible border walls to WallList.
    TGame();

    static int prepareSektor();
    // Adds the players (humans from PlayerColors, then computer players).
    int Init();
    // One game frame; returns 0.
    int GameLoop();
    // The frame's world passes: particles, players, corpses, projectiles,
    // then white. GameLoop runs them between the arena and the player text.
    static void WorldPasses();
    // A new game: clears the lists, resets PlayerCounter, adds the players.
    static TGamePtr Create(int players, int ais);
};
