// Config.ini shared with other programs while the real program runs: a
// second copy of snakes that reaches the same file by a hard link, a text
// editor that puts a new file in its place, and a program that holds a lock
// on it. FileSystemFaults.cpp, preloaded, logs what the program does (so the
// test can act at the right moment) and slows the cut of a save in place.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "SnakesRun.h"

using namespace snakes_e2e;
namespace fs = std::filesystem;

namespace settings_sharing {

// The title menu's Musik Level plus button held for one step (50 -> 51 in
// the shipped file), then Escape: the menu saves the change.
const std::string kChangeMusicLevel =
    "at 0 mouse 198 368\nat 2 button 1 down\nat 3 button 1 up\nat 5 key hit KEY_ESCAPE\nlimit 30\n";

// A lock on a file held by the test, as another program holds it, until
// Release or the object goes.
class HeldLock {
public:
    HeldLock(const std::string& path, int operation) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        locked_ = fd_ >= 0 && ::flock(fd_, operation | LOCK_NB) == 0;
    }
    ~HeldLock() { Release(); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    bool Locked() const { return locked_; }
    void Release() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
    bool locked_ = false;
};

// The program run in a thread of its own, so that the test can act while it
// runs.
class Running {
public:
    Running(const Program& program, const std::string& script, const std::map<std::string, std::string>& environment)
        : thread_([this, &program, script, environment] {
              result_ = program.Run(script, environment);
              ended_ = true;
          }) {}
    ~Running() {
        if (thread_.joinable()) thread_.join();
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

    // Waits until the log holds the line. False when the program ended
    // without it, or when it has not come within a minute.
    bool WaitForLine(const std::string& log, const std::string& line) const {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < giveUp) {
            const bool ended = ended_;
            if (e2e::LinesEqual(e2e::FileContents(log), line) > 0) return true;
            if (ended) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    e2e::RunResult Finish() {
        if (thread_.joinable()) thread_.join();
        return result_;
    }

private:
    e2e::RunResult result_;
    std::atomic<bool> ended_{false};
    std::thread thread_;  // last: it starts once the rest is there
};

}  // namespace settings_sharing

using namespace settings_sharing;

// Two copies of snakes share one Config.ini by a hard link, so both save in
// place. The second starts while the first has written its new text, shorter
// than the old one, and not yet cut the file to it: the second's read waits
// for the first's save and sees its whole text, never the new text followed
// by the old tail. The file ends with both changes, and the note above the
// first section, which a save drops, is gone.
TEST(SnakesSettingsSharing, AProgramStartedDuringASaveInPlaceReadsTheWholeNewText) {
    const Program first("; a note of the player's\r\n" + ShippedConfig()), second;
    const std::string config = first / "snakes/Config.ini", secondConfig = second / "snakes/Config.ini";
    const std::string log = first / "calls.log";
    ASSERT_EQ(::unlink(secondConfig.c_str()), 0);
    ASSERT_EQ(::link(config.c_str(), secondConfig.c_str()), 0);
    const std::string cut = "ftruncate " + fs::canonical(config).string();

    Running running(first, kChangeSoundLevel,
                    Faults({{"FS_FAULTS_SLOW_FTRUNCATE_MS", "2000"}, {"FS_FAULTS_LOG", log}}));
    EXPECT_TRUE(running.WaitForLine(log, cut)) << "the first copy never cut Config.ini: " << cut << " not in\n"
                                               << e2e::FileContents(log);
    const e2e::RunResult secondRun = second.Run(kChangeMusicLevel);
    const e2e::RunResult firstRun = running.Finish();

    EXPECT_FALSE(firstRun.timedOut) << firstRun.Describe();
    EXPECT_EQ(firstRun.exitStatus, 0) << firstRun.Describe();
    EXPECT_FALSE(secondRun.timedOut) << secondRun.Describe();
    EXPECT_EQ(secondRun.exitStatus, 0) << secondRun.Describe();
    const std::string both = WithValue(WithValue(ShippedConfig(), "Soundlevel", "81"), "Musiklevel", "51");
    EXPECT_EQ(e2e::FileContents(config), both);
    EXPECT_EQ(e2e::FileContents(secondConfig), both);
}

// While the program waits for its lock to save in place (Config.ini has a
// second name, Config.other), a text editor puts a new Config.ini in place
// by rename. The program's save lands in the file the name now leads to (the
// last writer wins), and the old file, which only Config.other still names,
// keeps its text.
TEST(SnakesSettingsSharing, ASaveInPlaceLandsInTheFileItsNameLeadsTo) {
    const Program program;
    const std::string folder = program / "snakes", config = folder + "/Config.ini", other = folder + "/Config.other";
    const std::string log = program / "calls.log";
    ASSERT_EQ(::link(config.c_str(), other.c_str()), 0);
    // Shared, as another program reading the file holds it: the program's
    // read at its start may lock it so too.
    HeldLock reader(config, LOCK_SH);
    ASSERT_TRUE(reader.Locked()) << std::strerror(errno);
    const std::string locking = "flock-exclusive " + fs::canonical(config).string();

    Running running(program, kChangeSoundLevel, Faults({{"FS_FAULTS_LOG", log}}));
    EXPECT_TRUE(running.WaitForLine(log, locking)) << "the save never locked Config.ini: " << locking << " not in\n"
                                                   << e2e::FileContents(log);
    // As a text editor saves: a whole new file renamed over the name.
    {
        std::ofstream edited(config + ".new", std::ios::binary);
        edited << WithValue(ShippedConfig(), "Musiklevel", "60");
    }
    EXPECT_EQ(::rename((config + ".new").c_str(), config.c_str()), 0) << std::strerror(errno);
    reader.Release();
    const e2e::RunResult r = running.Finish();

    EXPECT_FALSE(r.timedOut) << r.Describe();
    EXPECT_EQ(r.exitStatus, 0) << r.Describe();
    EXPECT_EQ(r.err.find("Config.ini"), std::string::npos) << r.Describe();
    EXPECT_EQ(e2e::FileContents(config), WithValue(ShippedConfig(), "Soundlevel", "81"));
    EXPECT_EQ(e2e::FileContents(other), ShippedConfig());
    EXPECT_EQ(e2e::EntryNames(folder), (std::set<std::string>{"snakes", "Config.ini", "Config.other"}));
}

// Another program holds a lock on Config.ini for the whole run. A save in
// place, which needs the file to itself, waits for it a while (about ten
// seconds) and then gives up, saying so, with the file as it was. A save by
// rename needs no lock on the old file; the program's read at its start
// waits for an exclusive lock only as long, then reads without it, so a
// start never hangs on a lock that stays.
TEST(SnakesSettingsSharing, ALockThatAnotherProgramKeepsEndsTheWaitForIt) {
    const std::string saved = WithValue(ShippedConfig(), "Soundlevel", "81");
    const struct {
        const char* name;
        bool hardLink;  // Config.ini has a second name, so it is saved in place
        int lock;       // held by the test for the whole run
        int status;
        std::vector<std::string> console;
        std::string config;  // after the run
    } cases[] = {
        {"in place, a shared lock held",
         true,
         LOCK_SH,
         1,
         {"Could not save 'Config.ini': it is locked by another program"},
         ShippedConfig()},
        {"by rename, an exclusive lock held", false, LOCK_EX, 0, {}, saved},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Program program;
        const std::string folder = program / "snakes", config = folder + "/Config.ini";
        const std::string other = folder + "/Config.other";
        std::set<std::string> entries{"snakes", "Config.ini"};
        if (c.hardLink) {
            ASSERT_EQ(::link(config.c_str(), other.c_str()), 0);
            entries.insert("Config.other");
        }
        const HeldLock held(config, c.lock);
        ASSERT_TRUE(held.Locked()) << std::strerror(errno);

        const e2e::RunResult r = program.Run(kChangeSoundLevel);

        EXPECT_FALSE(r.timedOut) << r.Describe();
        EXPECT_EQ(r.exitStatus, c.status) << r.Describe();
        ExpectSaidOnceEach(r, c.console, {"Could not save ", "Saved "});
        EXPECT_EQ(program.Config(), c.config);
        if (c.hardLink) {
            EXPECT_EQ(e2e::FileContents(other), c.config);
        }
        EXPECT_EQ(e2e::EntryNames(folder), entries);
    }
}
