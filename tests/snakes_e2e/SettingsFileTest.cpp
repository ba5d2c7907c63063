// Config.ini as a player may leave it: in another encoding, with other line
// ends, damaged, a named pipe, a link, read-only, on a full disk, beside a
// leftover of a killed save, another user's or group's, with a second name
// or mounted over. The real program changes one setting in the menu and
// leaves; what the file holds then, the exit status and what the console
// said are checked, and who owns the file afterwards.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "SnakesRun.h"
#include "tests/e2e/FileCases.h"

using namespace snakes_e2e;
namespace fs = std::filesystem;

namespace {

enum class FileKind {
    File,            // Config.ini holds `before`
    NamedPipe,       // Config.ini is a FIFO
    Missing,         // there is no Config.ini
    Link,            // Config.ini links to ../settings/Config.ini, which holds `before`
    DanglingLink,    // Config.ini links to ../settings/Config.ini, which is missing
    ReadOnlyFile,    // `before`, read-only, in a folder the player may write
    ReadOnlyFolder,  // `before`, writable, in a folder the player may not write
    FullDisk,        // `before` on a disk with no room left
    Leftover,        // `before`, beside temporary files of a killed save and files of the player's,
                     // and a temporary file of a save that still runs (locked)
    ReadOnlyForAll,  // `before`, with no write permission for anyone, saved by the administrator
    OwnersLeftover,  // `before`, the player's, beside temporary files of killed saves: one given to the
                     // player (as the administrator's saves give them), one another user's;
                     // saved by the administrator
    OtherUsers,      // `before`, another user's, with set-user-ID and set-group-ID bits, saved by the administrator
    SizeLimited,     // `before`, writable, in a folder the player may not write, and a file size
                     // limit of its own size
    NoFallocate,     // `before`, writable, in a folder the player may not write, on a file system
                     // that cannot claim room ahead
};

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string Utf16(const std::string& text) {
    std::string out = "\xFF\xFE";
    for (char c : text) out += std::string{c, '\0'};
    return out;
}

// A temporary file whose save still runs: its writer holds a lock on it.
const char kRunningSave[] = "Config.ini.saving-Runs01";

// A last section of the player's that makes the file span several blocks
// of 4 KiB (a claim of room emulated block by block reads the old ones).
const std::string kNotes = [] {
    std::string notes = "[Zettel]\r\n";
    for (int i = 10; i < 99; ++i) notes += "Notiz" + std::to_string(i) + " = " + std::string(100, 'n') + "\r\n";
    return notes + "\r\n";
}();

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The program copied to dir/snakes/snakes, run from dir with the script.
e2e::RunOptions ScriptedRun(const e2e::TempDir& dir, const std::string& script) {
    e2e::RunOptions run;
    run.executable = dir / "snakes/snakes";
    run.environment["GAME_SCRIPT"] = dir.Write("script.txt", script);
    run.workingDirectory = dir.Path();
    run.timeoutSeconds = 120;
    return run;
}

}  // namespace

