#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/Fatal.h"
#include "framework/Stream.h"
#include "framework/TextFile.h"

namespace {

// A fresh folder under the test's temp dir for each test.
class Files : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::path(::testing::TempDir()) /
               ("fw_core_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    static std::string Content(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void Put(const std::string& path, const std::string& content) {
        std::ofstream(path, std::ios::binary) << content;
    }
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path dir_;
};

TEST_F(Files, WriteFileReplacesTheTargetOnlyOnClose) {
    const std::string target = Path("Config.ini");
    Put(target, "old");
    auto out = fw::WriteFile(target);
    ASSERT_NE(out, nullptr);
    out->WriteLine("[Sound]");
    out->WriteInt(7);
    EXPECT_EQ(Content(target), "old");        // untouched while writing
    EXPECT_EQ(Listing().size(), 2u);          // the target and the temporary file beside it
    EXPECT_TRUE(fw::CloseFile(out));
    EXPECT_EQ(Content(target), std::string("[Sound]\r\n\x07\0\0\0", 13));
    EXPECT_EQ(Listing(), std::vector<std::string>{"Config.ini"});
    EXPECT_TRUE(out->Close());                // a second close changes nothing

    // The destructor closes too, and a new file is readable like any other.
    {
        auto fresh = fw::WriteFile(Path("new.txt"));
        ASSERT_NE(fresh, nullptr);
        fresh->WriteLine("x");
    }
    EXPECT_EQ(Content(Path("new.txt")), "x\r\n");
    EXPECT_EQ(std::filesystem::status(Path("new.txt")).permissions() & std::filesystem::perms::owner_read,
              std::filesystem::perms::owner_read);
}

TEST_F(Files, FailedWriteLeavesTheOldFile) {
    const std::string target = Path("Config.ini");
    Put(target, "old content");
    auto out = fw::WriteFile(target);
    ASSERT_NE(out, nullptr);

    // Make the disk "full": writes beyond 1 KiB fail.
    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string block(4096, 'x');
    for (int i = 0; i < 16; ++i) out->WriteLine(block);
    const bool closed = out->Close();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(closed);
    EXPECT_TRUE(out->WriteFailed());
    EXPECT_EQ(Content(target), "old content");
    EXPECT_EQ(Listing(), std::vector<std::string>{"Config.ini"});  // no temporary file left
}

TEST_F(Files, WriterDroppedByAnErrorLeavesTheOldFile) {
    const std::string target = Path("Config.ini");
    Put(target, "old content");
    try {
        auto out = fw::WriteFile(target);
        ASSERT_NE(out, nullptr);
        out->WriteLine("half of the new");
        throw fw::StreamReadError();
    } catch (const fw::StreamReadError&) {
    }
    EXPECT_EQ(Content(target), "old content");
    EXPECT_EQ(Listing(), std::vector<std::string>{"Config.ini"});

    {
        auto out = fw::WriteFile(target);
        out->WriteLine("new");
    }  // released without Close and without an error: put in place
    EXPECT_EQ(Content(target), "new\r\n");
}

TEST_F(Files, WriteFileIntoMissingFolderFails) {
    EXPECT_EQ(fw::WriteFile(Path("no/such/file.txt")), nullptr);
    EXPECT_FALSE(fw::CloseFile(nullptr));
}

TEST_F(Files, ReadFileAndLoadBytes) {
    Put(Path("map.mmp"), std::string("\x02\0\0\0\x03\0\0\0\x01", 9));
    auto in = fw::ReadFile(Path("map.mmp"));
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->Size(), 9);
    EXPECT_EQ(fw::ReadInt(in), 2);
    EXPECT_EQ(fw::ReadInt(in), 3);
    EXPECT_EQ(fw::ReadByte(in), 1);
    EXPECT_TRUE(fw::Eof(in));
    EXPECT_THROW(fw::ReadInt(in), fw::StreamReadError);
    EXPECT_TRUE(fw::CloseFile(in));

    std::vector<unsigned char> bytes;
    EXPECT_TRUE(fw::LoadBytes(Path("map.mmp"), bytes));
    EXPECT_EQ(bytes.size(), 9u);
    EXPECT_FALSE(fw::LoadBytes(Path("missing"), bytes));
    EXPECT_EQ(fw::ReadFile(Path("missing")), nullptr);
    EXPECT_EQ(fw::ReadFile(dir_.string()), nullptr);  // a folder is no file
}

