// Costs of snakes' drawing on its own screen (run under Xvfb; not a test):
// the arena's one draw call (also with the trilinear filtering it once had),
// a screen of bitmap text and the whole game frame (arena, one human and
// three computer players, their lines), each beside a bare frame of the same
// run.
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <climits>
#include <filesystem>
#include <string>

#include "GameScreen.h"
#include "Game.h"
#include "Sektor.h"
#include "Startup.h"
#include "TextAndSound.h"
#include "framework/Clock.h"
#include "framework/Graphics.h"
#include "framework/Program.h"
#include "framework/Random.h"

namespace {

TSektorPtr sektor;

void BareFrame(benchmark::State& state) {
    for (auto _ : state) {
        ClearScreen();
        fw::Flip(0);
    }
}

void ArenaFrame(benchmark::State& state) {
    for (auto _ : state) {
        ClearScreen();
        glBindTexture(GL_TEXTURE_2D, TexLand);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        sektor->Draw();
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        fw::Flip(0);
    }
}

// The arena as it was drawn with trilinear filtering between the atlas's
// mipmap levels, for comparison with the framework's linear filtering.
void ArenaFrameTrilinear(benchmark::State& state) {
    glBindTexture(GL_TEXTURE_2D, TexLand);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    ArenaFrame(state);
    glBindTexture(GL_TEXTURE_2D, TexLand);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
}

// 400 characters: ten lines of forty.
void TextFrame(benchmark::State& state) {
    const std::string line = "Spieler 1  Leben: 12  Drehung Links:KEY_";
    for (auto _ : state) {
        ClearScreen();
        for (int i = 0; i < 10; ++i) DrawTextGL(line, -100, 40.0f + 20 * i, 0, 12, 16);
        fw::Flip(0);
    }
    state.SetItemsProcessed(state.iterations() * 400);
}

// TGame::GameLoop as the state loop runs it, on the virtual clock so that its
// present does not wait for the display, 16 ms a frame. A seeded game of one
// human and three computer players, played 600 frames before the timing
// starts; nobody runs out of lives or wins, so no screen comes between. The
// human reads its keys from the program's own Config.ini.
void GameFrame(benchmark::State& state) {
    std::filesystem::current_path(SNAKES_DIR);
    fw::UseVirtualClock(0);
    fw::SeedRnd(1);
    StartPunktzahl = 1000;
    SiegPunktzahl = INT_MAX;
    CurrentGame = TGame::Create(1, 3);
    auto frame = [] {
        CurrentGame->GameLoop();
        fw::AdvanceVirtualClock(16);
    };
    for (int i = 0; i < 600; ++i) frame();
    for (auto _ : state) frame();
    CreateWorldLists();
}

}  // namespace

BENCHMARK(BareFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(ArenaFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(ArenaFrameTrilinear)->Unit(benchmark::kMicrosecond);
BENCHMARK(TextFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(GameFrame)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return fw::RunProgram(argc, argv, [&] {
        benchmark::Initialize(&argc, argv);
        OpenGameScreen();
        sektor = TSektor::Create(0, 0);
        CreateWorldLists();
        TGame::prepareSektor();
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        sektor.reset();
    });
}
