// The short soak: seeded games without a screen, long enough for corpses,
// particles and projectiles to come and go many times over. Under a steady
// game no list and not the process's memory may keep growing: the second half
// of the run must stay near the sizes of the first.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "HeadlessGame.h"

namespace {

// Under AddressSanitizer freed blocks wait in its quarantine (up to 256 MB),
// so resident memory grows there as it should; in that build LeakSanitizer
// checks the memory instead, and the list sizes are still checked.
#ifdef __SANITIZE_ADDRESS__
constexpr bool kResidentMemoryShowsLiveMemory = false;
#else
constexpr bool kResidentMemoryShowsLiveMemory = true;
#endif

struct Peak {
    headless::WorldSizes lists;
    std::size_t memoryKiB = 0;
};

void Raise(Peak& peak, const headless::WorldSizes& s, std::size_t memoryKiB) {
    auto raise = [](std::size_t& a, std::size_t b) { a = std::max(a, b); };
    raise(peak.lists.corpses, s.corpses);
    raise(peak.lists.corpseParts, s.corpseParts);
    raise(peak.lists.particles, s.particles);
    raise(peak.lists.projectiles, s.projectiles);
    raise(peak.lists.snakeParts, s.snakeParts);
    raise(peak.memoryKiB, memoryKiB);
}

TEST(Soak, ListsAndMemoryReachASteadySize) {
    const struct {
        int seed, computers;
    } games[] = {
        {11, 100},  // crowded: many corpses and particles
        {12, 12},   // roomy: long snakes and projectiles
    };
    // 20 s of warming up, then two halves of 40 s each at 60 frames a second.
    constexpr int kWarmUp = 1200, kHalf = 2400;
    for (const auto& g : games) {
        headless::GameSetup setup;
        setup.seed = g.seed;
        setup.computers = g.computers;
        headless::StartGame(setup);
        Peak first, second;
        for (int f = 1; f <= kWarmUp + 2 * kHalf; ++f) {
            headless::Frame();
            if (f <= kWarmUp || f % 50 != 0) continue;
            Raise(f <= kWarmUp + kHalf ? first : second, headless::Sizes(), headless::ResidentKiB());
        }
        const std::string game = "seed " + std::to_string(g.seed);
        // A list that grows without end gains hundreds in 40 s of play.
        auto steady = [&](const char* name, std::size_t a, std::size_t b) {
            EXPECT_LE(b, a + a / 2 + 20) << game << ": " << name << " went from a peak of " << a << " to " << b;
        };
        steady("corpses", first.lists.corpses, second.lists.corpses);
        steady("corpse parts", first.lists.corpseParts, second.lists.corpseParts);
        steady("particles", first.lists.particles, second.lists.particles);
        steady("projectiles", first.lists.projectiles, second.lists.projectiles);
        steady("snake parts", first.lists.snakeParts, second.lists.snakeParts);
        if (kResidentMemoryShowsLiveMemory) {
            EXPECT_LE(second.memoryKiB, first.memoryKiB + 2048) << game << ": resident memory in KiB";
        }
        EXPECT_GT(first.lists.corpses, 0u) << game;
        EXPECT_GT(first.lists.particles, 0u) << game;
    }
}

}  // namespace