TEST(SnakesSettingsFile, EveryKindOfFileIsReadSavedOrKeptAndFailuresAreSaid) {
    const std::string shipped = ShippedConfig();
    const std::string saved = WithValue(shipped, "Soundlevel", "81");
    const std::string fromNothing = "[Sound]\r\nSoundlevel = 1\r\n\r\n";
    const std::string withNul = Replaced(shipped, "Musiklevel = 50", std::string("Musik\0level = 50", 16));
    const std::string withDel = Replaced(shipped, "KIzahl = 3", "KIzahl = 3\x7f");
    const std::string noRead = "Cannot read 'Config.ini': ";
    const std::string noSave = "Could not save 'Config.ini': ";

    const struct {
        const char* name;
        FileKind setup;
        std::string before;
        const std::string& script;
        std::string after;  // the file's bytes (through a link: its target's)
        int status;
        std::vector<std::string> console;  // lines of standard error, each said once
        std::set<std::string> extraNames = {};  // beside the program and Config.ini afterwards
    } cases[] = {
        {"byte order mark", FileKind::File, "\xEF\xBB\xBF" + shipped, kChangeSoundLevel, saved, 0, {}},
        {"CR line ends", FileKind::File, Replaced(shipped, "\r\n", "\r"), kChangeSoundLevel, saved, 0, {}},
        {"LF line ends", FileKind::File, Replaced(shipped, "\r\n", "\n"), kChangeSoundLevel, saved, 0, {}},
        {"NUL byte", FileKind::File, withNul, kChangeSoundLevel, withNul, 1,
         {noRead + "it holds a NUL byte in line 31. Settings in it may be missed, and it will not be written over.",
          noSave + "it could not be read (it holds a NUL byte in line 31) and is kept as it is"}},
        {"UTF-16", FileKind::File, Utf16(shipped), kChangeSoundLevel, Utf16(shipped), 1,
         {noRead + "it is UTF-16 or UTF-32 text. Settings in it may be missed, and it will not be written over.",
          noSave + "it could not be read (it is UTF-16 or UTF-32 text) and is kept as it is"}},
        {"control character", FileKind::File, Replaced(shipped, "[Graphic]", "[Gra\x1bphic]"), kChangeSoundLevel,
         Replaced(shipped, "[Graphic]", "[Gra\x1bphic]"), 1,
         {noRead + "it holds the control character 27 in line 27. Settings in it may be missed, and it will not be "
                   "written over.",
          noSave + "it could not be read (it holds the control character 27 in line 27) and is kept as it is"}},
        // DEL is no text either; "KIzahl" is line 23 of the shipped file.
        {"DEL", FileKind::File, withDel, kChangeSoundLevel, withDel, 1,
         {noRead + "it holds the control character 127 in line 23. Settings in it may be missed, and it will not be "
                   "written over.",
          noSave + "it could not be read (it holds the control character 127 in line 23) and is kept as it is"}},
        // Lines before the first section are not part of any section and are
        // not written back.
        {"lines before the first section", FileKind::File, "; mine\r\nStray = 1\r\n" + shipped, kChangeSoundLevel, saved, 0,
         {}},
        {"named pipe", FileKind::NamedPipe, "", kChangeSoundLevel, "", 1,
         {noRead + "it is not a regular file. Settings in it may be missed, and it will not be written over.",
          noSave + "it could not be read (it is not a regular file) and is kept as it is"}},
        // A missing file is made empty, and nothing is written without a change.
        {"missing file", FileKind::Missing, "", kLeaveAtOnce, "", 0, {}},
        {"link", FileKind::Link, shipped, kChangeSoundLevel, saved, 0, {}},
        {"dangling link", FileKind::DanglingLink, "", kChangeSoundLevel, fromNothing, 0, {}},
        {"read-only file", FileKind::ReadOnlyFile, shipped, kChangeSoundLevel, shipped, 1,
         {noSave + "Permission denied"}},
        {"read-only folder", FileKind::ReadOnlyFolder, shipped, kChangeSoundLevel, saved, 0, {}},
        {"full disk", FileKind::FullDisk, shipped, kChangeSoundLevel, shipped, 1, {noSave + "No space left on device"},
         {"fill"}},
        {"leftover of a killed save", FileKind::Leftover, shipped, kChangeSoundLevel, saved, 0, {},
         {"Config.ini.saving-old", "Config.ini.backup", "Config.ini.saving-Ab12C_", kRunningSave}},
        {"leftover of root's killed save of the player's file", FileKind::OwnersLeftover, shipped, kChangeSoundLevel,
         saved, 0, {}, {"Config.ini.saving-Cd34Ef"}},
        {"read-only for all, saved as root", FileKind::ReadOnlyForAll, shipped, kChangeSoundLevel, shipped, 1,
         {noSave + "Permission denied"}},
        {"another user's file, saved as root", FileKind::OtherUsers, shipped, kChangeSoundLevel, saved, 0, {}},
        // 9 -> 10 grows the file by a byte, beyond the limit: the old bytes
        // written over in place are put back.
        {"in place beyond a file size limit", FileKind::SizeLimited, WithValue(shipped, "Soundlevel", "9"),
         kChangeSoundLevel, WithValue(shipped, "Soundlevel", "9"), 1, {noSave + "File too large"}},
        {"in place where no room can be claimed", FileKind::NoFallocate,
         WithValue(shipped, "Soundlevel", "9") + kNotes, kChangeSoundLevel,
         WithValue(shipped, "Soundlevel", "10") + kNotes, 0, {}},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::TempDir dir;
        const std::string folder = dir / "snakes", settings = dir / "settings";
        const std::string program = folder + "/snakes", config = folder + "/Config.ini";
        fs::create_directory(folder);
        fs::create_directory(settings);
        // Room for the program and a little more, mounted before anything
        // goes into the folder.
        const bool asRoot = c.setup == FileKind::ReadOnlyForAll || c.setup == FileKind::OtherUsers ||
                            c.setup == FileKind::OwnersLeftover;
        const bool mounts = c.setup == FileKind::FullDisk || c.setup == FileKind::NoFallocate;
        if ((mounts || asRoot) && !e2e::RunningAsRoot()) {
            std::printf("skipped: %s needs root (CI runs as root)\n", c.name);
            continue;
        }
        std::optional<e2e::FullDisk> disk;
        std::optional<e2e::MountedFolder> ramfs;
        if (c.setup == FileKind::FullDisk) {
            disk.emplace(folder, static_cast<int>(fs::file_size(SNAKES_PROGRAM) / 1024) + 64);
            ASSERT_TRUE(disk->Mounted()) << "a tmpfs could not be mounted";
        }
        if (c.setup == FileKind::NoFallocate) {
            ramfs.emplace(folder, "ramfs");
            ASSERT_TRUE(ramfs->Mounted()) << "a ramfs could not be mounted";
        }
        fs::copy_file(SNAKES_PROGRAM, program);

        std::string read = config;  // where the file's bytes are read afterwards
        switch (c.setup) {
            case FileKind::NamedPipe:
                ASSERT_EQ(::mkfifo(config.c_str(), 0644), 0);
                break;
            case FileKind::Missing:
                break;
            case FileKind::Link:
            case FileKind::DanglingLink:
                read = settings + "/Config.ini";
                fs::create_symlink("../settings/Config.ini", config);
                if (c.setup == FileKind::Link) dir.Write("settings/Config.ini", c.before);
                break;
            case FileKind::OwnersLeftover:
                ASSERT_TRUE(e2e::GiveToOrdinaryUser(dir.Write("snakes/Config.ini.saving-Ab12Cd", "killed")));
                for (const std::string& name : c.extraNames) {
                    const std::string killed = dir.Write("snakes/" + name, "killed");
                    ASSERT_TRUE(e2e::GiveTo(killed, e2e::kAnotherUser, e2e::kAnotherGroup));
                }
                ASSERT_TRUE(e2e::GiveToOrdinaryUser(dir.Write("snakes/Config.ini", c.before)));
                ASSERT_EQ(::chmod(config.c_str(), 0664), 0);
                break;
            case FileKind::Leftover:
                dir.Write("snakes/Config.ini.saving-X1y2Z3", std::string(1 << 20, 'x'));
                for (const std::string& name : c.extraNames) dir.Write("snakes/" + name, "the player's");
                [[fallthrough]];
            default:
                dir.Write("snakes/Config.ini", c.before);
                break;
        }
        // The running save's lock, held while the program runs.
        int runningSave = -1;
        if (c.setup == FileKind::Leftover) {
            runningSave = ::open((folder + "/" + kRunningSave).c_str(), O_RDONLY | O_CLOEXEC);
            ASSERT_EQ(::flock(runningSave, LOCK_EX), 0);
        }
        if (c.setup == FileKind::ReadOnlyForAll) {
            ASSERT_EQ(::chmod(config.c_str(), 0444), 0);
        }
        if (c.setup == FileKind::OtherUsers) {
            ASSERT_TRUE(e2e::GiveToOrdinaryUser(config));
            ASSERT_EQ(::chmod(config.c_str(), 06664), 0);
        }

        e2e::RunOptions run = ScriptedRun(dir, c.script);
        const bool ordinaryUser = c.setup == FileKind::ReadOnlyFile || c.setup == FileKind::ReadOnlyFolder ||
                                  c.setup == FileKind::SizeLimited || c.setup == FileKind::NoFallocate;
        if (ordinaryUser) {
            ASSERT_TRUE(e2e::Share(dir.Path()));
            ASSERT_TRUE(e2e::Share(config, true));  // the file: writable
            if (c.setup == FileKind::ReadOnlyFile) {
                ASSERT_TRUE(e2e::Share(folder, true));
                ASSERT_EQ(::chmod(config.c_str(), 0444), 0);
            } else {
                ASSERT_TRUE(e2e::GiveToOrdinaryUser(config));
                ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
            }
            if (c.setup == FileKind::SizeLimited) {
                run.fileSizeLimit = static_cast<long long>(c.before.size());
                // A sound server's client would size shared memory beyond the limit.
                run.environment["SDL_AUDIODRIVER"] = "dummy";
            }
            run = e2e::AsOrdinaryUser(run, dir.Path());
        }
        if (disk) disk->Fill();

        const e2e::RunResult r = e2e::Run(run);
        if (runningSave >= 0) ::close(runningSave);
        if (c.setup == FileKind::ReadOnlyFolder || c.setup == FileKind::SizeLimited ||
            c.setup == FileKind::NoFallocate)
            fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);

        EXPECT_FALSE(r.timedOut) << r.Describe();
        EXPECT_EQ(r.exitStatus, c.status) << r.Describe();
        if (c.setup != FileKind::NamedPipe) {  // reading a pipe would wait
            EXPECT_EQ(e2e::FileContents(read), c.after);
        }
        for (const std::string& line : c.console) EXPECT_EQ(Count(r.err, line + "\n"), 1) << line << "\n" << r.Describe();
        EXPECT_EQ(Count(r.err, noRead) + Count(r.err, noSave), static_cast<int>(c.console.size())) << r.Describe();

        // What else the folder holds: no temporary file, and nothing of the
        // player's taken away.
        std::set<std::string> names = {"snakes", "Config.ini"};
        if (c.setup == FileKind::Missing) {
            EXPECT_TRUE(fs::is_regular_file(config));
        }
        names.insert(c.extraNames.begin(), c.extraNames.end());
        EXPECT_EQ(e2e::EntryNames(folder), names);
        if (c.setup == FileKind::NamedPipe) {
            EXPECT_TRUE(fs::is_fifo(config));
        }
        struct stat after {};
        ASSERT_EQ(::lstat(read.c_str(), &after), 0);
        if (c.setup == FileKind::OtherUsers || c.setup == FileKind::OwnersLeftover) {
            // Still the other user's, and nothing more than readable and writable.
            EXPECT_EQ(after.st_uid, e2e::kOrdinaryUser);
            EXPECT_EQ(after.st_gid, e2e::kOrdinaryGroup);
            EXPECT_EQ(after.st_mode & 07777, 0664u);
        }
        if (c.setup == FileKind::ReadOnlyForAll) {
            EXPECT_EQ(after.st_mode & 07777, 0444u);
        }
        if (c.setup == FileKind::Link || c.setup == FileKind::DanglingLink) {
            EXPECT_TRUE(fs::is_symlink(config));
            EXPECT_EQ(e2e::EntryNames(settings), std::set<std::string>{"Config.ini"});
        }
    }
}

