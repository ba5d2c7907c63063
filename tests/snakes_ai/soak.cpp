// The soak: 1 human who presses no key and 100 computer players, run without
// a screen for a million frames (or as many as asked), printing the world's
// list sizes and the process's memory at intervals. Run by hand:
//   snakes_soak [frames] [interval] [seed]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "HeadlessGame.h"

int main(int argc, char** argv) {
    const long frames = argc > 1 ? std::atol(argv[1]) : 1000000;
    const long interval = argc > 2 ? std::atol(argv[2]) : 50000;
    headless::GameSetup setup;
    if (argc > 3) setup.seed = std::atoi(argv[3]);

    // The human reads its keys from a Config.ini here (made empty if missing).
    const auto dir = std::filesystem::temp_directory_path() / "snakes_soak";
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);

    headless::StartGame(setup);
    std::printf("%9s %7s %6s %6s %7s %7s %9s %11s %9s %8s\n", "frame", "players", "snakes", "parts", "corpses",
                "c.parts", "particles", "projectiles", "RSS KiB", "ms/frame");
    auto last = std::chrono::steady_clock::now();
    for (long f = 1; f <= frames; ++f) {
        headless::Frame();
        if (f % interval != 0 && f != frames) continue;
        const auto now = std::chrono::steady_clock::now();
        const double ms = std::chrono::duration<double, std::milli>(now - last).count() /
                          static_cast<double>(f % interval == 0 ? interval : f % interval);
        last = now;
        const headless::WorldSizes s = headless::Sizes();
        std::printf("%9ld %7zu %6zu %6zu %7zu %7zu %9zu %11zu %9zu %8.3f\n", f, s.players, s.livingSnakes,
                    s.snakeParts, s.corpses, s.corpseParts, s.particles, s.projectiles, headless::ResidentKiB(), ms);
        std::fflush(stdout);
    }
    return 0;
}
