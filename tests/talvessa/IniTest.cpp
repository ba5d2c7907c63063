#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>

#include "Includes/GraphicsAdministration.h"
#include "Includes/INIParser.h"
#include "Includes/INIWriter.h"
#include "Includes/MapPackClass.h"
#include "TestSupport.h"
#include "framework/Stream.h"
#include "tests/e2e/FileCases.h"

namespace {

using IniTest = GameTest;

const char kIni[] =
    "[MAININFOS]\n"
    "Maxsolutions=2\n"
    "[Standard ]\n"
    "Depth=16\n"
    "[Standard]\r\n"
    "   xsolution  =  1024  \r\n"
    "Formula=a=b\n"
    "Empty=\n"
    "Later=first\n"
    "[Other]\n"
    "Hidden=1\n"
    "[Standard]\n"
    "Later=second\n"
    "Twice=yes\n"
    "[Last]\n"
    "A=1\n";

struct LookupCase {
    const char* section;
    const char* key;
    const char* expected;  // the value, or the message's pattern
};

TEST_F(IniTest, ReadsValuesOfTheFirstMatchingSection) {
    WriteText("t.ini", kIni);
    const LookupCase cases[] = {
        {"Maininfos", "Maxsolutions", "2"},  // header found in any case
        {"Standard", "XSolution", "1024"},    // key trimmed, any case, value trimmed
        {"Standard", "Formula", "a=b"},       // split at the first "="
        {"Standard", "Empty", ""},
        {"Standard", "Later", "first"},  // the first header of a name is read
    };
    for (const LookupCase& c : cases) EXPECT_EQ(SearchInFile(c.section, c.key, "t.ini"), c.expected) << c.key;
}

TEST_F(IniTest, TheFourFatalMessages) {
    WriteText("t.ini", kIni);
    const LookupCase cases[] = {
        {"Standard", "Hidden", "^Wert 'Hidden' konnte in dieser Sektion nicht gefunden werden\n$"},
        {"Standard", "Twice", "^Wert 'Twice' konnte in dieser Sektion nicht gefunden werden\n$"},
        {"Last", "Missing", "^Wert 'Missing' in 't.ini' konnte nicht gefunden werden\n$"},
        {"Nowhere", "X", "^Sektion '\\[Nowhere\\]' in 't.ini' konnte nicht gefunden werden\n$"},
    };
    for (const LookupCase& c : cases)
        EXPECT_EXIT(SearchInFile(c.section, c.key, "t.ini"), ::testing::ExitedWithCode(1), c.expected) << c.key;
    EXPECT_EXIT(SearchInFile("Standard", "X", "none.ini"), ::testing::ExitedWithCode(1),
                "^Datei 'none.ini' existiert nicht. Bitte installieren Sie das Programm neu.\n$");
}

struct WriteCase {
    const char* name;
    const char* before;  // nullptr: no file
    const char* section;
    const char* key;
    const char* after;
};

const WriteCase kWriteCases[] = {
    {"replaced in place", "[A]\nk=1\nz=2\n", "A", "K", "[A]\r\nK=5\r\nz=2\r\n"},
    {"before the next header", "[A]\nz=2\n\n[B]\nk=1\n", "A", "k", "[A]\r\nz=2\r\n\r\nk=5\r\n[B]\r\nk=1\r\n"},
    {"section running to the end", "[A]\nz=2", "a", "k", "[A]\r\nz=2\r\nk=5\r\n"},
    {"new section", "[A]\nz=2\n", "B", "k", "[A]\r\nz=2\r\n[B]\r\nk=5\r\n"},
    {"no file", nullptr, "B", "k", "[B]\r\nk=5\r\n"},
    {"every line of the key", "[A]\n k = 1 ; note\nk=2\n[B]\nk=3\n", "A", "k", "[A]\r\nk=5\r\nk=5\r\n[B]\r\nk=3\r\n"},
};

TEST_F(IniTest, WriterRewritesTheWholeFile) {
    for (const WriteCase& c : kWriteCases) {
        std::filesystem::remove("w.ini");
        if (c.before) WriteText("w.ini", c.before);
        WriteCompleteFile(c.section, c.key, "5", "w.ini");
        EXPECT_EQ(ReadText("w.ini"), c.after) << c.name;
    }
}

// Runs WriteCompleteFile in a child process with its standard error in
// errFile, as the ordinary user when asked (root may write any file).
// Returns the child's exit status: 1 when the save failed, 0 when it did
// not, 2 when the child could not be set up; -1 when it did not exit.
int WriteCompleteFileInChild(const std::string& section, const std::string& key, const std::string& value,
                             const std::string& file, const std::string& errFile, bool asOrdinaryUser) {
    const pid_t child = fork();
    if (child == 0) {
        if (asOrdinaryUser && geteuid() == 0 &&
            (setgid(e2e::kOrdinaryGroup) != 0 || setuid(e2e::kOrdinaryUser) != 0))
            _exit(2);
        if (!freopen(errFile.c_str(), "w", stderr)) _exit(2);
        WriteCompleteFile(section, key, value, file);
        _exit(fw::LastSaveFailed() ? 1 : 0);
    }
    int status = -1;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST_F(IniTest, FileThatCannotBeReadIsLeftAsItIs) {
    namespace fs = std::filesystem;
    const char kBefore[] = "[A]\nk=1\nz=2\n";
    WriteText("w.ini", kBefore);
    // Unreadable, while the folder would let a new file replace it.
    fs::permissions("w.ini", fs::perms::owner_write);
    fs::permissions(".", fs::perms::all);
    // Root reads every file; the writer runs as the ordinary user instead.
    ASSERT_EQ(WriteCompleteFileInChild("A", "k", "5", "w.ini", "w.err", true), 1);
    fs::permissions("w.ini", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadText("w.ini"), kBefore);
    EXPECT_EQ(ReadText("w.err"), "Could not save 'w.ini': it could not be read whole and is kept as it is\n");
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 2);  // no temporary file left
}

// Graphics.ini written where a player may have put it: through a link, in
// a read-only file or folder, on a full disk. Each write runs in a child
// process, as an ordinary user where the case needs one (root may write any
// file), with its standard error kept in a file.
TEST_F(IniTest, WritesThroughLinksKeepsReadOnlyFilesAndSaysWhyItCouldNot) {
    namespace fs = std::filesystem;
    const std::string kBefore = "[Standard]\r\nXSolution=1024\r\n";
    const std::string kAfter = "[Standard]\r\nXSolution=800\r\n";
    enum Kind { Link, DanglingLink, ReadOnlyFile, ReadOnlyFolder, NamedPipe, FullDisk };
    const struct {
        const char* name;
        Kind setup;
        std::string after;   // of the file the link names, or of Graphics.ini
        const char* reason;  // of the console line; nullptr: saved
    } cases[] = {
        {"link", Link, kAfter, nullptr},
        {"dangling link", DanglingLink, kAfter, nullptr},
        {"read-only file", ReadOnlyFile, kBefore, "Permission denied"},
        {"read-only folder", ReadOnlyFolder, kAfter, nullptr},
        {"named pipe", NamedPipe, "", "it is not a regular file"},
        {"full disk", FullDisk, kBefore, "No space left on device"},
    };
    fs::permissions(".", fs::perms::all);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = fs::absolute(c.name);
        fs::create_directory(folder);
        std::optional<e2e::FullDisk> disk;
        if (c.setup == FullDisk) {
            disk.emplace(folder.string(), 64);
            if (!disk->Mounted()) {
                ASSERT_FALSE(e2e::RunningAsRoot()) << "a tmpfs could not be mounted";
                std::printf("skipped: a full disk needs root for its tmpfs (CI runs as root)\n");
                continue;
            }
        }
        const std::string ini = (folder / "Graphics.ini").string(), target = (folder / "real.ini").string();
        std::string read = ini;
        if (c.setup == Link || c.setup == DanglingLink) {
            fs::create_symlink("real.ini", ini);
            read = target;
            if (c.setup == Link) WriteText(target, kBefore);
        } else if (c.setup == NamedPipe) {
            ASSERT_EQ(::mkfifo(ini.c_str(), 0644), 0);
        } else {
            WriteText(ini, kBefore);
        }
        fs::permissions(folder, fs::perms::all);
        if (c.setup != Link && c.setup != DanglingLink) fs::permissions(ini, fs::perms::all);
        if (c.setup == ReadOnlyFile) fs::permissions(ini, fs::perms::owner_read | fs::perms::others_read);
        if (c.setup == ReadOnlyFolder) {
            ASSERT_TRUE(e2e::GiveToOrdinaryUser(ini));
            fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
        }
        if (disk) disk->Fill();
        const std::string err = (fs::current_path() / (std::string(c.name) + ".err")).string();

        const bool ordinary = c.setup == ReadOnlyFile || c.setup == ReadOnlyFolder;
        const int status = WriteCompleteFileInChild("Standard", "XSolution", "800", ini, err, ordinary);
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);

