// Config.ini that the real program cannot take in: a file far too large to be
// settings, a missing file in a folder where no new file can be made or behind
// another user's link in a shared folder, and a file that is there but out of
// reach behind a link. The game starts all the same, says once why, and never
// writes over the file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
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

// Runs the program as the ordinary user (as root; otherwise as the test's own
// user), without a display: on SDL's offscreen driver.
e2e::RunResult RunAsOrdinaryUser(const Program& program, const std::string& script) {
    std::ofstream(program / "script.txt") << script;
    EXPECT_TRUE(e2e::Share(program / ""));
    EXPECT_TRUE(e2e::Share(program / "script.txt"));
    e2e::RunOptions run = program.Options();
    run.environment["GAME_SCRIPT"] = program / "script.txt";
    return e2e::Run(e2e::AsOrdinaryUser(run, program / ""));
}

// Whether the system itself refuses to follow a link that another user made
// in a shared sticky folder (fs.protected_symlinks).
bool SystemGuardsSharedLinks() {
    std::ifstream setting("/proc/sys/fs/protected_symlinks");
    int value = 0;
    return setting >> value && value != 0;
}

const std::string kNotRead = ". Settings in it may be missed, and it will not be written over.";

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
        ExpectSaidOnceEach(r, c.console, {"Cannot read ", "Could not save "});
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
        EXPECT_EQ(e2e::EntryNames(program / "snakes").size(), 2u) << "only the program and Config.ini";
    }
}

// Run as the ordinary user.
TEST(SnakesSettingsRead, AMissingFileThatCannotBeMadeIsSaidOnceAndTheGameStartsWithEmptySettings) {
    const Program program;
    const std::string folder = program / "snakes";
    fs::remove(folder + "/Config.ini");
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);

    const e2e::RunResult r = RunAsOrdinaryUser(program, kLeaveAtOnce);
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);

    EXPECT_FALSE(r.timedOut) << r.Describe();
    EXPECT_EQ(r.exitStatus, 0) << r.Describe();
    // Settings are loaded several times on the way to the menu; said once.
    ExpectSaidOnceEach(r, {"Cannot create 'Config.ini': Permission denied. The game starts with empty settings."},
                       {"Cannot "});
}

// In a folder that everyone may write to and only an entry's owner may
// remove from (as /tmp), anyone may have put a link named Config.ini: the
// administrator's game would make a file wherever it leads. It makes none,
// says so once, and starts with empty settings.
TEST(SnakesSettingsRead, AMissingFileIsNotMadeThroughAnotherUsersLinkInASharedFolder) {
    if (!e2e::RunningAsRoot()) {
        std::printf("skipped: another user's link needs root (CI runs as root)\n");
        return;
    }
    const Program program;
    const std::string folder = program / "snakes", hidden = program / "private";
    const std::string config = folder + "/Config.ini";
    fs::remove(config);
    fs::create_directory(hidden);
    ASSERT_EQ(::chmod(hidden.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);
    fs::create_symlink("../private/Config.ini", config);
    ASSERT_EQ(::lchown(config.c_str(), e2e::kOrdinaryUser, e2e::kOrdinaryGroup), 0);

    const e2e::RunResult r = program.Run(kLeaveAtOnce);

    EXPECT_FALSE(r.timedOut) << r.Describe();
    EXPECT_EQ(r.exitStatus, 0) << r.Describe();
    // Where the system guards such links itself, the link cannot even be
    // looked through: a file that may be there, out of reach.
    const std::string said =
        SystemGuardsSharedLinks()
            ? "Cannot read 'Config.ini': Permission denied" + kNotRead
            : "Cannot create 'Config.ini': it leads through a symbolic link that another user made in a shared "
              "folder. The game starts with empty settings.";
    ExpectSaidOnceEach(r, {said}, {"Cannot "});
    EXPECT_TRUE(e2e::EntryNames(hidden).empty()) << "the link's target was made";
    EXPECT_TRUE(fs::is_symlink(config));
}

// A Config.ini that is there but cannot be reached is said once, with the
// system's reason, as one that cannot be read (never as one to be made), and
// a changed setting is not saved over it.
TEST(SnakesSettingsRead, AFileBehindALinkThatCannotBeFollowedIsSaidOnceAsUnreadable) {
    enum class Way {
        Loop,          // Config.ini -> Config.ini
        HiddenFolder,  // Config.ini -> ../private/Config.ini, private only root's (0700)
        ThroughAFile,  // Config.ini -> plain/Config.ini, plain a regular file
    };
    const std::string notSaved = "Could not save 'Config.ini': it could not be read (";
    const struct {
        const char* name;
        Way way;
        bool ordinaryUser;
        const std::string& script;
        int status;
        std::vector<std::string> console;  // each said once, and nothing else that starts so
    } cases[] = {
        {"link loop", Way::Loop, false, kLeaveAtOnce, 0,
         {"Cannot read 'Config.ini': Too many levels of symbolic links" + kNotRead}},
        {"link loop, a setting changed", Way::Loop, false, kChangeSoundLevel, 1,
         {"Cannot read 'Config.ini': Too many levels of symbolic links" + kNotRead,
          notSaved + "Too many levels of symbolic links) and is kept as it is"}},
        {"link into a folder the player may not search", Way::HiddenFolder, true, kLeaveAtOnce, 0,
         {"Cannot read 'Config.ini': Permission denied" + kNotRead}},
        {"link through a plain file", Way::ThroughAFile, false, kLeaveAtOnce, 0,
         {"Cannot read 'Config.ini': Not a directory" + kNotRead}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.ordinaryUser && !e2e::RunningAsRoot()) {
            std::printf("skipped: %s needs root (CI runs as root)\n", c.name);
            continue;
        }
        const Program program;
        const std::string folder = program / "snakes", config = folder + "/Config.ini";
        fs::remove(config);
        std::string link, kept;  // the link's target, and a file behind it that must stay as it is
        switch (c.way) {
            case Way::Loop:
                link = "Config.ini";
                break;
            case Way::HiddenFolder:
                link = "../private/Config.ini";
                fs::create_directory(program / "private");
                std::ofstream(program / "private/Config.ini", std::ios::binary) << ShippedConfig();
                ASSERT_EQ(::chmod((program / "private").c_str(), 0700), 0);
                ASSERT_TRUE(e2e::Share(folder));
                kept = program / "private/Config.ini";
                break;
            case Way::ThroughAFile:
                link = "plain/Config.ini";
                std::ofstream(folder + "/plain", std::ios::binary) << ShippedConfig();
                kept = folder + "/plain";
                break;
        }
        fs::create_symlink(link, config);

        const e2e::RunResult r = c.ordinaryUser ? RunAsOrdinaryUser(program, c.script) : program.Run(c.script);

        EXPECT_FALSE(r.timedOut) << r.Describe();
        EXPECT_EQ(r.exitStatus, c.status) << r.Describe();
        ExpectSaidOnceEach(r, c.console, {"Cannot ", "Could not save "});
        ASSERT_TRUE(fs::is_symlink(config));
        EXPECT_EQ(fs::read_symlink(config), link);
        if (!kept.empty()) {
            EXPECT_TRUE(e2e::FileContents(kept) == ShippedConfig()) << kept << " changed";
        }
        EXPECT_EQ(e2e::EntryNames(folder).size(), c.way == Way::ThroughAFile ? 3u : 2u)
            << "only the program, Config.ini and the file the link leads through";
    }
}
