// Costs of snakes' drawing on its own screen (run under Xvfb; not a test):
// the arena's one draw call and a screen of bitmap text, each beside a bare
// frame of the same run.
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <string>

#include "GameScreen.h"
#include "Sektor.h"
#include "Startup.h"
#include "TextAndSound.h"
#include "framework/Graphics.h"
#include "framework/Program.h"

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

}  // namespace

BENCHMARK(BareFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(ArenaFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(TextFrame)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return fw::RunProgram(argc, argv, [&] {
        benchmark::Initialize(&argc, argv);
        OpenGameScreen();
        sektor = TSektor::Create(0, 0);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        sektor.reset();
    });
}
