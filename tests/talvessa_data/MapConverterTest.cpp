// The map converter writes its map whole or not at all: a bad output path or
// a failed write is one line and status 1, and a map of that name stays as
// it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/e2e/FileCases.h"
#include "tests/e2e/RunProgram.h"

namespace {

namespace fs = std::filesystem;

// 5 x 3 cells and three objects: 4 + 4 + 1 bytes of header, three layers of
// 15 int32, three records of three int32.
const char kMapText[] = "#####\n#SKX#\n#####\n";
constexpr uintmax_t kMapBytes = 9 + 3 * 15 * 4 + 3 * 12;

enum class Out { Folder, MissingFolder, Link, ReadOnlyFile, FullDisk, UnderProc };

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
        {"under /proc", Out::UnderProc, false, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::TempDir dir;
        const std::string maps = dir / "maps";
        fs::create_directory(maps);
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
        if (c.out == Out::Link) {
            fs::create_directory(dir / "elsewhere");
            written = dir / "elsewhere/07.mmp";
            fs::create_symlink(written, out);
        }
        if (c.oldFile) dir.Write(written.substr(dir.Path().size() + 1), oldMap);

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
            EXPECT_EQ(r.err.rfind("Could not save '" + out + "': " + c.reason, 0), 0u) << r.err;
            EXPECT_EQ(e2e::Lines(r.err).size(), 1u) << r.err;
            EXPECT_EQ(e2e::FileContents(written), c.oldFile ? oldMap : "");
        } else {
            EXPECT_EQ(r.err, "");
            EXPECT_EQ(fs::file_size(written), kMapBytes);
        }
        if (c.out == Out::MissingFolder) {
            EXPECT_FALSE(fs::exists(maps + "/Tutorial"));
        }
        if (c.out == Out::Link) {
            EXPECT_TRUE(fs::is_symlink(out));
        }
        // Nothing but the map (and the disk's filling) is left in its folder.
        if (c.out != Out::UnderProc && c.out != Out::MissingFolder) {
            size_t names = 0;
            for (const auto& entry : fs::directory_iterator(fs::path(written).parent_path()))
                names += entry.path().filename() == "fill" ? 0 : 1;
            EXPECT_EQ(names, c.oldFile || c.status == 0 ? 1u : 0u);
        }
    }
}

}  // namespace
