// A fresh game world for a test, a test program or a whole headless game:
// new empty world lists, FrameTime at a fixed time, no player number handed
// out yet, the 768-pixel field, the lives settings and a seeded generator.
#pragma once
#include <cstdint>

#include "Game.h"
#include "Startup.h"
#include "framework/Random.h"

namespace snakes_test {

struct WorldStart {
    int32_t frameTime = 100000;
    int32_t seed = 4711;
    int startLives = 10;     // StartPunktzahl
    int victoryLives = 1000; // SiegPunktzahl
};

inline void ResetWorld(const WorldStart& start = {}) {
    CreateWorldLists();
    FrameTime = start.frameTime;
    PlayerCounter = 0;
    FieldSize = 768;
    StartPunktzahl = start.startLives;
    SiegPunktzahl = start.victoryLives;
    fw::SeedRnd(start.seed);
}

}  // namespace snakes_test
