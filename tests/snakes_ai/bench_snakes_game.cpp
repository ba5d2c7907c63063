// Costs of a crowded game of snakes (not a test; run by hand, see README.md):
// one human who presses no key and 100 computer players, nobody ever out,
// warmed up for 600 frames.
//  - UpdatePass: one frame's update without a screen and without drawing:
//    the particles' motion and ends, every player's Update, the projectiles'
//    flight and hits (the corpses' ageing, which happens in their Draw, runs
//    untimed). Also for a stress scene: 100 snakes of 30 parts, 150 corpses
//    and 50 projectiles, timed over its first 30 frames, made anew.
//  - BareFrame and WholeFrame (run under Xvfb): a cleared and presented frame,
//    and the game frame itself with the arena, snakes, corpses, particles and
//    text, on a virtual clock so that the present does not wait.
// Each reports the median and 95th percentile of its frames in microseconds.
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <vector>

#include "Actions.h"
#include "Buffs.h"
#include "Game.h"
#include "HeadlessGame.h"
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

using Clock = std::chrono::steady_clock;

double CpuMicros(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// The frames' median and 95th percentile in microseconds, and the mean CPU
// time of a frame on the game's thread and in the whole process (the
// renderer's threads too), which other loads on the machine hardly change.
void Report(benchmark::State& state, std::vector<double> us, double threadUs, double processUs) {
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p95_us"] = us[std::min(us.size() - 1, us.size() * 95 / 100)];
    state.counters["cpu_thread_us"] = threadUs / static_cast<double>(us.size());
    state.counters["cpu_process_us"] = processUs / static_cast<double>(us.size());
}

// The wall and CPU time of the timed sections of one frame.
struct Stopwatch {
    double wall = 0, thread = 0, process = 0;
    template <typename F>
    void Time(F&& section) {
        const double thread0 = CpuMicros(CLOCK_THREAD_CPUTIME_ID), process0 = CpuMicros(CLOCK_PROCESS_CPUTIME_ID);
        const auto start = Clock::now();
        section();
        wall += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        thread += CpuMicros(CLOCK_THREAD_CPUTIME_ID) - thread0;
        process += CpuMicros(CLOCK_PROCESS_CPUTIME_ID) - process0;
    }
};

// One call of frame(stopwatch) an iteration; the frame times what counts.
template <typename F>
void TimeFrames(benchmark::State& state, F&& frame) {
    std::vector<double> us;
    double threadUs = 0, processUs = 0;
    for (auto _ : state) {
        Stopwatch w;
        frame(w);
        state.SetIterationTime(w.wall / 1e6);
        us.push_back(w.wall);
        threadUs += w.thread;
        processUs += w.process;
    }
    Report(state, std::move(us), threadUs, processUs);
}

void StartCrowdedGame() {
    headless::StartGame(headless::GameSetup{});
    for (int f = 0; f < 600; ++f) headless::Frame();
}

// 100 snakes of 30 parts, crawling from where a new game puts them, their
// parts piled behind the head as a new snake's are, unrolling as it moves;
// 150 corpses of 10 parts in a row; 50 projectiles in flight.
void StartStressScene() {
    headless::GameSetup setup;
    setup.computers = 99;
    headless::StartGame(setup);
    PlayerList->Walk([](const TSpielerPtr& p) {
        TSnake& s = *p->schlange;
        while (s.parts->Count() < 30) s.AddPart(s.parts->First(), s.color);
        TSnakeAction::CreateIdle(s, -1);
    });
    for (int i = 0; i < 150; ++i) {
        auto c = std::make_shared<TSnakeRotten>();
        c->posX = static_cast<float>(fw::Rnd(32, 736));
        c->posY = static_cast<float>(fw::Rnd(32, 736));
        for (int k = 0; k < 10; ++k)
            c->parts->AddLast(TSnakePart::Create(c->posX - 12.0f * static_cast<float>(k), c->posY, 6, 0, c->color));
        CorpseList->AddLast(c);
    }
    for (int i = 0; i < 50; ++i)
        TGeschoss::Create(static_cast<float>(fw::Rnd(32, 736)), static_cast<float>(fw::Rnd(32, 736)),
                          static_cast<float>(fw::Rnd(0, 360)), 4, Color{}, 2, 0, 0);
}

// A frame of the game's order with the corpses' ageing (drawing) untimed.
void UpdateWithoutDrawing(Stopwatch& w) {
    headless::NextFrameTime();
    w.Time([] {
        headless::Particles();
        headless::Players();
    });
    headless::Corpses();
    w.Time(headless::Projectiles);
}

void UpdatePass(benchmark::State& state) {
    StartCrowdedGame();
    TimeFrames(state, UpdateWithoutDrawing);
}

void UpdatePassStress(benchmark::State& state) {
    int framesLeft = 0;
    TimeFrames(state, [&](Stopwatch& w) {
        if (framesLeft-- == 0) {
            StartStressScene();
            framesLeft = 29;
        }
        UpdateWithoutDrawing(w);
    });
}

// The screen opens at the first frame benchmark, after the update passes.
bool screenOpen = false;
void OpenScreen() {
    if (screenOpen) return;
    screenOpen = true;
    fw::UseVirtualClock(100000);
    OpenGameScreen();
    TGame::prepareSektor();
}

// A 60 Hz clock: 16 or 17 ms a frame.
void NextClockTick() {
    static int frame = 0;
    ++frame;
    fw::AdvanceVirtualClock(frame % 3 == 0 ? 16 : 17);
}

void BareFrame(benchmark::State& state) {
    OpenScreen();
    TimeFrames(state, [](Stopwatch& w) {
        NextClockTick();
        w.Time([] {
            ClearScreen();
            fw::Flip(1);
        });
    });
}

void WholeFrame(benchmark::State& state) {
    OpenScreen();
    headless::StartGame(headless::GameSetup{});
    GameState = 2;
    for (int f = 0; f < 600; ++f) {
        NextClockTick();
        CurrentGame->GameLoop();
    }
    TimeFrames(state, [](Stopwatch& w) {
        NextClockTick();
        w.Time([] { CurrentGame->GameLoop(); });
    });
}

}  // namespace

BENCHMARK(UpdatePass)->Iterations(3000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(UpdatePassStress)->Iterations(900)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BareFrame)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(WholeFrame)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return fw::RunProgram(argc, argv, [&] {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    });
}
