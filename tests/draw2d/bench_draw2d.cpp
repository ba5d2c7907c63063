// Cost of a frame of the 2D driver on a 1024x768 screen: a bare frame (Cls
// and Flip), a 256x256 tile map drawn the way the puzzle draws it (65,536
// DrawImage calls of two 32x32 images, most of them off the screen), and the
// same number of draws all on the screen (85 layers of overdraw).
#include <benchmark/benchmark.h>

#include "framework/Draw2D.h"
#include "framework/Graphics.h"

using namespace fw;

namespace {

constexpr int kMapSide = 256;

TImagePtr Tile(uint32_t argb) {
    auto pixmap = TPixmap::Create(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) pixmap->WritePixel(x, y, (x ^ y) & 4 ? argb : 0xFF000000u | (argb >> 1));
    return LoadImage(pixmap);
}

struct Tiles {
    TImagePtr image[2] = {Tile(0xFF4080C0u), Tile(0xFFC08040u)};
};

const Tiles& GetTiles() {
    static const Tiles tiles;
    return tiles;
}

void BareFrame(benchmark::State& state) {
    for (auto _ : state) {
        Cls();
        Flip(0);
    }
}
BENCHMARK(BareFrame)->Unit(benchmark::kMillisecond);

void MapFrame(benchmark::State& state) {
    const Tiles& tiles = GetTiles();
    for (auto _ : state) {
        Cls();
        for (int x = 0; x < kMapSide; ++x)
            for (int y = 0; y < kMapSide; ++y)
                DrawImage(tiles.image[(x + y) & 1], x * 32.0f + 16, y * 32.0f + 16);
        Flip(0);
    }
    state.SetItemsProcessed(state.iterations() * kMapSide * kMapSide);
}
BENCHMARK(MapFrame)->Unit(benchmark::kMillisecond);

void OnScreenFrame(benchmark::State& state) {
    const Tiles& tiles = GetTiles();
    for (auto _ : state) {
        Cls();
        for (int i = 0; i < kMapSide * kMapSide; ++i)
            DrawImage(tiles.image[i & 1], (i % 32) * 32.0f + 16, (i / 32 % 24) * 32.0f + 16);
        Flip(0);
    }
    state.SetItemsProcessed(state.iterations() * kMapSide * kMapSide);
}
BENCHMARK(OnScreenFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    AutoMidHandle(true);
    Graphics(1024, 768);
    benchmark::RunSpecifiedBenchmarks();
    EndGraphics();
    benchmark::Shutdown();
    return 0;
}