        ASSERT_NE(status, -1);
        EXPECT_EQ(status, c.reason ? 1 : 0);
        EXPECT_EQ(ReadText(err), c.reason ? "Could not save '" + ini + "': " + c.reason + "\n" : "");
        if (c.setup == NamedPipe) {
            EXPECT_TRUE(fs::is_fifo(ini));
        } else {
            EXPECT_EQ(ReadText(read), c.after);
        }
        if (c.setup == Link || c.setup == DanglingLink) {
            EXPECT_TRUE(fs::is_symlink(ini));
        }
        // No temporary file left.
        EXPECT_EQ(e2e::EntriesBesideFilling(folder.string()), c.setup == Link || c.setup == DanglingLink ? 2u : 1u);
    }
}

// Settings files are read line by line: one of a terabyte would keep the
// game reading for hours, so above 1 MiB the game ends naming the file. A
// long line of blanks pads each file; the values before it are found.
TEST_F(IniTest, ASettingsFileAboveOneMebibyteEndsTheGameNamingIt) {
    constexpr size_t kMiB = size_t{1} << 20;
    auto padded = [](std::string text, size_t size) {
        text.resize(size, ' ');
        return text;
    };
    const std::string packs = TMapPack::sMapPacksIniPath;
    std::filesystem::create_directories(TMapPack::sMapDirectory + "Tutorial");
    const struct {
        const char* path;
        const char* text;
        std::function<void()> read;
    } readers[] = {
        {"t.ini", "[Standard]\nXSolution=1024\n",
         [] { EXPECT_EQ(SearchInFile("Standard", "XSolution", "t.ini"), "1024"); }},
        {packs.c_str(), "Tutorial\n",
         [] {
             TMapPack::INIT();
             EXPECT_NE(TMapPack::GetMapPack("Tutorial"), nullptr);
         }},
    };
    for (const auto& reader : readers) {
        SCOPED_TRACE(reader.path);
        WriteText(reader.path, padded(reader.text, kMiB));
        reader.read();
        WriteText(reader.path, padded(reader.text, kMiB + 1));
        EXPECT_EXIT(reader.read(), ::testing::ExitedWithCode(1),
                    "^Datei '" + std::string(reader.path) + "' ist zu gross \\(mehr als 1 MiB\\)\n$");
    }
}

