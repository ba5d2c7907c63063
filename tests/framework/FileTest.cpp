#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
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

// Runs a save in a child process, as the ordinary user "nobody" when the test
// runs as root (who may make files in any folder); its exit status, or -1
// when it did not exit.
template <typename Save>
int InChildProcess(Save save) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(120);
        ::_exit(save());
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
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
        EXPECT_EQ(Listing(), std::vector<std::string>{"Config.ini"});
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
