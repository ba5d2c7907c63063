// Talvessa end to end: the real program in the scripted mode, under Xvfb.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>

#include "TalvessaRun.h"
#include "TutorialRoute.h"
#include "framework/Pixmap.h"

namespace fs = std::filesystem;

namespace {

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

bool White(uint32_t argb) { return (argb & 0xFFFFFFu) == 0xFFFFFFu; }

// "Gewonnen!" is 9 glyphs of 8x16 with its top-left corner at the centre
// of the 1024x768 screen: white to the right of the centre, nothing left of it.
void ExpectWinScreen(const std::string& png) {
    const fw::TPixmapPtr frame = LoadFrame(png);
    ASSERT_TRUE(frame);
    EXPECT_GT(CountPixels(*frame, 512, 384, 512 + 72, 400, White), 40) << png;
    EXPECT_EQ(CountPixels(*frame, 0, 0, 512, 768, White), 0) << png;
    EXPECT_EQ(CountPixels(*frame, 512, 0, 1024, 384, White), 0) << png;
}

}  // namespace

TEST(TalvessaStartUp, PrintsTheResolutionAndTheFirstMapAndEndsAfterTheEscapeFrame) {
    e2e::TempDir dir;
    auto r = RunTalvessa(TALVESSA_DIR, dir,
                         "at 5 key hit KEY_ESCAPE\n"
                         "at 5 capture f5.png\n"
                         "at 6 capture f6.png\n"
                         "limit 20\n");
    ASSERT_EQ(r.exitStatus, 0) << r.Describe();
    const auto lines = e2e::Lines(r.out);
    EXPECT_TRUE(Contains(lines, "Selected: 1024.00000 | 768.000000")) << r.out;
    EXPECT_EQ(DebugLogLines(r.out), std::vector<std::string>{"DebugLog:Data/bin/Maps/Tutorial/01.mmp"});
    EXPECT_TRUE(fs::exists(dir / "f5.png")) << "the Escape frame is still presented";
    EXPECT_FALSE(fs::exists(dir / "f6.png")) << "no frame runs after the Escape frame";
}

// A close request scripted for frame 3 arrives when frame 2's Flip returns,
// so the end test of frame 2 sees it: frame 2 is the last one presented.
TEST(TalvessaStartUp, AWindowCloseRequestEndsAfterTheCurrentFrame) {
    e2e::TempDir dir;
    auto r = RunTalvessa(TALVESSA_DIR, dir, "at 3 close\nat 2 capture f2.png\nat 3 capture f3.png\nlimit 20\n");
    ASSERT_EQ(r.exitStatus, 0) << r.Describe();
    EXPECT_TRUE(fs::exists(dir / "f2.png"));
    EXPECT_FALSE(fs::exists(dir / "f3.png"));
}

TEST(TalvessaStartUp, AnEmptyPackShowsTheWinScreenUntilEscape) {
    e2e::TempDir dir;
    const std::string program = CopyProgram(dir);
    for (const auto& entry : fs::directory_iterator(program + "/Data/bin/Maps/Tutorial")) fs::remove_all(entry.path());
    auto r = RunTalvessa(program, dir, "at 0 capture win.png\nat 2 key hit KEY_ESCAPE\nlimit 20\n");
    ASSERT_EQ(r.exitStatus, 0) << r.Describe();
    EXPECT_TRUE(DebugLogLines(r.out).empty()) << "a pack without maps loads nothing";
    ExpectWinScreen(dir / "win.png");
}

TEST(TalvessaStartUp, AMissingGraphicsKeyEndsWithTheReadersMessage) {
    e2e::TempDir dir;
    const std::string program = CopyProgram(dir);
    std::ofstream(program + "/Data/bin/INIs/Graphics.ini", std::ios::binary)
        << "[Maininfos]\r\nMaxsolutions=1\r\n\r\n[Possible Solutions]\r\nX1=1024\r\nY1=768\r\n\r\n"
           "[Standard]\r\nXSolution=1024\r\nYSolution=768\r\n";
    auto r = RunTalvessa(program, dir, "limit 20\n");
    EXPECT_EQ(r.exitStatus, 1) << r.Describe();
    // The message is the last line; the system's libraries may print notes before it.
    const auto errLines = e2e::Lines(r.err);
    ASSERT_FALSE(errLines.empty());
    EXPECT_EQ(errLines.back(), "Wert 'Fullscreen' in 'Data/bin/INIs/Graphics.ini' konnte nicht gefunden werden");
}

// A settings file stretched to a terabyte (the shipped text, then holes)
// would keep the game reading it line by line for hours: the game ends at
// once, naming the file, which keeps its size.
TEST(TalvessaStartUp, ASettingsFileOfATerabyteEndsTheGameNamingIt) {
    constexpr off_t kTiB = off_t{1} << 40;
    for (const std::string name : {"Data/bin/INIs/Graphics.ini", "Data/bin/INIs/MapPacks.ini"}) {
        SCOPED_TRACE(name);
        e2e::TempDir dir;
        const std::string program = CopyProgram(dir);
        const std::string path = program + "/" + name;
        ASSERT_EQ(::truncate(path.c_str(), kTiB), 0);
        auto r = RunTalvessa(program, dir, "limit 20\n");
        EXPECT_EQ(r.exitStatus, 1) << r.Describe();
        const auto errLines = e2e::Lines(r.err);
        ASSERT_FALSE(errLines.empty()) << r.Describe();
        EXPECT_EQ(errLines.back(), "Datei '" + name + "' ist zu gross (mehr als 1 MiB)");
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_size, kTiB);
    }
}

