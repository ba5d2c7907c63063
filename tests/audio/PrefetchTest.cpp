// PrefetchSound: a sound decoded ahead on a worker thread loads with the same
// outcome as one decoded by LoadSound itself, and serves one LoadSound only.
#include "AudioTestUtil.h"
#include "framework/Audio.h"
#include "tests/e2e/RunProgram.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using namespace audiotest;

TEST(PrefetchSound, LoadsWhatLoadSoundWouldAndOnlyOnce) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);  // the silent driver
    e2e::TempDir dir;
    const std::string copy = dir / "Drip.ogg";
    std::filesystem::copy_file(SoundPath("Drip.ogg"), copy);
    const std::string garbage = dir.Write("garbage.ogg", "OggS and then nothing useful");
    const std::string missing = dir / "missing.ogg";
    for (const std::string& url : {copy, garbage, missing}) fw::PrefetchSound(url);
    fw::PrefetchSound(copy);  // a second prefetch of the same file changes nothing

    EXPECT_TRUE(fw::LoadSound(copy));
    EXPECT_FALSE(fw::LoadSound(garbage));
    EXPECT_FALSE(fw::LoadSound(missing));
    // The prefetch is used up: the next load reads the file as it is now.
    std::filesystem::remove(copy);
    EXPECT_FALSE(fw::LoadSound(copy));
    std::ofstream(missing, std::ios::binary) << std::ifstream(SoundPath("Drip.ogg"), std::ios::binary).rdbuf();
    EXPECT_TRUE(fw::LoadSound(missing));
}

}  // namespace
