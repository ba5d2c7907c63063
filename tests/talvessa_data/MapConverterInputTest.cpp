// The map converter's input and messages: it reads only a regular file of at
// most 4 MiB (a named pipe, a device or a folder is refused at once), lines
// end at CR LF, LF or a lone CR after an optional UTF-8 byte order mark, a
// message names the line at fault (none for something missing), and a byte
// that cannot be printed is shown as \xhh. Every refusal is one line and
// status 1, and nothing is written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/RunProgram.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

constexpr off_t kMapTextLimit = 4 << 20;

// Converts input into output with the real program. The timeout only guards
// against a hang: a converter that waits on its input fails the case.
e2e::RunResult RunMapConverter(const std::string& input, const std::string& output) {
    e2e::RunOptions run;
    run.executable = TALVESSA_MAPCONV;
    run.arguments = {input, output};
    run.timeoutSeconds = 20;
    return e2e::Run(run);
}

// The expected line with "{in}" replaced by the input path as shown.
std::string ExpectedLine(std::string line, const std::string& shownInput) {
    const size_t at = line.find("{in}");
    if (at != std::string::npos) line.replace(at, 4, shownInput);
    return line + "\n";
}

void ExpectOneLineAndNothingWritten(const e2e::RunResult& r, const std::string& line, const std::string& output) {
    EXPECT_FALSE(r.timedOut) << r.Describe();
    EXPECT_EQ(r.exitStatus, 1) << r.Describe();
    EXPECT_EQ(r.err, line);
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(output));
}

enum class Input { NamedPipe, DevZero, Folder, Missing, SparseFile };

