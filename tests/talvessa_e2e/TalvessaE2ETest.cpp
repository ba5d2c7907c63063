// Talvessa end to end: the real program in the scripted mode, under Xvfb.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "TutorialRoute.h"
#include "framework/Pixmap.h"
#include "tests/e2e/RunProgram.h"

namespace fs = std::filesystem;

namespace {

// A copy of the program's folder that a test may change.
std::string CopyProgram(const e2e::TempDir& dir) {
    const std::string copy = dir / "Talvessa";
    fs::copy(TALVESSA_DIR, copy, fs::copy_options::recursive);
    return copy;
}

e2e::RunResult RunTalvessa(const std::string& programDir, const e2e::TempDir& dir, const std::string& script) {
    e2e::RunOptions run;
    run.executable = programDir + "/Talvessa";
    run.environment["GAME_SCRIPT"] = dir.Write("script.txt", script);
    run.workingDirectory = dir.Path();
    run.timeoutSeconds = 240;
    return e2e::Run(run);
}

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::vector<std::string> DebugLogLines(const std::string& out) {
    std::vector<std::string> logs;
    for (const auto& line : e2e::Lines(out))
        if (line.rfind("DebugLog:", 0) == 0) logs.push_back(line);
    return logs;
}

// Counts white pixels in a rectangle of a captured frame.
int WhitePixels(const std::string& png, int x0, int y0, int x1, int y1) {
    fw::TPixmapPtr frame = fw::LoadPixmap(png);
    if (!frame) return -1;
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if ((frame->ReadPixel(x, y) & 0xFFFFFF) == 0xFFFFFF) ++count;
    return count;
}

// "Gewonnen!" is 9 glyphs of 8x16 with its top-left corner at the centre
// of the 1024x768 screen: white to the right of the centre, nothing left of it.
void ExpectWinScreen(const std::string& png) {
    EXPECT_GT(WhitePixels(png, 512, 384, 512 + 72, 400), 40) << png;
    EXPECT_EQ(WhitePixels(png, 0, 0, 512, 768), 0) << png;
    EXPECT_EQ(WhitePixels(png, 512, 0, 1024, 384), 0) << png;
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