namespace {

// Who saves Config.ini, and where.
enum class SavedBy {
    PlayerInOwnFolder,       // the player, in a folder of the player's
    PlayerInReadOnlyFolder,  // the player, in a folder the player may not write: in place
    RootWithSecondLink,      // the administrator; settings/Config.ini is another hard link to it
    RootOnMountPoint,        // the administrator; settings/Config.ini is mounted over it
};

// A file's owner, group and mode.
struct Owned {
    unsigned user, group;
    mode_t mode;
};

}  // namespace

// A new file in the old one's place would not be the same file to everyone:
// not with an owner or group the saver cannot give, nor to another name
// (hard link) or a mount of it. Such a file is written in place and keeps
// all of that; like a new file, it keeps no set-user-ID, set-group-ID or
// sticky bit.
TEST(SnakesSettingsFile, SavedFileStaysTheSameFileWithItsOwnerAndGroupButNoSpecialBits) {
    if (!e2e::RunningAsRoot()) {
        std::printf("skipped: other users' files and mounts need root (CI runs as root)\n");
        return;
    }
    const std::string saved = WithValue(ShippedConfig(), "Soundlevel", "81");
    const unsigned player = e2e::kOrdinaryUser, players = e2e::kOrdinaryGroup;

    const struct {
        const char* name;
        SavedBy savedBy;
        Owned before, after;
    } cases[] = {
        // The player could not give a new file that owner or group.
        {"root's file the player's group may write", SavedBy::PlayerInOwnFolder, {0, players, 0664},
         {0, players, 0664}},
        {"the player's file of a group the player is not in", SavedBy::PlayerInOwnFolder,
         {player, e2e::kAnotherGroup, 0640}, {player, e2e::kAnotherGroup, 0640}},
        // The system itself clears set-user-ID, and set-group-ID with group
        // execute, when a user without privileges writes; not these.
        {"set-group-ID, saved in place by the player", SavedBy::PlayerInReadOnlyFolder, {player, players, 02644},
         {player, players, 0644}},
        {"sticky, saved in place by the player", SavedBy::PlayerInReadOnlyFolder, {player, players, 01644},
         {player, players, 0644}},
        // The system leaves every bit when the administrator writes.
        {"second hard link", SavedBy::RootWithSecondLink, {0, 0, 0644}, {0, 0, 0644}},
        {"set-user-ID, with a second hard link", SavedBy::RootWithSecondLink, {0, 0, 04755}, {0, 0, 0755}},
        {"set-user-ID and set-group-ID, with a second hard link", SavedBy::RootWithSecondLink, {0, 0, 06777},
         {0, 0, 0777}},
        {"mount point", SavedBy::RootOnMountPoint, {0, 0, 0644}, {0, 0, 0644}},
        {"sticky, on a mount point", SavedBy::RootOnMountPoint, {0, 0, 01644}, {0, 0, 0644}},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::TempDir dir;
        const std::string folder = dir / "snakes", config = folder + "/Config.ini";
        const std::string otherName = dir / "settings/Config.ini";
        fs::create_directory(folder);
        fs::create_directory(dir / "settings");
        fs::copy_file(SNAKES_PROGRAM, folder + "/snakes");
        dir.Write("snakes/Config.ini", ShippedConfig());
        // Saved by the administrator; the other cases are the player's.
        const bool twoNames = c.savedBy == SavedBy::RootWithSecondLink || c.savedBy == SavedBy::RootOnMountPoint;
        std::optional<e2e::BindMount> mount;  // gone before the folder
        if (c.savedBy == SavedBy::RootWithSecondLink) fs::create_hard_link(config, otherName);
        if (c.savedBy == SavedBy::RootOnMountPoint) {
            dir.Write("settings/Config.ini", ShippedConfig());
            mount.emplace(otherName, config);
            ASSERT_TRUE(mount->Mounted()) << "a file could not be mounted over Config.ini";
        }
        ASSERT_TRUE(e2e::GiveTo(config, c.before.user, c.before.group));
        ASSERT_EQ(::chmod(config.c_str(), c.before.mode), 0);

        e2e::RunOptions run = ScriptedRun(dir, kChangeSoundLevel);
        if (!twoNames) {
            ASSERT_TRUE(e2e::Share(dir.Path()));
            if (c.savedBy == SavedBy::PlayerInOwnFolder) {
                ASSERT_TRUE(e2e::GiveToOrdinaryUser(folder));
            } else {
                ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
            }
            run = e2e::AsOrdinaryUser(run, dir.Path());
        }
        const e2e::RunResult r = e2e::Run(run);

        EXPECT_FALSE(r.timedOut) << r.Describe();
        EXPECT_EQ(r.exitStatus, 0) << r.Describe();
        EXPECT_EQ(r.err.find("'Config.ini'"), std::string::npos) << r.Describe();
        EXPECT_EQ(e2e::FileContents(config), saved);
        EXPECT_EQ(e2e::EntryNames(folder), (std::set<std::string>{"snakes", "Config.ini"}));
        struct stat after {};
        ASSERT_EQ(::stat(config.c_str(), &after), 0);
        EXPECT_EQ(after.st_uid, c.after.user);
        EXPECT_EQ(after.st_gid, c.after.group);
        EXPECT_EQ(after.st_mode & 07777, c.after.mode);
        if (twoNames) {
            struct stat other {};
            ASSERT_EQ(::stat(otherName.c_str(), &other), 0);
            EXPECT_TRUE(other.st_dev == after.st_dev && other.st_ino == after.st_ino) << "no longer the same file";
            EXPECT_EQ(e2e::FileContents(otherName), saved);
            EXPECT_EQ(after.st_nlink, c.savedBy == SavedBy::RootWithSecondLink ? 2u : 1u);
        }
    }
}
