// Cost of the game world's frame on snakes' own screen (run under Xvfb; not
// a test): one human and 3 or 100 computer players moving, colliding,
// eating and dying, with their particles, corpses and projectiles drawn,
// beside a bare frame of the same run. The arena and the text lines are
// left out: bench_snakes measures those.
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <climits>

#include "Game.h"
#include "Particles.h"
#include "Players.h"
#include "Projectiles.h"
#include "Snake.h"
#include "Startup.h"
#include "framework/Clock.h"
#include "framework/Graphics.h"
#include "framework/Program.h"
#include "framework/Random.h"
#include "tests/snakes/GameScreen.h"

namespace {

// The game frame's world passes, in its order.
void WorldFrame() {
    ClearScreen();
    FrameTime = ClockAfter(FrameTime, 16);
    TGame::WorldPasses();
    fw::Flip(0);
}

void BareFrame(benchmark::State& state) {
    for (auto _ : state) {
        ClearScreen();
        fw::Flip(0);
    }
}

// A seeded game, played 600 frames before the timing starts so that the
// snakes have spread, bitten and died.
void GameFrame(benchmark::State& state) {
    fw::SeedRnd(1);
    StartPunktzahl = 1000;  // nobody leaves
    SiegPunktzahl = INT_MAX;
    TGame::Create(1, static_cast<int>(state.range(0)));
    for (int i = 0; i < 600; ++i) WorldFrame();
    for (auto _ : state) WorldFrame();
    CreateWorldLists();
}

}  // namespace

BENCHMARK(BareFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(GameFrame)->Arg(3)->Arg(100)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return fw::RunProgram(argc, argv, [&] {
        benchmark::Initialize(&argc, argv);
        OpenGameScreen();
        FrameTime = fw::MillisecondClock();
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    });
}
