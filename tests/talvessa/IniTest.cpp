#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>

#include "Includes/GraphicsAdministration.h"
#include "Includes/INIParser.h"
#include "Includes/INIWriter.h"
#include "TestSupport.h"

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

TEST_F(IniTest, FileThatCannotBeReadIsLeftAsItIs) {
    namespace fs = std::filesystem;
    const char kBefore[] = "[A]\nk=1\nz=2\n";
    WriteText("w.ini", kBefore);
    // Unreadable, while the folder would let a new file replace it.
    fs::permissions("w.ini", fs::perms::owner_write);
    fs::permissions(".", fs::perms::all);
    const pid_t child = fork();
    if (child == 0) {
        // Root reads every file; the writer runs as nobody instead.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        WriteCompleteFile("A", "k", "5", "w.ini");
        _exit(0);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    fs::permissions("w.ini", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadText("w.ini"), kBefore);
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);  // no temporary file left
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
