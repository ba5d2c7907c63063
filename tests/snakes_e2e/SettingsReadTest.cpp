// Config.ini that the real program cannot take in: a file far too large to be
// settings, and a missing file in a folder where no new file can be made. The
// game starts all the same, says once why, and never writes over the file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "SnakesRun.h"
#include "tests/e2e/FileCases.h"

using namespace snakes_e2e;
namespace fs = std::filesystem;

namespace settings_read {

constexpr off_t kMiB = off_t{1} << 20;
constexpr off_t kTiB = off_t{1} << 40;

// How many lines of standard error are the line, or start with the beginning.
long Said(const std::string& err, const std::string& line) {
    const std::vector<std::string> lines = e2e::Lines(err);
    return std::count(lines.begin(), lines.end(), line);
}
long SaidStarting(const std::string& err, const std::string& beginning) {
    const std::vector<std::string> lines = e2e::Lines(err);
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(beginning); });
}

long Entries(const std::string& folder) {
    return std::distance(fs::directory_iterator(folder), fs::directory_iterator());
}

}  // namespace settings_read

using namespace settings_read;

// Files up to 1 MiB are settings like any other; one byte more, and the file
// is refused whole, however it is made. Blank lines are skipped on reading,
// so the shipped file padded with them reads and saves as the shipped file.
TEST(SnakesSettingsRead, AFileLargerThanOneMebibyteIsSaidOnceAndNeverWrittenOver) {
    const std::string shipped = ShippedConfig();
    ASSERT_LT(static_cast<off_t>(shipped.size()), kMiB);
    const std::string padded = shipped + std::string(kMiB - shipped.size(), '\n');
    const std::string tooLarge =
        "Cannot read 'Config.ini': it is larger than 1 MiB. Settings in it may be missed, and it will not be "
        "written over.";
    const std::string notSaved =
        "Could not save 'Config.ini': it could not be read (it is larger than 1 MiB) and is kept as it is";

    const struct {
        const char* name;
        std::string text;  // written first
        off_t size;        // then cut or stretched to this size; a stretch adds holes, no bytes
        const std::string& script;
        bool saved;
        int status;
        std::vector<std::string> console;
    } cases[] = {
        {"exactly 1 MiB", padded, kMiB, kChangeSoundLevel, true, 0, {}},
        {"1 MiB and one byte", padded + "\n", kMiB + 1, kChangeSoundLevel, false, 1, {tooLarge, notSaved}},
        {"1 TiB of holes, left alone", "", kTiB, kLeaveAtOnce, false, 0, {tooLarge}},
        {"1 TiB of holes, a setting changed", "", kTiB, kChangeSoundLevel, false, 1, {tooLarge, notSaved}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Program program(c.text);
        const std::string config = program / "snakes/Config.ini";
        ASSERT_EQ(::truncate(config.c_str(), c.size), 0);
        struct stat before {};
        ASSERT_EQ(::stat(config.c_str(), &before), 0);

        const e2e::RunResult r = program.Run(c.script);

        EXPECT_FALSE(r.timedOut) << r.Describe();
        EXPECT_EQ(r.exitStatus, c.status) << r.Describe();
        for (const std::string& line : c.console) EXPECT_EQ(Said(r.err, line), 1) << line << r.Describe();
        EXPECT_EQ(SaidStarting(r.err, "Cannot read ") + SaidStarting(r.err, "Could not save "),
                  static_cast<long>(c.console.size()))
            << r.Describe();
        struct stat after {};
        ASSERT_EQ(::stat(config.c_str(), &after), 0);
        // Compared whole, but not printed: a megabyte of blank lines.
        if (c.saved) {
            EXPECT_TRUE(program.Config() == WithValue(shipped, "Soundlevel", "81")) << "not saved as the shipped file";
        } else {
            // Neither rewritten nor replaced, and not a byte written into it.
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_size, c.size);
            EXPECT_EQ(after.st_blocks, before.st_blocks);
            EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
            EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
            if (c.size == kMiB + 1) {
                EXPECT_TRUE(program.Config() == c.text) << "not the same bytes";
            }
        }
        EXPECT_EQ(Entries(program / "snakes"), 2) << "only the program and Config.ini";
    }
}

// Run as the ordinary user (without a display: on SDL's offscreen driver).
TEST(SnakesSettingsRead, AMissingFileThatCannotBeMadeIsSaidOnceAndTheGameStartsWithEmptySettings) {
    const Program program;
    const std::string folder = program / "snakes";
    fs::remove(folder + "/Config.ini");
    std::ofstream(program / "script.txt") << kLeaveAtOnce;
    ASSERT_TRUE(e2e::Share(program / ""));
    ASSERT_TRUE(e2e::Share(program / "script.txt"));
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);

    e2e::RunOptions run = program.Options();
    run.environment["GAME_SCRIPT"] = program / "script.txt";
    run = e2e::AsOrdinaryUser(run, program / "");
    const e2e::RunResult r = e2e::Run(run);
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);

    EXPECT_FALSE(r.timedOut) << r.Describe();
    EXPECT_EQ(r.exitStatus, 0) << r.Describe();
    // Settings are loaded several times on the way to the menu; said once.
    EXPECT_EQ(Said(r.err, "Cannot create 'Config.ini': Permission denied. The game starts with empty settings."), 1)
        << r.Describe();
    EXPECT_EQ(SaidStarting(r.err, "Cannot "), 1) << r.Describe();
    EXPECT_EQ(Entries(folder), 1) << "nothing beside the program";
}
