// Frames per second of Talvessa's frame on the shipped 1024x768 screen: a
// bare frame (clear and present), the first Tutorial map (32x24 cells with
// its objects and the player) and a 256x256 map (65,536 tiles drawn a frame,
// no culling), all measured in the same run. Run under a display (Xvfb):
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/tests/bench/bench_talvessa
#include <benchmark/benchmark.h>

#include <filesystem>

#include "Includes/GameObjectClass.h"
#include "Includes/GameObjectsProviderClass.h"
#include "Talvessa.h"
#include "framework/Draw2D.h"
#include "framework/Graphics.h"

namespace {

using P = TGameObjectsProvider;

// One frame of the frame loop without the wait for the timer tick.
void GameFrame() {
    DrawAndUpdate();
    fw::Flip(0);
}

void SetUpGame() {
    static bool done = false;
    if (done) return;
    done = true;
    std::filesystem::current_path(TALVESSA_DIR);
    fw::AutoMidHandle(true);
    fw::Graphics(1024, 768, 0, 60, 0);
    fw::SetBlend(fw::ALPHABLEND);
    LoadGame();
}

void BareFrame(benchmark::State& state) {
    SetUpGame();
    for (auto _ : state) {
        fw::Cls();
        fw::Flip(0);
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void TutorialMapFrame(benchmark::State& state) {
    SetUpGame();
    TGameObject::DestroyAll();
    P::CurrentMap = P::CurrentMapPack->GetMap(0);
    P::SetPlayerPosition();
    for (auto _ : state) GameFrame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void LargeMapFrame(benchmark::State& state) {
    SetUpGame();
    TGameObject::DestroyAll();
    P::CurrentMap = TGameMap::Create(TVector2D(256.0f, 256.0f));
    for (int x = 0; x < 256; ++x)
        for (int y = 0; y < 256; ++y)
            if ((x + y) % 7 == 0) P::CurrentMap->ChangeTile(TVector2D(static_cast<float>(x), static_cast<float>(y)), 1);
    P::SetPlayerPosition();
    for (auto _ : state) GameFrame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BareFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TutorialMapFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LargeMapFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
