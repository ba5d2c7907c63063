// The map converter writes its map whole or not at all: a bad output path or
// a failed write is one line and status 1, and a map of that name stays as
// it was. An output that is the map source itself is refused the same way,
// and so is a name ending in "/", which names a folder. A hard link in a
// shared folder such as /tmp is never written in place.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "tests/e2e/FileCases.h"
#include "tests/e2e/RunProgram.h"

namespace {

namespace fs = std::filesystem;

// 5 x 3 cells and three objects: 4 + 4 + 1 bytes of header, three layers of
// 15 int32, three records of three int32.
const char kMapText[] = "#####\n#SKX#\n#####\n";
constexpr uintmax_t kMapBytes = 9 + 3 * 15 * 4 + 3 * 12;

enum class Out {
    Folder,
    MissingFolder,
    Link,
    ReadOnlyFile,
    FullDisk,
    UnderProc,
    ProcFile,      // /proc/version, a file no one may write
    Empty,         // "" as the output
    // The maps folder shared as /tmp is (everyone writes, sticky), its
    // 07.mmp a link to elsewhere/07.mmp:
    PlantedLink,   // made by another user
    OwnLink,       // made by the converter's user
    OwnersLink,    // made by the folder's owner, who is another user
    PlantedFolder, // maps/sub, made by another user, links to elsewhere; the output is maps/sub/07.mmp
    ControlName,   // a name with an escape sequence in a missing folder
    HighBytesName, // a missing folder named with bytes above 0x7f (0xff, then UTF-8's a-umlaut)
};

const char kPlanted[] = "it leads through a symbolic link that another user made in a shared folder";

TEST(MapConverter, WritesTheMapWholeOrSaysWhyNot) {
    const std::string oldMap = "the old map";
    const struct {
        const char* name;
        Out out;
        bool oldFile;  // a map of that name is there before
        int status;
        const char* reason;  // of the console line, nullptr when none
    } cases[] = {
        {"new map", Out::Folder, false, 0, nullptr},
        {"over an old map", Out::Folder, true, 0, nullptr},
        {"missing folder", Out::MissingFolder, false, 1, "No such file or directory"},
        {"through a link", Out::Link, true, 0, nullptr},
        {"read-only map", Out::ReadOnlyFile, true, 1, "Permission denied"},
        {"full disk", Out::FullDisk, true, 1, "No space left on device"},
        {"under /proc", Out::UnderProc, false, 1, "No such file or directory"},
        {"a file of /proc", Out::ProcFile, false, 1, "Permission denied"},
        {"empty output", Out::Empty, false, 1, "No such file or directory"},
        {"link another user put in a shared folder", Out::PlantedLink, true, 1, kPlanted},
        {"own link in a shared folder", Out::OwnLink, true, 0, nullptr},
        {"the shared folder's owner's link", Out::OwnersLink, true, 0, nullptr},
        {"folder link another user put in a shared folder", Out::PlantedFolder, true, 1, kPlanted},
        {"control characters in the name", Out::ControlName, false, 1, "No such file or directory"},
        {"bytes above 0x7f in the name", Out::HighBytesName, false, 1, "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::TempDir dir;
        const std::string maps = dir / "maps";
        fs::create_directory(maps);
        const bool shared = c.out == Out::PlantedLink || c.out == Out::OwnLink || c.out == Out::OwnersLink ||
                            c.out == Out::PlantedFolder;
        if (shared && !e2e::RunningAsRoot()) {
            std::printf("skipped: links of another user need root (CI runs as root)\n");
            continue;
        }
        std::optional<e2e::FullDisk> disk;
        if (c.out == Out::FullDisk) {
            disk.emplace(maps, 64);
            if (!disk->Mounted()) {
                ASSERT_FALSE(e2e::RunningAsRoot()) << "a tmpfs could not be mounted";
                std::printf("skipped: a full disk needs root for its tmpfs (CI runs as root)\n");
                continue;
            }
        }
        std::string out = maps + "/07.mmp", written = out;
        if (c.out == Out::MissingFolder) out = written = maps + "/Tutorial/07.mmp";
        if (c.out == Out::UnderProc) out = written = "/proc/talvessa-maps/07.mmp";
        if (c.out == Out::ProcFile) out = written = "/proc/version";
        if (c.out == Out::Empty) out = written = "";
        if (c.out == Out::ControlName) out = written = maps + "/no/07\x1b[31m.mmp";
        if (c.out == Out::HighBytesName) out = written = maps + "/out\xff\xc3\xa4/x.mmp";
        if (c.out == Out::Link || shared) {
            fs::create_directory(dir / "elsewhere");
            written = dir / "elsewhere/07.mmp";
        }
        if (c.out == Out::Link || (shared && c.out != Out::PlantedFolder)) fs::create_symlink(written, out);
        if (c.out == Out::PlantedFolder) {
            fs::create_symlink(dir / "elsewhere", maps + "/sub");
            out = maps + "/sub/07.mmp";
        }
        if (shared) {
            ASSERT_EQ(::chmod(maps.c_str(), 01777), 0);
            const std::string link = c.out == Out::PlantedFolder ? maps + "/sub" : out;
            const bool otherUsersLink = c.out != Out::OwnLink;
            if (otherUsersLink) {
                ASSERT_EQ(::lchown(link.c_str(), e2e::kOrdinaryUser, e2e::kOrdinaryGroup), 0);
            }
            if (c.out == Out::OwnersLink) {
                ASSERT_EQ(::chown(maps.c_str(), e2e::kOrdinaryUser, e2e::kOrdinaryGroup), 0);
            }
        }
        if (c.oldFile) dir.Write(written.substr(dir.Path().size() + 1), oldMap);
        const std::string procBefore = c.out == Out::ProcFile ? e2e::FileContents(written) : "";

        // The name as the message shows it: the escape character and every
        // byte above 0x7f spelt out, as the converter shows its source's name.
        std::string shown = out;
        if (c.out == Out::ControlName) shown = maps + "/no/07\\x1b[31m.mmp";
        if (c.out == Out::HighBytesName) shown = maps + "/out\\xff\\xc3\\xa4/x.mmp";
        e2e::RunOptions run;
        run.executable = TALVESSA_MAPCONV;
        run.arguments = {dir.Write("map.txt", kMapText), out};
        if (c.out == Out::ReadOnlyFile) {
            ASSERT_TRUE(e2e::Share(dir.Path()) && e2e::Share(maps, true) && e2e::Share(dir / "map.txt"));
            ASSERT_EQ(::chmod(out.c_str(), 0444), 0);
            run = e2e::AsOrdinaryUser(run, dir.Path());
        }
        if (disk) disk->Fill();
        const e2e::RunResult r = e2e::Run(run);

        EXPECT_EQ(r.exitStatus, c.status) << r.Describe();
        if (c.reason) {
            EXPECT_EQ(r.err, "Could not save '" + shown + "': " + c.reason + "\n");
            if (c.out == Out::ProcFile) {
                EXPECT_EQ(e2e::FileContents(written), procBefore);
            } else if (c.out != Out::Empty) {
                EXPECT_EQ(e2e::FileContents(written), c.oldFile ? oldMap : "");
            }
        } else {
            EXPECT_EQ(r.err, "");
            EXPECT_EQ(fs::file_size(written), kMapBytes);
        }
        if (c.out == Out::MissingFolder || c.out == Out::HighBytesName) {
            EXPECT_FALSE(fs::exists(fs::path(written).parent_path()));
        }
        if (c.out == Out::Link || c.out == Out::PlantedLink || c.out == Out::OwnLink || c.out == Out::OwnersLink) {
            EXPECT_TRUE(fs::is_symlink(out));
        }
        // Nothing but the map (and the disk's filling) is left in its folder.
        if (c.out != Out::UnderProc && c.out != Out::MissingFolder && c.out != Out::ProcFile && c.out != Out::Empty &&
            c.out != Out::ControlName && c.out != Out::HighBytesName) {
            EXPECT_EQ(e2e::EntriesBesideFilling(fs::path(written).parent_path().string()),
                      c.oldFile || c.status == 0 ? 1u : 0u);
        }
    }
}

enum class SameFile {
    Spelling,    // the output names the source's path, maybe spelt otherwise
    Link,        // the output is a symbolic link to the source
    HardLink,    // the output is another name of the source's file
    SourceLink,  // the source is a symbolic link to the output
};

// The map is written only after the source is read whole, so writing it over
// the source, by whatever name, would lose the source for good.
TEST(MapConverter, NeverWritesOverItsOwnSource) {
    // The converter runs in the case's folder; the map text is always in
    // m.txt, and the output's name is shown as given, escaped.
    const struct {
        const char* name;
        SameFile same;
        const char* source;
        const char* output;
        const char* shown;
        bool absolute = false;  // the output given by its full path
    } cases[] = {
        {"the same name", SameFile::Spelling, "m.txt", "m.txt", "m.txt"},
        {"another spelling", SameFile::Spelling, "m.txt", "./m.txt", "./m.txt"},
        {"the full path", SameFile::Spelling, "m.txt", "m.txt", "m.txt", true},
        {"a symbolic link to the source", SameFile::Link, "m.txt", "m.mmp", "m.mmp"},
        {"a hard link to the source", SameFile::HardLink, "m.txt", "m.mmp", "m.mmp"},
        {"a hard link named with ESC and bytes above 0x7f", SameFile::HardLink, "m.txt", "m\x1b[1m\xc3\xa4.mmp",
         "m\\x1b[1m\\xc3\\xa4.mmp"},
        {"the source a symbolic link to the output", SameFile::SourceLink, "link.txt", "m.txt", "m.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::TempDir dir;
        const std::string text = dir / "m.txt";
        dir.Write("m.txt", kMapText);
        if (c.same == SameFile::Link) fs::create_symlink("m.txt", dir / c.output);
        if (c.same == SameFile::HardLink) fs::create_hard_link(text, dir / c.output);
        if (c.same == SameFile::SourceLink) fs::create_symlink("m.txt", dir / c.source);
        const std::set<std::string> before = e2e::EntryNames(dir.Path());

        const std::string prefix = c.absolute ? dir.Path() + "/" : "";
        e2e::RunOptions run;
        run.executable = TALVESSA_MAPCONV;
        run.arguments = {c.source, prefix + c.output};
        run.workingDirectory = dir.Path();
        const e2e::RunResult r = e2e::Run(run);

        EXPECT_EQ(r.exitStatus, 1) << r.Describe();
        EXPECT_EQ(r.err, "talvessa_mapconv: cannot write " + prefix + c.shown + ": it is the map source itself\n");
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(e2e::FileContents(text), kMapText);
        // No file made beside it, none taken away.
        EXPECT_EQ(e2e::EntryNames(dir.Path()), before);
        if (c.same == SameFile::Link) {
            EXPECT_TRUE(fs::is_symlink(dir / c.output));
        }
        if (c.same == SameFile::HardLink) {
            EXPECT_EQ(fs::hard_link_count(text), 2u);
        }
    }
}

enum class Beside {
    Nothing,    // m.txt alone
    Link,       // lnk, a symbolic link to m.txt
    HardLink,   // hardlink, another name of m.txt's file
    OldMap,     // out.mmp, an old map
    SlashLink,  // lnk2, a symbolic link whose text is "m.txt/"
    Folder,     // maps, an empty folder
};

const char kNotAFolder[] = "Not a directory";

// A name that ends in "/" or "/." names a folder, for the converter as for
// every tool on the system: never the file of that name without the slash,
// which for most of these is the map source itself.
TEST(MapConverter, ANameEndingInASlashNamesAFolder) {
    // The converter runs in the case's folder, the map text in m.txt.
    const struct {
        const char* name;
        Beside beside;
        const char* output;
        const char* reason;
    } cases[] = {
        {"the source with a slash", Beside::Nothing, "m.txt/", kNotAFolder},
        {"the source with a slash and a dot", Beside::Nothing, "m.txt/.", kNotAFolder},
        {"the source with two slashes", Beside::Nothing, "m.txt//", kNotAFolder},
        {"the source from ./ with a slash", Beside::Nothing, "./m.txt/", kNotAFolder},
        {"a symbolic link to the source with a slash", Beside::Link, "lnk/", kNotAFolder},
        {"a hard link to the source with a slash", Beside::HardLink, "hardlink/", kNotAFolder},
        {"an old map with a slash", Beside::OldMap, "out.mmp/", kNotAFolder},
        {"nothing there, with a slash", Beside::Nothing, "out.mmp/", "Is a directory"},
        {"nothing there, with a slash and a dot", Beside::Nothing, "out.mmp/.", "No such file or directory"},
        {"a symbolic link whose text ends in a slash", Beside::SlashLink, "lnk2", kNotAFolder},
        {"a folder with a slash", Beside::Folder, "maps/", "it is not a regular file"},
    };
    const std::string oldMap = "the old map";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::TempDir dir;
        const std::string text = dir / "m.txt";
        dir.Write("m.txt", kMapText);
        if (c.beside == Beside::Link) fs::create_symlink("m.txt", dir / "lnk");
        if (c.beside == Beside::HardLink) fs::create_hard_link(text, dir / "hardlink");
        if (c.beside == Beside::OldMap) dir.Write("out.mmp", oldMap);
        if (c.beside == Beside::SlashLink) fs::create_symlink("m.txt/", dir / "lnk2");
        if (c.beside == Beside::Folder) fs::create_directory(dir / "maps");
        const std::set<std::string> before = e2e::EntryNames(dir.Path());

        e2e::RunOptions run;
        run.executable = TALVESSA_MAPCONV;
        run.arguments = {"m.txt", c.output};
        run.workingDirectory = dir.Path();
        const e2e::RunResult r = e2e::Run(run);

        EXPECT_EQ(r.exitStatus, 1) << r.Describe();
        EXPECT_EQ(r.err, std::string("Could not save '") + c.output + "': " + c.reason + "\n");
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(e2e::FileContents(text), kMapText);
        EXPECT_EQ(fs::hard_link_count(text), c.beside == Beside::HardLink ? 2u : 1u);
        // Nothing made, nothing taken away, no temporary file left.
        EXPECT_EQ(e2e::EntryNames(dir.Path()), before);
        if (c.beside == Beside::Link) {
            EXPECT_EQ(fs::read_symlink(dir / "lnk"), "m.txt");
        }
        if (c.beside == Beside::SlashLink) {
            EXPECT_EQ(fs::read_symlink(dir / "lnk2"), "m.txt/");
        }
        if (c.beside == Beside::OldMap) {
            EXPECT_EQ(e2e::FileContents(dir / "out.mmp"), oldMap);
        }
        if (c.beside == Beside::Folder) {
            EXPECT_TRUE(e2e::EntryNames(dir / "maps").empty());
        }
    }
}

bool OneFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// In a folder that everyone may write and where only an entry's owner may
// remove it (as /tmp), anyone may make a hard link to another user's file
// where the system does not forbid it. A save through such a name must never
// write that file: it puts a new file in its place, or is refused where a
// new file could not keep the old one's owner and group.
TEST(MapConverter, NeverWritesInPlaceThroughAHardLinkInASharedFolder) {
    if (!e2e::RunningAsRoot()) {
        std::printf("skipped: another user's file and an ordinary user need root (CI runs as root)\n");
        return;
    }
    // daemon's map in a folder of its own, own/07.mmp, and another name of it
    // in root's shared folder, shared/07.mmp, which is the output.
    const struct {
        const char* name;
        bool ordinaryUser;  // the converter runs as nobody, otherwise as root
        mode_t mode;        // of daemon's map
        const char* reason;  // of the console line; nullptr: saved as a new file
    } cases[] = {
        {"root gives a new file the old one's owner and group", false, 0600, nullptr},
        {"an ordinary user cannot, and is refused", true, 0666,
         "it has other hard links in a shared folder, and a new file cannot keep its owner and group"},
    };
    const std::string oldMap = "daemon's own map";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::TempDir dir;
        const std::string own = dir / "own", shared = dir / "shared";
        const std::string linked = own + "/07.mmp", out = shared + "/07.mmp";
        fs::create_directory(own);
        fs::create_directory(shared);
        dir.Write("own/07.mmp", oldMap);
        ASSERT_TRUE(e2e::GiveTo(linked, e2e::kAnotherUser, e2e::kAnotherGroup));
        ASSERT_EQ(::chmod(linked.c_str(), c.mode), 0);
        ASSERT_TRUE(e2e::GiveTo(own, e2e::kAnotherUser, e2e::kAnotherGroup));
        ASSERT_TRUE(e2e::Share(own));
        ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
        fs::create_hard_link(linked, out);
        struct stat old {};
        ASSERT_EQ(::stat(linked.c_str(), &old), 0);

        e2e::RunOptions run;
        run.executable = TALVESSA_MAPCONV;
        run.arguments = {dir.Write("map.txt", kMapText), "shared/07.mmp"};
        run.workingDirectory = dir.Path();
        if (c.ordinaryUser) {
            ASSERT_TRUE(e2e::Share(dir.Path()) && e2e::Share(dir / "map.txt"));
            run = e2e::AsOrdinaryUser(run, dir.Path());
        }
        const e2e::RunResult r = e2e::Run(run);

        EXPECT_EQ(r.exitStatus, c.reason ? 1 : 0) << r.Describe();
        EXPECT_EQ(r.err, c.reason ? std::string("Could not save 'shared/07.mmp': ") + c.reason + "\n" : "");
        EXPECT_EQ(r.out, "");
        // daemon's file is where it was, with its bytes and owner; only the
        // refused save leaves the second name on it.
        EXPECT_EQ(e2e::FileContents(linked), oldMap);
        struct stat kept {};
        ASSERT_EQ(::stat(linked.c_str(), &kept), 0);
        EXPECT_TRUE(OneFile(kept, old)) << "daemon's file was replaced";
        EXPECT_EQ(kept.st_uid, e2e::kAnotherUser);
        EXPECT_EQ(kept.st_gid, e2e::kAnotherGroup);
        EXPECT_EQ(kept.st_mode & 07777, c.mode);
        EXPECT_EQ(kept.st_nlink, c.reason ? 2u : 1u);
        struct stat saved {};
        ASSERT_EQ(::lstat(out.c_str(), &saved), 0);
        if (c.reason) {
            EXPECT_TRUE(OneFile(saved, old)) << "the shared name no longer names daemon's file";
        } else {
            EXPECT_FALSE(OneFile(saved, old)) << "written into daemon's file";
            EXPECT_TRUE(S_ISREG(saved.st_mode));
            EXPECT_EQ(saved.st_uid, e2e::kAnotherUser);
            EXPECT_EQ(saved.st_gid, e2e::kAnotherGroup);
            EXPECT_EQ(saved.st_mode & 07777, c.mode);
            EXPECT_EQ(saved.st_nlink, 1u);
            EXPECT_EQ(static_cast<uintmax_t>(saved.st_size), kMapBytes);
        }
        // No temporary file left in either folder.
        EXPECT_EQ(e2e::EntryNames(shared), std::set<std::string>{"07.mmp"});
        EXPECT_EQ(e2e::EntryNames(own), std::set<std::string>{"07.mmp"});
    }
}

}  // namespace
