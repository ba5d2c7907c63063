// Config.ini: the dialect read, the exact text written back, keys and values
// holding "|", the unreadable file, and the key names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "ConfigFile.h"
#include "Startup.h"
#include "framework/KeyCodes.h"
#include "tests/snakes/SilentSound.h"
#include "tests/e2e/RunProgram.h"

namespace {

// Fixture for each test: a fresh temporary folder, with path naming the Config.ini inside it. dir
// is declared before path because members are initialized in declaration order, and path is built
// from dir.
class ConfigFileTest : public ::testing::Test {
protected:
    e2e::TempDir dir;
    const std::string path = dir / "Config.ini";

    // Overwrites Config.ini with the given text and loads it again, so a test can call Load more
    // than once on the same path.
    ConfigFilePtr Load(const std::string& text) {
        dir.Write("Config.ini", text);
        return ConfigFile::LoadConfig(path);
    }
    // Lists the section names in the order Data iterates them, which the writing test shows to be
    // name order. It dereferences Data, so it must not be called after Close has set Data to null.
    static std::vector<std::string> Sections(const ConfigFile& cfg) {
        std::vector<std::string> names;
        for (const auto& entry : *cfg.Data) names.push_back(entry.first);
        return names;
    }
};

// One ReadEntry call and the string it should return. An empty value also means "not found",
// because ReadEntry answers "" for a missing section or key.
struct Lookup {
    const char* section;
    const char* key;
    const char* value;
};

// One file text, the sections it should yield, and lookups that check kept and dropped pairs.
struct DialectCase {
    const char* name;
    const char* file;
    std::vector<std::string> sections;  // in map order
    std::vector<Lookup> lookups;
};

TEST_F(ConfigFileTest, ReadsTheDialect) {
    const DialectCase cases[] = {
        {"blanks around key, = and value are trimmed", "[Sound]\r\nMusiklevel=70\r\n  Musiklevel  =  70  \r\n",
         {"Sound"}, {{"Sound", "Musiklevel", "70"}}},
        {"LF alone ends lines too", "[Sound]\nMusiklevel = 70\n", {"Sound"}, {{"Sound", "Musiklevel", "70"}}},
        {"the first = splits", "[A]\nText = eins = zwei  drei\n", {"A"}, {{"A", "Text", "eins = zwei  drei"}}},
        {"no section line: nothing kept", "Musiklevel = 70\nKIzahl = 3\n", {}, {{"", "Musiklevel", ""}}},
        {"a repeated section replaces the first", "[General]\nKIzahl = 3\nSpielerzahl = 2\n[General]\nKIzahl = 4\n",
         {"General"}, {{"General", "KIzahl", "4"}, {"General", "Spielerzahl", ""}}},
        {"pairs before the first section are dropped", "KIzahl = 9\n[General]\nKIzahl = 3\n", {"General"},
         {{"General", "KIzahl", "3"}}},
        {"empty and one-character lines are skipped, two blanks make a pair", "[A]\n\nx\n  \nk = v\n", {"A"},
         {{"A", "", ""}, {"A", "k", "v"}, {"A", "x", ""}}},
        {"a line without = is a value with an empty key", "[A]\n  just text  \n", {"A"}, {{"A", "", "just text"}}},
        {"trailing blank after ] stays in the name", "[Sound] \nMusiklevel = 70\n", {"Sound]"},
         {{"Sound", "Musiklevel", ""}, {"Sound]", "Musiklevel", "70"}}},
        {"pairs under [] and a lone [ are dropped", "[]\na = 1\n[\nb = 2\n[B]\nc = 3\n", {"B"},
         {{"", "a", ""}, {"", "b", ""}, {"B", "c", "3"}}},
        {"an equal key twice answers with the first", "[A]\nk = 1\nk = 2\n", {"A"}, {{"A", "k", "1"}}},
        {"names match exactly", "[Sound]\nMusiklevel = 70\n", {"Sound"},
         {{"sound", "Musiklevel", ""}, {"Sound", "musiklevel", ""}, {"Missing", "x", ""}}},
    };
    // SCOPED_TRACE puts the case's name on every failure inside this loop.
    for (const DialectCase& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigFilePtr cfg = Load(c.file);
        EXPECT_EQ(Sections(*cfg), c.sections);
        for (const Lookup& l : c.lookups) EXPECT_EQ(cfg->ReadEntry(l.section, l.key), l.value) << l.section << "/" << l.key;
    }
}

// Pairs are written back as "key = value" plus CRLF, sections in name order, each followed by an
// empty CRLF line, and new keys go after the existing ones. "stray" and "x" are dropped. "only
// text here" keeps its empty key, and the two blanks in Sound come back as " = ".
TEST_F(ConfigFileTest, WritesSectionsInNameOrderWithCrLf) {
    ConfigFilePtr cfg = Load(
        "stray = before\n"
        "[Sound]\n"
        "Musiklevel=70\n"
        "Soundlevel=10\n"
        "  \n"
        "[General]\n"
        "x\n"
        "only text here\n"
        "KIzahl = 3\n");
    cfg->WriteData("Sound", "Soundlevel", "50");
    cfg->WriteData("Control_Player0", "Left", "KEY_A");
    cfg->WriteData("General", "Spielerzahl", "2");
    // Close saves the changed data and then empties it, so afterwards Data is null and every
    // ReadEntry answers "".
    ConfigFile::Close(cfg);
    EXPECT_EQ(e2e::FileContents(path),
              "[Control_Player0]\r\nLeft = KEY_A\r\n\r\n"
              "[General]\r\n = only text here\r\nKIzahl = 3\r\nSpielerzahl = 2\r\n\r\n"
              "[Sound]\r\nMusiklevel = 70\r\nSoundlevel = 50\r\n = \r\n\r\n");
    EXPECT_EQ(cfg->Data, nullptr);
    EXPECT_EQ(cfg->ReadEntry("Sound", "Musiklevel"), "");
}

// When nothing was written, the file keeps its original bytes (LF, "=" without blanks). Any
// WriteData sets the changed flag, even one that writes the same value, and that makes Close
// rewrite the file in its own CRLF form.
TEST_F(ConfigFileTest, WritesOnlyWhenChanged) {
    const std::string text = "[Sound]\nMusiklevel=70\n";
    ConfigFilePtr cfg = Load(text);
    EXPECT_EQ(cfg->ReadEntry("Sound", "Musiklevel"), "70");
    ConfigFile::Close(cfg);
    EXPECT_EQ(e2e::FileContents(path), text);

    // Writing the value it already has still counts as a change.
    cfg = Load(text);
    cfg->WriteData("Sound", "Musiklevel", "70");
    ConfigFile::Close(cfg);
    EXPECT_EQ(e2e::FileContents(path), "[Sound]\r\nMusiklevel = 70\r\n\r\n");
}

TEST_F(ConfigFileTest, AFileWithASecondNameStaysOneFileWithTheNewText) {
    // A second name for the file (a hard link) sees the new text: the save
    // went into the file itself, and no temporary is left.
    ConfigFilePtr cfg = Load("[Sound]\nMusiklevel=70\n");
    // The second name sees the new text, and the link count stays 2. Both show that Close wrote
    // into the existing file rather than putting a new one in its place.
    std::filesystem::create_hard_link(path, dir / "old.ini");
    cfg->WriteData("Sound", "Musiklevel", "20");
    ConfigFile::Close(cfg);
    EXPECT_EQ(e2e::FileContents(path), "[Sound]\r\nMusiklevel = 20\r\n\r\n");
    EXPECT_EQ(e2e::FileContents(dir / "old.ini"), "[Sound]\r\nMusiklevel = 20\r\n\r\n");
    EXPECT_EQ(std::filesystem::hard_link_count(path), 2u);
    std::set<std::string> entries;
    // Only the two names remain, so no temporary file is left beside Config.ini.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) entries.insert(entry.path().filename());
    EXPECT_EQ(entries, (std::set<std::string>{"Config.ini", "old.ini"}));
}

// WriteData sets every pair that has the key, not only the first, and changed becomes 1.
// GetHeaderData flattens the section into key, value, key, value, and gives one empty string for a
// missing section.
TEST_F(ConfigFileTest, WriteDataChangesEveryPairOfTheKey) {
    ConfigFilePtr cfg = Load("[A]\nk = 1\nm = 5\nk = 2\n");
    cfg->WriteData("A", "k", "9");
    EXPECT_EQ(cfg->ReadEntry("A", "k"), "9");
    EXPECT_EQ(cfg->GetHeaderData("A"), (std::vector<std::string>{"k", "9", "m", "5", "k", "9"}));
    EXPECT_EQ(cfg->GetHeaderData("Missing"), std::vector<std::string>{""});
    EXPECT_EQ(cfg->changed, 1);
}

// ReadEntry and the written file keep "|" inside keys and values. GetHeaderData splits at each
// bar, so "Player = Anna|Ben" gives three items, yet "Ben" is no key.
TEST_F(ConfigFileTest, KeepsBarsInKeysAndValues) {
    ConfigFilePtr cfg = Load("[Names]\nPlayer = Anna|Ben\nx|y = 1\nplain = 2\n");
    EXPECT_EQ(cfg->ReadEntry("Names", "Player"), "Anna|Ben");
    EXPECT_EQ(cfg->ReadEntry("Names", "x|y"), "1");
    EXPECT_EQ(cfg->ReadEntry("Names", "plain"), "2");
    EXPECT_EQ(cfg->ReadEntry("Names", "Ben"), "");
    EXPECT_EQ(cfg->GetHeaderData("Names"), (std::vector<std::string>{"Player", "Anna", "Ben", "x", "y", "1", "plain", "2"}));
    cfg->WriteData("Names", "new|key", "a|b|");
    ConfigFile::Close(cfg);
    EXPECT_EQ(e2e::FileContents(path), "[Names]\r\nPlayer = Anna|Ben\r\nx|y = 1\r\nplain = 2\r\nnew|key = a|b|\r\n\r\n");
    cfg = ConfigFile::LoadConfig(path);
    EXPECT_EQ(cfg->ReadEntry("Names", "new|key"), "a|b|");
}

// The line " [k=v" holds the key "[k": written at the start of a line it
// would come back as a section header and the pair would be lost.
TEST_F(ConfigFileTest, KeyStartingWithABracketReadsBackAsTheSameKey) {
    // Expected on save: the key is written after a leading blank, as " [k = v". Reading trims that
    // blank, so the key comes back as "[k" and no section named "k" appears.
    ConfigFilePtr cfg = Load(e2e::FileContents(std::string(REGRESSIONS_DIR) + "/config/key-starting-with-bracket.ini"));
    EXPECT_EQ(cfg->ReadEntry("General", "[k"), "v");
    cfg->WriteData("General", "KIzahl", "4");
    ConfigFile::Close(cfg);
    EXPECT_EQ(e2e::FileContents(path), "[General]\r\nKIzahl = 4\r\n [k = v\r\nSpielerzahl = 2\r\n\r\n");
    cfg = ConfigFile::LoadConfig(path);
    EXPECT_EQ(Sections(*cfg), std::vector<std::string>{"General"});
    EXPECT_EQ(cfg->ReadEntry("General", "[k"), "v");
    EXPECT_EQ(cfg->ReadEntry("General", "Spielerzahl"), "2");
}

// LoadConfig creates a missing file empty. Close with nothing changed leaves it at 0 bytes.
TEST_F(ConfigFileTest, MissingFileIsCreatedEmptyAndReadsAsNothing) {
    ConfigFilePtr cfg = ConfigFile::LoadConfig(path);
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    EXPECT_EQ(cfg->ReadEntry("Sound", "Musiklevel"), "");
    ConfigFile::Close(cfg);
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

TEST_F(ConfigFileTest, FileThatCannotBeReadIsNeverOverwritten) {
    // Config.ini is a link to a folder: it exists but cannot be read, not
    // even by root, while a new file could still be put in its place.
    std::filesystem::create_directory(dir / "settings");
    dir.Write("settings/keep.txt", "mine");
    std::filesystem::create_directory_symlink("settings", path);
    ConfigFilePtr cfg = ConfigFile::LoadConfig(path);
    EXPECT_EQ(cfg->ReadEntry("Sound", "Musiklevel"), "");
    cfg->WriteData("Sound", "Musiklevel", "60");
    EXPECT_EQ(cfg->ReadEntry("Sound", "Musiklevel"), "60");
    ConfigFile::Close(cfg);
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(e2e::FileContents(dir / "settings/keep.txt"), "mine");
    std::set<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) entries.insert(entry.path().filename());
    EXPECT_EQ(entries, (std::set<std::string>{"Config.ini", "settings"}));

    // A file that cannot be written: Close writes nothing and still empties.
    cfg = ConfigFile::LoadConfig(dir / "no such folder/Config.ini");
    cfg->WriteData("Sound", "Musiklevel", "60");
    EXPECT_EQ(ConfigFile::Close(cfg), 0);
    EXPECT_EQ(cfg->Data, nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir / "no such folder"));
}