TEST(MapConverterInput, ReadsOnlyARegularFileOfAtMostFourMebibytes) {
    const struct {
        const char* name;
        Input input;
        const char* file;   // inside the case's folder
        const char* shown;  // the same as the message shows it
        off_t size;         // of the sparse file
        const char* line;
    } cases[] = {
        {"named pipe", Input::NamedPipe, "map.txt", "map.txt", 0,
         "talvessa_mapconv: cannot read {in}: it is not a regular file"},
        {"device", Input::DevZero, "", "", 0, "talvessa_mapconv: cannot read {in}: it is not a regular file"},
        {"folder", Input::Folder, "maps", "maps", 0, "talvessa_mapconv: cannot read {in}: it is a folder"},
        {"folder named with ESC and CR", Input::Folder, "maps\x1b[1m\r", "maps\\x1b[1m\\x0d", 0,
         "talvessa_mapconv: cannot read {in}: it is a folder"},
        {"missing file", Input::Missing, "map.txt", "map.txt", 0,
         "talvessa_mapconv: cannot read {in}: No such file or directory"},
        {"one byte over the limit", Input::SparseFile, "map.txt", "map.txt", kMapTextLimit + 1,
         "talvessa_mapconv: cannot read {in}: it is larger than 4 MiB"},
        {"a terabyte", Input::SparseFile, "map.txt", "map.txt", off_t{1} << 40,
         "talvessa_mapconv: cannot read {in}: it is larger than 4 MiB"},
        // Read whole: one line of NUL bytes, whose first is no cell.
        {"at the limit", Input::SparseFile, "map.txt", "map.txt", kMapTextLimit,
         "{in}: line 1: unknown cell character '\\x00'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::TempDir dir;
        std::string input = dir / c.file, shown = dir / c.shown;
        switch (c.input) {
            case Input::NamedPipe:
                ASSERT_EQ(::mkfifo(input.c_str(), 0600), 0);
                break;
            case Input::DevZero:
                input = shown = "/dev/zero";
                break;
            case Input::Folder:
                ASSERT_TRUE(fs::create_directory(input));
                break;
            case Input::Missing:
                break;
            case Input::SparseFile:
                dir.Write(c.file, "");
                ASSERT_EQ(::truncate(input.c_str(), c.size), 0);
                break;
        }
        const std::string output = dir / "out.mmp";
        ExpectOneLineAndNothingWritten(RunMapConverter(input, output), ExpectedLine(c.line, shown), output);
    }
}

TEST(MapConverterInput, NamesTheLineAtFaultAndShowsUnprintableBytesEscaped) {
    const struct {
        const char* name;
        std::string text;
        const char* line;
        const char* file = "map.txt";
        const char* shown = "map.txt";
    } cases[] = {
        {"second start", "; two starts\nSXK\n.S.\n...\n", "{in}: line 3: the map needs exactly one start, it has 2"},
        {"second start in the first's row", "SSXK\n....\n", "{in}: line 1: the map needs exactly one start, it has 2"},
        {"three starts", "S..\nSXK\nS..\n", "{in}: line 2: the map needs exactly one start, it has 3"},
        {"second exit", "SXK\n..X\n...\n", "{in}: line 2: the map needs exactly one exit, it has 2"},
        {"second key", "SXK\nK..\n...\n", "{in}: line 2: the map needs exactly one key, it has 2"},
        {"second item", "SXKw\n....\n.w..\n....\n", "{in}: line 3: more than one water item"},
        {"no key", "SX.\n...\n", "{in}: the map needs exactly one key, it has 0"},
        {"no start", "; no start\n.XK\n...\n", "{in}: the map needs exactly one start, it has 0"},
        {"only a comment", "; nothing else\n", "{in}: no grid"},
        {"empty", "", "{in}: no grid"},
        {"NUL cell", "SXK\n.\0.\n"s, "{in}: line 2: unknown cell character '\\x00'"},
        {"ESC cell", "SXK\n.\x1b.\n", "{in}: line 2: unknown cell character '\\x1b'"},
        {"tab cell", "SXK\n.\t.\n", "{in}: line 2: unknown cell character '\\x09'"},
        {"DEL cell", "SXK\n.\x7f.\n", "{in}: line 2: unknown cell character '\\x7f'"},
        {"byte order mark in the middle", "SXK...\n\xef\xbb\xbf...\n", "{in}: line 2: unknown cell character '\\xef'"},
        {"ESC in a header", "d\x1b[2Jark: 1\nSXK\n", "{in}: line 1: unknown header 'd\\x1b[2Jark'"},
        {"NUL in an element", "needed: wa\0ter\nSXKw\n"s, "{in}: line 1: unknown element 'wa\\x00ter'"},
        {"UTF-8 in an element", "needed: w\xc3\xa4sser\nSXK\n", "{in}: line 1: unknown element 'w\\xc3\\xa4sser'"},
        {"lone CRs end lines", "SXK\r\r.?.\r", "{in}: line 3: unknown cell character '?'"},
        {"CR LF after a byte order mark", "\xef\xbb\xbfSXK\r\n..\r\n",
         "{in}: line 2: row is 2 cells wide, the first is 3"},
        {"CR in the file name", "SX.\n", "{in}: the map needs exactly one key, it has 0", "map\r.txt", "map\\x0d.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::TempDir dir;
        const std::string output = dir / "out.mmp";
        const e2e::RunResult r = RunMapConverter(dir.Write(c.file, c.text), output);
        ExpectOneLineAndNothingWritten(r, ExpectedLine(c.line, dir / c.shown), output);
    }
}

// The map "needed: water", "SXK", "#w." converted, worked out by hand: width
// 3, height 2, the dark byte, then the collision, tile and object layers
// column by column (start 10, exit 1, key 11, water item 7), then the records
// of start, exit, key and the water item.
std::string ConvertedSmallMap() {
    const std::vector<int32_t> ints = {3,  2,                                    //
                                       0,  1, 0, 0, 0, 0,                        // collision
                                       0,  1, 0, 0, 0, 0,                        // tile
                                       10, 0, 1, 7, 11, 0,                       // objects
                                       10, 0, 0, 1, 1, 0, 11, 2, 0, 7, 1, 1};  // records
    std::string bytes;
    for (size_t i = 0; i < ints.size(); ++i) {
        for (int b = 0; b < 4; ++b) bytes += static_cast<char>(static_cast<uint32_t>(ints[i]) >> (8 * b));
        if (i == 1) bytes += '\0';  // dark
    }
    return bytes;
}

TEST(MapConverterInput, ReadsEveryLineEndAndSkipsAByteOrderMark) {
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"LF", "; line ends\nneeded: water\nSXK\n#w.\n"},
        {"CR LF", "; line ends\r\nneeded: water\r\nSXK\r\n#w.\r\n"},
        {"CR", "; line ends\rneeded: water\rSXK\r#w.\r"},
        {"byte order mark and CR", "\xef\xbb\xbf; line ends\rneeded: water\rSXK\r#w.\r"},
        {"byte order mark and LF", "\xef\xbb\xbfneeded: water\nSXK\n#w.\n"},
        {"mixed, the last line unended", "needed: water\r\n\rSXK\n#w."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::TempDir dir;
        const std::string output = dir / "out.mmp";
        const e2e::RunResult r = RunMapConverter(dir.Write("map.txt", c.text), output);
        EXPECT_EQ(r.exitStatus, 0) << r.Describe();
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(e2e::FileContents(output), ConvertedSmallMap());
    }
}

}  // namespace