// Settings text: lines end at CR LF, LF or CR, a UTF-8 byte order mark at
// the start is no part of the first line, and a last line needs no line end.
TEST_F(Files, TextFilesSplitAtEveryLineEndAndSkipAByteOrderMark) {
    using Lines = std::vector<std::string>;
    const struct {
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\n\r\nb\n\n", {"a", "", "b", ""}},
        {"a\n\rb", {"a", "", "b"}},  // LF then CR: two line ends
        {"\xEF\xBB\xBF[Sound]\r\nx=1", {"[Sound]", "x=1"}},
        {"\xEF\xBB\xBF", {}},
        {"[A]\n\xEF\xBB\xBFk=1\n", {"[A]", "\xEF\xBB\xBFk=1"}},  // only at the start
        {"\tk = v\xE4\n", {"\tk = v\xE4"}},                       // tab and 8-bit text are text
    };
    for (const auto& c : cases) {
        Put(Path("t.ini"), c.bytes);
        const fw::TextFile file = fw::ReadTextFile(Path("t.ini"));
        EXPECT_TRUE(file.exists);
        EXPECT_TRUE(file.readable) << c.bytes;
        EXPECT_EQ(file.lines, c.lines) << c.bytes;
    }
}

// What is no text is unreadable, with the reason; its lines are what
// ReadLine makes of it (lines end at LF or NUL, every CR dropped).
TEST_F(Files, FilesThatAreNoTextAreUnreadableAndSayWhy) {
    using Lines = std::vector<std::string>;
    const struct {
        std::string bytes;
        std::string problem;
        Lines lines;
    } cases[] = {
        {std::string("[A]\r\nk=1\0x\r\n", 12), "it holds a NUL byte in line 2", {"[A]", "k=1", "x"}},
        {std::string("a\rb\nc\r\n\0", 8), "it holds a NUL byte in line 4", {"ab", "c", ""}},
        {"[A]\x1b\n", "it holds the control character 27 in line 1", {"[A]\x1b"}},
        {"a\n\x0c", "it holds the control character 12 in line 2", {"a", "\x0c"}},
        {"[A]\r\nk = v\x7F\r\n", "it holds the control character 127 in line 2", {"[A]", "k = v\x7F"}},  // DEL
        {std::string("\xFF\xFE[\0A\0]\0", 8), "it is UTF-16 or UTF-32 text", {"\xFF\xFE[", "A", "]"}},
        {std::string("\xFE\xFF\0[", 4), "it is UTF-16 or UTF-32 text", {"\xFE\xFF", "["}},
    };
    for (const auto& c : cases) {
        Put(Path("t.ini"), c.bytes);
        const fw::TextFile file = fw::ReadTextFile(Path("t.ini"));
        EXPECT_TRUE(file.exists);
        EXPECT_FALSE(file.readable) << c.problem;
        EXPECT_EQ(file.problem, c.problem);
        EXPECT_EQ(file.lines, c.lines) << c.problem;
    }
}

// Only regular files are opened: a named pipe without a writer would
// otherwise hold the reader for ever. A link to nothing is a missing file.
TEST_F(Files, OnlyRegularFilesAreReadAndNoReadWaits) {
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0644), 0);
    std::filesystem::create_symlink("nothing", dir_ / "dangling");
    EXPECT_EQ(fw::ReadFile(Path("pipe")), nullptr);
    std::vector<unsigned char> bytes;
    EXPECT_FALSE(fw::LoadBytes(Path("pipe"), bytes));

    const struct {
        std::string name;
        bool exists;
        std::string problem;
    } cases[] = {
        {"pipe", true, "it is not a regular file"},
        {".", true, "it is not a regular file"},
        {"dangling", false, ""},
        {"missing", false, ""},
    };
    for (const auto& c : cases) {
        const fw::TextFile file = fw::ReadTextFile(Path(c.name));
        EXPECT_EQ(file.exists, c.exists) << c.name;
        EXPECT_FALSE(file.readable) << c.name;
        EXPECT_EQ(file.problem, c.problem) << c.name;
        EXPECT_TRUE(file.lines.empty()) << c.name;
    }
}