// A size below 1, from a number of 0 or below or from text that is no number,
// would open a window of one pixel: the program ends naming the size.
TEST(TalvessaStartUp, AScreenSizeBelowOneEndsWithAnErrorNamingIt) {
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        {"abc", "768", "Selected: 0.00000000 | 768.000000", "Unable to open a 0x768 screen"},
        {"0", "768", "Selected: 0.00000000 | 768.000000", "Unable to open a 0x768 screen"},
        {"1024", "-1", "Selected: 1024.00000 | -1.00000000", "Unable to open a 1024x-1 screen"},
    };
    for (const auto& [x, y, selected, opening] : cases) {
        e2e::TempDir dir;
        const std::string program = CopyProgram(dir);
        std::ofstream(program + "/Data/bin/INIs/Graphics.ini", std::ios::binary)
            << "[Maininfos]\r\nMaxsolutions=1\r\n[Possible Solutions]\r\nX1=1024\r\nY1=768\r\n"
               "[Standard]\r\nXSolution=" << x << "\r\nYSolution=" << y << "\r\nFullscreen=0\r\n";
        auto r = RunTalvessa(program, dir, "limit 20\n");
        EXPECT_EQ(r.exitStatus, 1) << r.Describe();
        EXPECT_TRUE(Contains(e2e::Lines(r.out), selected)) << r.out;
        const auto errLines = e2e::Lines(r.err);
        ASSERT_FALSE(errLines.empty()) << r.Describe();
        EXPECT_EQ(errLines.back(), std::string(opening) + ": the width and the height must be at least 1");
    }
}

// Started where there is no display, with the x11 driver asked for as
// README's commands ask for it: the same error as without the driver.
TEST(TalvessaStartUp, WithoutADisplayEndsSayingSo) {
    e2e::RunOptions run;
    run.executable = std::string(TALVESSA_DIR) + "/Talvessa";
    run.unset = {"DISPLAY", "WAYLAND_DISPLAY", "GAME_SCRIPT"};
    run.environment["SDL_VIDEODRIVER"] = "x11";
    run.timeoutSeconds = 60;
    const e2e::RunResult r = e2e::Run(run);
    EXPECT_EQ(r.exitStatus, 1) << r.Describe();
    const auto errLines = e2e::Lines(r.err);
    ASSERT_FALSE(errLines.empty()) << r.Describe();
    EXPECT_EQ(errLines.back(), "No display found: start the game in a desktop session (X11 or Wayland)");
}

// Plays the whole pack with the keys a simulation of the game's own classes
// found, then checks the real program's run. With TALVESSA_CAPTURE_DIR set,
// the start frame of every map and the win screen are saved there.
TEST(TalvessaTutorial, IsPlayedThroughToTheWinScreen) {
    e2e::TempDir dir;
    const TutorialRoute route = PlanTutorialRoute(TALVESSA_DIR);
    ASSERT_TRUE(route.error.empty()) << route.error;
    ASSERT_EQ(route.mapStartFrames.size(), 6u);

    const char* captureDir = std::getenv("TALVESSA_CAPTURE_DIR");
    const std::string shots = captureDir ? std::string(captureDir) : dir.Path();
    fs::create_directories(shots);
    std::string script = "# Plays the Tutorial pack.\n";
    for (const auto& line : route.keyLines) script += line + "\n";
    if (captureDir)
        for (size_t i = 0; i < route.mapStartFrames.size(); ++i)
            script += "at " + std::to_string(route.mapStartFrames[i]) + " capture " + shots + "/map-0" +
                      std::to_string(i + 1) + "-start.png\n";
    const int win = route.lastFrame + 1;
    script += "at " + std::to_string(win) + " capture " + shots + "/win.png\n";
    script += "at " + std::to_string(win + 1) + " key hit KEY_ESCAPE\n";
    script += "limit " + std::to_string(win + 10) + "\n";

    auto r = RunTalvessa(TALVESSA_DIR, dir, script);
    ASSERT_EQ(r.exitStatus, 0) << r.Describe();
    EXPECT_EQ(DebugLogLines(r.out), (std::vector<std::string>{
                                        "DebugLog:Data/bin/Maps/Tutorial/01.mmp",
                                        "DebugLog:Data/bin/Maps/Tutorial/02.mmp",
                                        "DebugLog:Data/bin/Maps/Tutorial/03.mmp",
                                        "DebugLog:Data/bin/Maps/Tutorial/04.mmp",
                                        "DebugLog:Data/bin/Maps/Tutorial/05.mmp",
                                        "DebugLog:Data/bin/Maps/Tutorial/06.mmp",
                                    }));
    ExpectWinScreen(shots + "/win.png");
}