// Levels are percentages scaled to 0..1 (40 gives 0.40), and the music level is also sent to
// MusicChannel, which a recording channel replaces here.
TEST_F(ConfigFileTest, ReloadSettingsReadsVolumesAndCountsAndSetsTheMusicVolume) {
    auto channel = std::make_shared<snakes_test::RecordingChannel>();
    MusicChannel = channel;
    ConfigFilePtr cfg = Load("[Sound]\nMusiklevel = 40\nSoundlevel = 75\n[General]\nSpielerzahl = 2\nKIzahl = 7\n");
    ReloadSettings(cfg);
    EXPECT_FLOAT_EQ(Musiklevel, 0.40f);
    EXPECT_FLOAT_EQ(Soundlevel, 0.75f);
    EXPECT_EQ(Spielerzahl, 2);
    EXPECT_EQ(KIzahl, 7);
    EXPECT_FLOAT_EQ(channel->volume, 0.40f);
    ASSERT_NE(cfg->Data, nullptr);  // the caller's file stays open

    // Without a file object it reads Config.ini of the working directory.
    dir.Write("Config.ini", "[Sound]\nMusiklevel = 10\n");
    const auto before = std::filesystem::current_path();
    // The working directory is restored before any check can fail, so later tests do not run
    // inside this test's temporary folder.
    std::filesystem::current_path(dir.Path());
    ReloadSettings(nullptr);
    std::filesystem::current_path(before);
    EXPECT_FLOAT_EQ(Musiklevel, 0.10f);
    // KIzahl is missing from this file and reads as 0, replacing the earlier 7.
    EXPECT_EQ(KIzahl, 0);
    EXPECT_FLOAT_EQ(channel->volume, 0.10f);
    // MusicChannel is global, so the recorder is dropped here to keep other tests from using it.
    MusicChannel.reset();
}

TEST(KeyNames, KeyCodeAndKeyName) {
    const std::pair<const char*, int> codes[] = {
        {"KEY_C", 67},       {"key_c", 67},        {"Key_Left", 37},       {"KEY_ENTER", 13},   {"KEY_RETURN", 13},
        {"KEY_BACKSLASH", 226}, {"KEY_RCONTROL", 163}, {"KEY_NUMDIVIDE", 111}, {"ESC", 0},         {" KEY_A", 0},
        {"", 0},
    };
    // Names match without regard to case ("key_c", "Key_Left"), and KEY_ENTER and KEY_RETURN both
    // give 13. Unknown names, an empty name or a leading blank give 0.
    for (auto [name, code] : codes) EXPECT_EQ(KeyCode(name), code) << name;

    const std::pair<int, const char*> names[] = {
        {67, "KEY_C"}, {13, "KEY_RETURN"}, {226, "KEY_BACKSLASH"}, {220, ""}, {108, ""}, {0, ""}, {-1, ""},
    };
    // KeyName gives one name per code, KEY_RETURN for 13. Codes without a name, and 0 and -1, give
    // "".
    for (auto [code, name] : names) EXPECT_EQ(KeyName(code), name) << code;
}

}  // namespace