// A save removes what earlier saves of the same file left when they were
// killed before their rename, and nothing else.
TEST_F(Files, ASaveRemovesOnlyLeftoversOfKilledSavesOfTheSameFile) {
    const std::vector<std::string> leftovers = {"Config.ini.saving-Ab12Cd", "Config.ini.saving-zzzzzz"};
    const std::vector<std::string> kept = {
        "Config.ini.backup",          // the player's, though it has the length of a temporary name
        "Config.ini.saving-Ab12C",    // too short
        "Config.ini.saving-Ab12Cd~",  // too long
        "Config.ini.saving-Ab_2Cd",   // not a character of a temporary name
        "Other.ini.saving-Ab12Cd",    // another file's
    };
    for (const auto& name : leftovers) Put(Path(name), "half a file");
    for (const auto& name : kept) Put(Path(name), "the player's");
    std::filesystem::create_directory(dir_ / "Config.ini.saving-folder");
    auto out = fw::WriteFile(Path("Config.ini"));
    ASSERT_NE(out, nullptr);
    out->WriteLine("[Sound]");
    EXPECT_TRUE(fw::CloseFile(out));
    std::vector<std::string> expected = kept;
    expected.push_back("Config.ini");
    expected.push_back("Config.ini.saving-folder");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Listing(), expected);
    EXPECT_FALSE(fw::LastSaveFailed());
}

// The administrator's save of a player's file gives the new file to the
// player, so what such a save left when it was killed is the player's too:
// a later save removes it, but not a temporary name another user made.
TEST_F(Files, ASaveRemovesLeftoversOwnedByTheSavedFilesOwner) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give files to other users";
    const std::string target = Path("Config.ini");
    Put(target, "[Sound]\r\n");
    const struct {
        std::string name;
        uid_t owner;
    } files[] = {
        {"Config.ini", 65534},
        {"Config.ini.saving-Ab12Cd", 65534},  // the owner's: removed
        {"Config.ini.saving-Zz99Yy", 1},      // a third user's: kept
    };
    for (const auto& f : files) {
        if (f.name != "Config.ini") Put(Path(f.name), "half a file");
        ASSERT_EQ(::chown(Path(f.name).c_str(), f.owner, f.owner), 0) << f.name;
    }
    auto out = fw::WriteFile(target);
    ASSERT_NE(out, nullptr);
    out->WriteLine("[Sound]");
    EXPECT_TRUE(fw::CloseFile(out));
    EXPECT_EQ(Listing(), (std::vector<std::string>{"Config.ini", "Config.ini.saving-Zz99Yy"}));
}

TEST_F(Files, TypesSizesAndListing) {
    std::filesystem::create_directory(dir_ / "Tutorial");
    Put(Path("a.mmp"), "12345");
    std::string why;
    EXPECT_EQ(fw::CreateFile(Path("empty.ini"), why), fw::MadeFile::Made);

    const struct {
        std::string path;
        int type;
        int64_t size;
    } cases[] = {
        {Path("a.mmp"), fw::FILETYPE_FILE, 5},
        {Path("empty.ini"), fw::FILETYPE_FILE, 0},
        {Path("Tutorial"), fw::FILETYPE_DIR, 0},
        {Path("missing"), fw::FILETYPE_NONE, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fw::FileType(c.path), c.type) << c.path;
        EXPECT_EQ(fw::FileSize(c.path), c.size) << c.path;
    }

    Put(Path("empty.ini"), "content");
    EXPECT_EQ(fw::CreateFile(Path("empty.ini"), why), fw::MadeFile::AlreadyThere);  // never emptied
    EXPECT_EQ(fw::FileSize(Path("empty.ini")), 7);

    auto dir = fw::ReadDir(dir_.string());
    ASSERT_NE(dir, nullptr);
    std::vector<std::string> names;
    for (std::string name = fw::NextFile(dir); !name.empty(); name = fw::NextFile(dir)) names.push_back(name);
    EXPECT_EQ(fw::NextFile(dir), "");
    fw::CloseDir(dir);
    EXPECT_EQ(fw::NextFile(dir), "");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "Tutorial", "a.mmp", "empty.ini"}));
    EXPECT_EQ(fw::ReadDir(Path("missing")), nullptr);
    EXPECT_EQ(fw::ReadDir(Path("a.mmp")), nullptr);

    EXPECT_TRUE(fw::DeleteFile(Path("a.mmp")));
    EXPECT_FALSE(fw::DeleteFile(Path("a.mmp")));
    EXPECT_EQ(fw::FileType(Path("a.mmp")), fw::FILETYPE_NONE);
}

