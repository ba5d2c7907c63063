// Config.ini on file systems that a test cannot mount: one without locks (a
// network file system whose lock service is down), one whose locks, folder
// syncs or closes fail, and one where a saver may not give a new file the old
// one's access list. The real program runs with FileSystemFaults.cpp
// preloaded, changes one setting in the menu and leaves.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "SnakesRun.h"

using namespace snakes_e2e;
namespace fs = std::filesystem;

namespace settings_file_system {

// The log's path as a comparable one: the library logs a relative path
// joined to the working folder, "." and all.
std::string Normal(const std::string& path) { return fs::path(path).lexically_normal().string(); }

// An entry of a POSIX access list: its tag, its permission bits (4 read,
// 2 write, 1 execute) and the user or group it names.
struct AclEntry {
    uint16_t tag;
    uint16_t permissions;
    uint32_t id;
};
constexpr uint16_t kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kMask = 0x10, kOther = 0x20;
constexpr uint32_t kNoId = 0xFFFFFFFF;  // the entries that name no user or group

// The access list as the system keeps it in "system.posix_acl_access":
// version 2, then the entries (sorted by tag, then id), little-endian.
std::string AclValue(const std::vector<AclEntry>& entries) {
    std::string value;
    auto put = [&value](uint32_t number, int bytes) {
        for (int i = 0; i < bytes; ++i) value += static_cast<char>(number >> (8 * i) & 0xFF);
    };
    put(2, 4);
    for (const AclEntry& e : entries) {
        put(e.tag, 2);
        put(e.permissions, 2);
        put(e.id, 4);
    }
    return value;
}

// An extended attribute's bytes; none when the file has no such attribute.
std::optional<std::string> Attribute(const std::string& path, const char* name) {
    std::string value(4096, '\0');
    const ssize_t n = ::getxattr(path.c_str(), name, value.data(), value.size());
    if (n < 0) {
        EXPECT_EQ(errno, ENODATA) << name << " of " << path;
        return std::nullopt;
    }
    value.resize(static_cast<size_t>(n));
    return value;
}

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

// A lock that fails for a reason other than missing locks (EIO) fails the
// save: Config.ini stays as it was, and the temporary file that could not be
// locked is gone.
TEST(SnakesSettingsFileSystem, ALockThatFailsForRealFailsTheSaveAndLeavesNoTemporaryFile) {
    const Program program;

    const e2e::RunResult r = program.Run(kChangeSoundLevel, Faults({{"FS_FAULTS_FLOCK_ERRNO", std::to_string(EIO)}}));

    EXPECT_FALSE(r.timedOut) << r.Describe();
    EXPECT_EQ(r.exitStatus, 1) << r.Describe();
    ExpectSaidOnceEach(r, {"Could not save 'Config.ini': Input/output error"}, {"Could not save "});
    EXPECT_EQ(program.Config(), ShippedConfig());
    EXPECT_EQ(e2e::EntryNames(program / "snakes"), (std::set<std::string>{"snakes", "Config.ini"}));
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
// that fails to sync one has the program end with status 1 and say that the
// new text is in place but not yet safe.
TEST(SnakesSettingsFileSystem, AFolderThatCannotBeSyncedFailsTheSaveOnlyOnARealFailure) {
    const struct {
        const char* name;
        int error;  // of every fsync of a folder
        int status;
        std::vector<std::string> console;
    } cases[] = {
        {"folders cannot be synced (EINVAL)", EINVAL, 0, {}},
        // The rename is done: the new text is there, only not yet safe.
        {"input/output error (EIO)",
         EIO,
         1,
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
        EXPECT_EQ(program.Config(), WithValue(ShippedConfig(), "Soundlevel", "81"));
        EXPECT_EQ(e2e::EntryNames(program / "snakes"), (std::set<std::string>{"snakes", "Config.ini"}));
    }
}

// A save keeps what else guards and describes the file: its access list
// (daemon may read and write it too) and its extended attributes, on a new
// file put in its place. Where a new file cannot be given them, the file is
// saved in place and keeps them so.
TEST(SnakesSettingsFileSystem, ASaveKeepsTheAccessListAndExtendedAttributes) {
    const std::string acl = AclValue({{kUserObj, 6, kNoId},
                                      {kUser, 6, e2e::kAnotherUser},
                                      {kGroupObj, 0, kNoId},
                                      {kMask, 6, kNoId},
                                      {kOther, 0, kNoId}});
    const struct {
        const char* name;
        int fsetxattrError;  // 0: a new file may be given them
        bool sameFile;       // saved in place
    } cases[] = {
        {"by rename", 0, false},
        {"a new file cannot be given them (EPERM): in place", EPERM, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Program program;
        const std::string config = program / "snakes/Config.ini";
        ASSERT_EQ(::chmod(config.c_str(), 0660), 0);
        ASSERT_EQ(::setxattr(config.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0), 0)
            << std::strerror(errno);
        ASSERT_EQ(::setxattr(config.c_str(), "user.note", "mine", 4, 0), 0) << std::strerror(errno);
        const std::optional<std::string> aclBefore = Attribute(config, "system.posix_acl_access");
        ASSERT_EQ(aclBefore, acl);
        struct stat before {};
        ASSERT_EQ(::stat(config.c_str(), &before), 0);
        ASSERT_EQ(before.st_mode & 07777, 0660u);

        std::map<std::string, std::string> faults;
        if (c.fsetxattrError) faults["FS_FAULTS_FSETXATTR_ERRNO"] = std::to_string(c.fsetxattrError);
        const e2e::RunResult r = program.Run(kChangeSoundLevel, Faults(faults));

        EXPECT_FALSE(r.timedOut) << r.Describe();
        EXPECT_EQ(r.exitStatus, 0) << r.Describe();
        EXPECT_EQ(program.Config(), WithValue(ShippedConfig(), "Soundlevel", "81"));
        struct stat after {};
        ASSERT_EQ(::stat(config.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino == before.st_ino, c.sameFile) << "inode " << before.st_ino << " -> " << after.st_ino;
        EXPECT_EQ(after.st_mode & 07777, 0660u);
        EXPECT_EQ(Attribute(config, "system.posix_acl_access"), aclBefore) << "the access list";
        EXPECT_EQ(Attribute(config, "user.note"), std::optional<std::string>("mine"));
        EXPECT_EQ(e2e::EntryNames(program / "snakes"), (std::set<std::string>{"snakes", "Config.ini"}));
    }
}

// Closing the file saved in place is the save's last step that can fail:
// its failure is the save's (the program's own read of the file at its start
// is not disturbed by a failing close).
TEST(SnakesSettingsFileSystem, AFailedCloseOfAFileSavedInPlaceFailsTheSave) {
    const Program program;
    const std::string config = program / "snakes/Config.ini", other = program / "Config.other";
    ASSERT_EQ(::link(config.c_str(), other.c_str()), 0);

    const e2e::RunResult r = program.Run(
        kChangeSoundLevel,
        Faults({{"FS_FAULTS_CLOSE_ERRNO", std::to_string(EIO)}, {"FS_FAULTS_CLOSE_NAME", "Config.ini"}}));

    EXPECT_FALSE(r.timedOut) << r.Describe();
    EXPECT_EQ(r.exitStatus, 1) << r.Describe();
    ExpectSaidOnceEach(r, {"Could not save 'Config.ini': Input/output error"},
                       {"Could not save ", "Saved ", "Cannot read "});
}
