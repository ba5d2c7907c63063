// Config.ini on file systems that a test cannot mount: one without locks (a
// network file system whose lock service is down) and one that cannot sync a
// folder. The real program runs with FileSystemFaults.cpp preloaded, changes
// one setting in the menu and leaves.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "SnakesRun.h"

using namespace snakes_e2e;
namespace fs = std::filesystem;

namespace settings_file_system {

// The faults preloaded after what the test itself has preloaded (the
// sanitizer pass's library).
std::map<std::string, std::string> Faults(std::map<std::string, std::string> variables) {
    const char* preloaded = std::getenv("LD_PRELOAD");
    variables["LD_PRELOAD"] = preloaded && *preloaded ? std::string(preloaded) + ":" + FS_FAULTS_LIBRARY
                                                      : std::string(FS_FAULTS_LIBRARY);
    return variables;
}

// The log's path as a comparable one: the library logs a relative path
// joined to the working folder, "." and all.
std::string Normal(const std::string& path) { return fs::path(path).lexically_normal().string(); }

}  // namespace settings_file_system

using namespace settings_file_system;

// Where a lock is refused because the file system keeps none, the save goes
// on without it, by rename and in place alike.
TEST(SnakesSettingsFileSystem, WithoutLocksASaveGoesOnUnlocked) {
    const std::string saved = WithValue(ShippedConfig(), "Soundlevel", "81");
    const struct {
        const char* name;
        int error;      // of every flock
        bool hardLink;  // Config.ini has a second name, so it is saved in place
    } cases[] = {
        {"no lock service (ENOLCK), by rename", ENOLCK, false},
        {"locks not supported (EOPNOTSUPP), by rename", EOPNOTSUPP, false},
        {"locks not supported (EINVAL), by rename", EINVAL, false},
        {"no lock service (ENOLCK), in place", ENOLCK, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Program program;
        const std::string folder = program / "snakes", config = folder + "/Config.ini";
        const std::string other = program / "Config.other", log = program / "calls.log";
        if (c.hardLink) {
            ASSERT_EQ(::link(config.c_str(), other.c_str()), 0);
        }
        struct stat before {};
        ASSERT_EQ(::stat(config.c_str(), &before), 0);

        const e2e::RunResult r = program.Run(
            kChangeSoundLevel, Faults({{"FS_FAULTS_FLOCK_ERRNO", std::to_string(c.error)}, {"FS_FAULTS_LOG", log}}));

        EXPECT_FALSE(r.timedOut) << r.Describe();
        EXPECT_EQ(r.exitStatus, 0) << r.Describe();
        EXPECT_EQ(program.Config(), saved) << r.Describe();
        // No temporary file left behind, not even one of the attempts.
        EXPECT_EQ(e2e::EntryNames(folder), (std::set<std::string>{"snakes", "Config.ini"}));
        // The lock was asked for, on the file itself or on its temporary
        // file, and refused: the fault was there to be met.
        const std::string locked = "flock " + fs::canonical(config).string() + (c.hardLink ? "" : ".saving-");
        const std::string calls = e2e::FileContents(log);
        long refused = 0;
        for (const std::string& call : e2e::Lines(calls))
            refused += c.hardLink ? call == locked : call.starts_with(locked);
        EXPECT_GE(refused, 1) << "no lock refused on " << locked << " in\n" << calls;
        if (c.hardLink) {
            struct stat after {};
            ASSERT_EQ(::stat(config.c_str(), &after), 0);
            EXPECT_EQ(after.st_ino, before.st_ino) << "replaced, not written in place";
            EXPECT_EQ(e2e::FileContents(other), saved);
        }
    }
}

// A rename is kept over a power cut only once its folder is synced: after
// the rename onto Config.ini, the program's folder is synced.
TEST(SnakesSettingsFileSystem, AfterARenameTheFolderIsSynced) {
    const Program program;
    const std::string folder = fs::canonical(program / "snakes").string();
    const std::string log = program / "calls.log";

    const e2e::RunResult r = program.Run(kChangeSoundLevel, Faults({{"FS_FAULTS_LOG", log}}));

    EXPECT_FALSE(r.timedOut) << r.Describe();
    EXPECT_EQ(r.exitStatus, 0) << r.Describe();
    const std::string calls = e2e::FileContents(log);
    bool renamed = false, syncedAfter = false;
    for (const std::string& call : e2e::Lines(calls)) {
        if (call.starts_with("rename ")) {
            renamed = renamed || Normal(call.substr(call.rfind(' ') + 1)) == folder + "/Config.ini";
        } else if (call.starts_with("fsync ")) {
            syncedAfter = syncedAfter || (renamed && Normal(call.substr(6)) == folder);
        }
    }
    EXPECT_TRUE(renamed) << "no rename onto Config.ini in\n" << calls;
    EXPECT_TRUE(syncedAfter) << "the folder not synced after the rename:\n" << calls;
    EXPECT_EQ(program.Config(), WithValue(ShippedConfig(), "Soundlevel", "81"));
}

// A file system that cannot sync folders at all (EINVAL) still saves; one
// that fails to sync one has the save said as failed.
TEST(SnakesSettingsFileSystem, AFolderThatCannotBeSyncedFailsTheSaveOnlyOnARealFailure) {
    const struct {
        const char* name;
        int error;  // of every fsync of a folder
        int status;
        std::vector<std::string> console;
    } cases[] = {
        {"folders cannot be synced (EINVAL)", EINVAL, 0, {}},
        {"input/output error (EIO)", EIO, 1,
         {"Saved 'Config.ini', but its folder could not be synced: Input/output error. The new text is in place and "
          "may be lost in a power cut."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Program program;

        const e2e::RunResult r =
            program.Run(kChangeSoundLevel, Faults({{"FS_FAULTS_FOLDER_FSYNC_ERRNO", std::to_string(c.error)}}));

        EXPECT_FALSE(r.timedOut) << r.Describe();
        EXPECT_EQ(r.exitStatus, c.status) << r.Describe();
        ExpectSaidOnceEach(r, c.console, {"Could not save ", "Saved "});
        // Renamed before its folder was synced: the new text is in place.
        EXPECT_EQ(program.Config(), WithValue(ShippedConfig(), "Soundlevel", "81"));
        EXPECT_EQ(e2e::EntryNames(program / "snakes"), (std::set<std::string>{"snakes", "Config.ini"}));
    }
}