// CreateFile makes a missing file, following links as a save does, and
// never empties or replaces a file that is there.
TEST_F(Files, CreateFileMakesOnlyMissingFilesAndFollowsLinksAsASaveDoes) {
    Put(Path("Config.ini"), "[Sound]\r\n");
    std::filesystem::create_symlink("Linked.ini", dir_ / "Link.ini");
    std::filesystem::create_symlink("Loop2.ini", dir_ / "Loop1.ini");
    std::filesystem::create_symlink("Loop1.ini", dir_ / "Loop2.ini");
    struct Case {
        std::string name;                    // given to CreateFile
        fw::MadeFile made;
        std::string failure;                 // when it failed
        std::string file;                    // the file it made or left alone, if any
        std::optional<std::string> content;  // none: that file is not there
        bool link;                           // the name is a link, and stays one
    };
    std::vector<Case> cases = {
        {"Missing.ini", fw::MadeFile::Made, "", "Missing.ini", "", false},
        {"Config.ini", fw::MadeFile::AlreadyThere, "", "Config.ini", "[Sound]\r\n", false},
        {"Link.ini", fw::MadeFile::Made, "", "Linked.ini", "", true},
        {"Loop1.ini", fw::MadeFile::Failed, "Too many levels of symbolic links", "", std::nullopt, true},
    };
    // A link another user planted in a shared folder such as /tmp, naming a
    // file that is not there yet; only root can give a link to another user.
    if (::geteuid() == 0) {
        std::filesystem::create_directory(dir_ / "shared");
        ASSERT_EQ(::chmod(Path("shared").c_str(), 01777), 0);
        std::filesystem::create_symlink("Victim.ini", dir_ / "shared" / "Planted.ini");
        ASSERT_EQ(::lchown(Path("shared/Planted.ini").c_str(), 65534, 65534), 0);
        cases.push_back({"shared/Planted.ini", fw::MadeFile::Failed,
                         "it leads through a symbolic link that another user made in a shared folder",
                         "shared/Victim.ini", std::nullopt, true});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string failure;
        EXPECT_EQ(fw::CreateFile(Path(c.name), failure), c.made);
        if (c.made == fw::MadeFile::Failed) {
            EXPECT_EQ(failure, c.failure);
        }
        if (c.content) {
            EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(Path(c.file))));
            EXPECT_EQ(Content(Path(c.file)), *c.content);
        } else if (!c.file.empty()) {
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(Path(c.file))));
        }
        EXPECT_EQ(std::filesystem::is_symlink(Path(c.name)), c.link);
    }
}

// Starts a save in a child process, as the ordinary user "nobody" when the
// test runs as root (who may make files in any folder). With errorsFd, its
// standard error goes there. An exception ends the child too: it must never
// go on with the tests.
template <typename Save>
pid_t StartChild(Save save, int errorsFd = -1) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (errorsFd >= 0 && ::dup2(errorsFd, STDERR_FILENO) < 0) ::_exit(121);
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(120);
        int status = 122;
        try {
            status = save();
        } catch (...) {
        }
        ::_exit(status);
    }
    return pid;
}