// The writer reads the whole file before it rewrites it: a sparse file of a
// terabyte is not read into memory but kept as it is.
TEST_F(IniTest, WriterKeepsAFileAboveOneMebibyte) {
    constexpr off_t kTiB = off_t{1} << 40;
    WriteText("w.ini", "");
    ASSERT_EQ(::truncate("w.ini", kTiB), 0);
    EXPECT_EXIT(
        {
            WriteCompleteFile("Standard", "XSolution", "800", "w.ini");
            std::_Exit(fw::LastSaveFailed() ? 1 : 0);
        },
        ::testing::ExitedWithCode(1), "^Could not save 'w.ini': it is larger than 1 MiB and is kept as it is\n$");
    struct stat st {};
    ASSERT_EQ(::stat("w.ini", &st), 0);
    EXPECT_EQ(st.st_size, kTiB);
    EXPECT_EQ(st.st_blocks, 0) << "nothing written into it";
}

TEST_F(IniTest, HugeSolutionCountStopsAtTheFirstMissingRow) {
    WriteText(TMyGraphics::sGraphicsIniPath,
              "[Maininfos]\nMaxsolutions=2000000000\n[Possible Solutions]\nX1=800\nY1=600\n");
    EXPECT_EXIT(TMyGraphics::Init(true), ::testing::ExitedWithCode(1),
                "^Wert 'X2' in 'Data/bin/INIs/Graphics.ini' konnte nicht gefunden werden\n$");
}

TEST_F(IniTest, ChosenHeightIsReadBeforeTheWidth) {
    WriteText(TMyGraphics::sGraphicsIniPath, "[Maininfos]\nMaxsolutions=0\n[Standard]\nFullscreen=1\n");
    EXPECT_EXIT(TMyGraphics::Init(true), ::testing::ExitedWithCode(1), "^Wert 'YSolution' in ");
}

}  // namespace