// The child's exit status, or -1 when it did not exit.
int WaitForChild(pid_t pid) {
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

template <typename Save>
int InChildProcess(Save save) {
    return WaitForChild(StartChild(save));
}

// The same, with what the child said on standard error.
template <typename Save>
int InChildProcess(Save save, std::string& errors) {
    errors.clear();
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return -1;
    const pid_t pid = StartChild(
        [&] {
            ::close(pipeFds[0]);
            return save();
        },
        pipeFds[1]);
    ::close(pipeFds[1]);
    char buffer[256];
    for (;;) {
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        errors.append(buffer, static_cast<size_t>(n));
    }
    ::close(pipeFds[0]);
    return WaitForChild(pid);
}

// Saves text; for a child's exit status: 0 when the save succeeded, 2 when
// the file could not be opened for saving, 3 when it could not be put in place.
int SaveText(const std::string& path, const std::string& text) {
    auto out = fw::WriteFile(path);
    if (!out) return 2;
    out->WriteBytes(text.data(), static_cast<int64_t>(text.size()));
    return out->Close() && !fw::LastSaveFailed() ? 0 : 3;
}

// A file in a folder that takes no new file: a save writes it in place.
class InPlaceSave : public Files {
protected:
    void SetUp() override {
        Files::SetUp();
        target_ = Path("Config.ini");
    }
    void TearDown() override {
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
        Files::TearDown();
    }
    // The old text in place, the folder closed to new files.
    void Prepare(const std::string& old) {
        Put(target_, old);
        ASSERT_EQ(::chmod(target_.c_str(), 0666), 0);
        ASSERT_EQ(::chmod(dir_.c_str(), 0555), 0);
    }
    std::string target_;
};

std::string g_killStep;  // the step at which the child "is killed"

void KillAtStep(const char* step) {
    if (g_killStep == step) ::_exit(0);
}

// A save killed at any step of writing in place leaves text the program can
// read and save again: the old text until the new is written, then the new
// one, over the old one's tail until it is cut. Never bytes that were in
// neither, such as the padding of room claimed ahead.
TEST_F(InPlaceSave, KilledAtAnyStepLeavesOldOrNewTextNeverPadding) {
    const std::string shortText = "[Sound]\r\nSoundlevel = 9\r\n";
    const std::string longText = "[Sound]\r\nSoundlevel = 10\r\nMusiklevel = 50\r\n";
    const struct {
        const char* step;
        const std::string& old;
        const std::string& now;
        std::string left;  // worked out from the two texts
    } cases[] = {
        {"read", shortText, longText, shortText},
        {"claimed", shortText, longText, shortText},
        {"written", shortText, longText, longText},
        {"cut", shortText, longText, longText},
        {"claimed", longText, shortText, longText},
        // The new text, then what is left of the old beyond its length.
        {"written", longText, shortText, shortText + longText.substr(shortText.size())},
        {"cut", longText, shortText, shortText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.step) + (c.now.size() > c.old.size() ? ", growing" : ", shrinking"));
        TearDown();
        SetUp();
        Prepare(c.old);
        g_killStep = c.step;
        const int status = InChildProcess([&] {
            fw::SetSaveStepHook(KillAtStep);
            auto out = fw::WriteFile(target_);
            if (!out) return 2;
            out->WriteBytes(c.now.data(), static_cast<int64_t>(c.now.size()));
            out->Close();
            return 3;  // the step never came
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(Content(target_), c.left);
    }
}

// A write in place that fails part-way (here at the file size limit) puts
// the old bytes back and says so.
TEST_F(InPlaceSave, FailedWriteInPlacePutsTheOldBytesBack) {
    const std::string old = "[Sound]\r\nSoundlevel = 80\r\n";
    Prepare(old);
    const int status = InChildProcess([&] {
        const struct rlimit limit = {old.size() + 4, old.size() + 4};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 4;
        auto out = fw::WriteFile(target_);
        if (!out) return 2;
        const std::string now(old.size() + 100, 'n');
        out->WriteBytes(now.data(), static_cast<int64_t>(now.size()));
        return out->Close() || !fw::LastSaveFailed() ? 3 : 0;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Content(target_), old);
}

// The file's own descriptor made read-only from the "written" step on, as a
// file system that stops taking writes would: the cut fails, and so does
// putting the old bytes back.
std::string g_brokenTarget;

void BreakWritingAtWritten(const char* step) {
    if (std::string(step) != "written") return;
    struct stat target, held;
    if (::stat(g_brokenTarget.c_str(), &target) != 0) return;
    const int readOnly = ::open(g_brokenTarget.c_str(), O_RDONLY);
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != readOnly && ::fstat(fd, &held) == 0 && held.st_dev == target.st_dev && held.st_ino == target.st_ino)
            ::dup2(readOnly, fd);
}

// A save in place that fails puts back what it changed of the old text, and
// says so beside the first error when even that fails.
TEST_F(InPlaceSave, AFailedSaveInPlacePutsBackWhatItChangedOrSaysItCouldNot) {
    const std::string old(100, 'o');
    const struct {
        const char* name;
        rlim_t sizeLimit;      // RLIM_INFINITY for none
        bool breakAtWritten;   // the file's descriptor read-only from "written" on
        std::string now;
        std::string reason;
        std::string left;      // worked out by hand
    } cases[] = {
        // The write stops at byte 50; only bytes 0..49 were changed, and
        // putting them back stays below the limit.
        {"beyond a file size limit", 50, false, std::string(200, 'n'), "File too large", old},
        // The 40 new bytes are written, the cut to 40 fails on a descriptor
        // that may not write, and so does every write back.
        {"on a file that stops taking writes", RLIM_INFINITY, true, std::string(40, 'n'),
         "Invalid argument, and the old text could not be put back: Bad file descriptor",
         std::string(40, 'n') + std::string(60, 'o')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Prepare(old);
        g_brokenTarget = target_;
        std::string errors;
        const int status = InChildProcess(
            [&] {
                const struct rlimit limit = {c.sizeLimit, c.sizeLimit};
                if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 4;
                if (c.breakAtWritten) fw::SetSaveStepHook(BreakWritingAtWritten);
                return SaveText(target_, c.now) == 3 ? 0 : 5;
            },
            errors);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(errors, "Could not save '" + target_ + "': " + c.reason + "\n");
        EXPECT_EQ(Content(target_), c.left);
    }
}

// The limit on the size of a save in place holds for the bytes read under
// the lock at Close, not only for the size when the writer was opened: a file
// grown meanwhile fails the save instead of being read into memory.
TEST_F(InPlaceSave, FileGrownPastTheLimitBeforeCloseFailsTheSave) {
    const std::string old = "[Sound]\r\nSoundlevel = 80\r\n";
    Prepare(old);
    constexpr off_t kHuge = off_t{1} << 40;  // sparse: it takes no room on the disk
    std::string errors;
    const int status = InChildProcess(
        [&] {
            auto out = fw::WriteFile(target_);
            if (!out) return 2;
            out->WriteLine("[Sound]");
            if (::truncate(target_.c_str(), kHuge) != 0) return 4;
            return out->Close() || !fw::LastSaveFailed() ? 3 : 0;
        },
        errors);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(errors, "Could not save '" + target_ + "': File too large\n");
    EXPECT_EQ(fw::FileSize(target_), kHuge);
    std::ifstream in(target_, std::ios::binary);
    std::string head(old.size(), '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    EXPECT_EQ(head, old);
}

int g_writtenSignal = -1;  // where the first of two saves says it has written

void SignalWrittenAndPause(const char* step) {
    if (std::string(step) != "written") return;
    [[maybe_unused]] const ssize_t sent = ::write(g_writtenSignal, "w", 1);
    ::usleep(500 * 1000);  // only widens the window in which a second save could cut in
}

// Two savers of target in child processes: the first saves its text in
// place and pauses once it has written it; the second starts then. Their
// exit statuses.
template <typename Save>
std::pair<int, int> SaveDuringASaveInPlace(const std::string& target, const std::string& first, Save second) {
    int signal[2];
    if (::pipe(signal) != 0) return {-1, -1};
    g_writtenSignal = signal[1];
    const pid_t firstSaver = StartChild([&] {
        ::close(signal[0]);
        fw::SetSaveStepHook(SignalWrittenAndPause);
        return SaveText(target, first);
    });
    const pid_t secondSaver = StartChild([&] {
        ::close(signal[1]);
        char written;
        if (::read(signal[0], &written, 1) != 1) return 4;  // the first save never wrote
        return second();
    });
    ::close(signal[0]);
    ::close(signal[1]);
    const int firstStatus = WaitForChild(firstSaver);
    return {firstStatus, WaitForChild(secondSaver)};
}

// Two saves in place of one file at once leave one whole text, never a mix
// of both or bytes that were in neither. The second save starts while the
// first one is between its write and its cut.
TEST_F(InPlaceSave, TwoSavesAtOnceLeaveOneWholeText) {
    const std::string old = "[Sound]\r\nSoundlevel = 100\r\nMusiklevel = 100\r\nEffektlevel = 100\r\n";
    const std::string first = "[Sound]\r\nSoundlevel = 50\r\nMusiklevel = 50\r\n";
    const std::string second = "[Sound]\r\nSoundlevel = 9\r\n";
    Prepare(old);
    const auto statuses = SaveDuringASaveInPlace(target_, first, [&] { return SaveText(target_, second); });
    EXPECT_EQ(statuses, std::make_pair(0, 0));
    // The first save held the file from before its write, so the second one
    // waited for it, whatever the timing, and its text is the one left.
    EXPECT_EQ(Content(target_), second);
}

// A save in place reads the old bytes it may have to put back only once it
// holds the lock. A save that waited for another one and then fails puts
// back that one's whole text, not the half-written file it would have seen
// before taking the lock (the first one's 40 bytes over the old 100).
TEST_F(InPlaceSave, ReadsTheOldBytesOnlyUnderItsLock) {
    const std::string first(40, 'f');
    Prepare(std::string(100, 'o'));
    const auto statuses = SaveDuringASaveInPlace(target_, first, [&] {
        // The write stops at byte 120, so the second save fails and puts
        // back what it read, up to the length it read.
        const struct rlimit limit = {120, 120};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 5;
        return SaveText(target_, std::string(200, 'n')) == 3 ? 0 : 6;
    });
    EXPECT_EQ(statuses, std::make_pair(0, 0));
    EXPECT_EQ(Content(target_), first);
}

// A save in place leaves the file as a new file put in its place would be:
// without set-user-ID, set-group-ID or sticky bit.
TEST_F(InPlaceSave, DropsSpecialModeBits) {
    const struct {
        mode_t mode;
        bool hardLinked;  // saved by the test (root in CI); else by "nobody", its owner, in the closed folder
        mode_t left;
    } cases[] = {
        {02644, false, 0644},
        {01644, false, 0644},
        {04755, true, 0755},
        {06777, true, 0777},
    };
    const std::string now = "[Sound]\r\nSoundlevel = 9\r\n";
    for (const auto& c : cases) {
        char name[32];
        std::snprintf(name, sizeof name, "mode %04o", static_cast<unsigned>(c.mode));
        SCOPED_TRACE(name);
        TearDown();
        SetUp();
        Put(target_, "[Sound]\r\nSoundlevel = 80\r\n");
        if (c.hardLinked) {
            // A file with another name is saved in place, whoever saves it.
            ASSERT_EQ(::link(target_.c_str(), Path("Config.link").c_str()), 0);
            ASSERT_EQ(::chmod(target_.c_str(), c.mode), 0);
            EXPECT_EQ(SaveText(target_, now), 0);
            EXPECT_EQ(Content(Path("Config.link")), now);
        } else {
            if (::geteuid() == 0) {
                ASSERT_EQ(::chown(target_.c_str(), 65534, 65534), 0);
            }
            ASSERT_EQ(::chmod(target_.c_str(), c.mode), 0);
            ASSERT_EQ(::chmod(dir_.c_str(), 0555), 0);
            EXPECT_EQ(InChildProcess([&] { return SaveText(target_, now); }), 0);
        }
        EXPECT_EQ(Content(target_), now);
        struct stat st;
        ASSERT_EQ(::stat(target_.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.left);
    }
}

// Two saves of one file at once: the one that ends first leaves the other's
// temporary file alone, and both are put in place in turn.
TEST_F(Files, TwoSavesOfOneFileAtOnceBothSucceed) {
    const std::string target = Path("Config.ini");
    Put(target, "old");
    auto first = fw::WriteFile(target);
    auto second = fw::WriteFile(target);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    second->WriteLine("second");
    EXPECT_TRUE(second->Close());
    EXPECT_EQ(Content(target), "second\r\n");
    first->WriteLine("first");
    EXPECT_TRUE(first->Close());
    EXPECT_EQ(Content(target), "first\r\n");
    EXPECT_EQ(Listing(), std::vector<std::string>{"Config.ini"});
}

}  // namespace
