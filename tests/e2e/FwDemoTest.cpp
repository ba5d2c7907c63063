// End-to-end runs of fw_demo in the scripted mode (needs an X server: the
// tests run under Xvfb).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/Pixmap.h"
#include "tests/e2e/RunProgram.h"

namespace {

// Holds the eight numbers of one per-frame line of the demo's output, in the order the line prints
// them. Each field is named after its label in that line: down37 is the value after 'down37=', and
// mouseX and mouseY are the pair after 'mouse='.
struct Frame {
    int frame = -1, clock = 0, down37 = 0, hit27 = 0, mouseX = 0, mouseY = 0, down1 = 0, hit1 = 0;
};

// Holds what one run of the demo leaves: the process result, every stdout line, and, in output
// order, only the lines that parsed as frames. Lines such as the 'random' and 'waitkey' ones stay
// in lines but never reach frames.
struct DemoRun {
    e2e::RunResult result;
    std::vector<Frame> frames;
    std::vector<std::string> lines;
};

class FwDemo : public ::testing::Test {
protected:
    // Writes the script to script.txt in this test's folder, names it to the demo through
    // GAME_SCRIPT and starts the demo in that folder, so relative paths in the script, such as
    // capture targets, land beside the script. args go to the demo's command line.
    DemoRun RunScript(const std::string& script, std::vector<std::string> args = {}) {
        e2e::RunOptions options;
        options.executable = FW_DEMO_PATH;
        options.arguments = std::move(args);
        options.environment["GAME_SCRIPT"] = dir_.Write("script.txt", script);
        options.workingDirectory = dir_.Path();
        options.timeoutSeconds = 30;
        DemoRun run;
        run.result = e2e::Run(options);
        run.lines = e2e::Lines(run.result.out);
        for (const auto& line : run.lines) {
            Frame f;
            // A line counts as a frame only if all eight numbers convert: 'frame 2 clock 32
            // down37=1 hit27=0 mouse=7,8 down1=0 hit1=0' makes sscanf return 8, while 'waitkey 27'
            // makes it return 0 and is skipped.
            if (std::sscanf(line.c_str(), "frame %d clock %d down37=%d hit27=%d mouse=%d,%d down1=%d hit1=%d",
                            &f.frame, &f.clock, &f.down37, &f.hit27, &f.mouseX, &f.mouseY, &f.down1,
                            &f.hit1) == 8)
                run.frames.push_back(f);
        }
        return run;
    }

    // Each test gets its own fixture object, and so its own dir_, which every RunScript call in
    // that test shares.
    e2e::TempDir dir_;
};

// Gives the first stdout line, or an empty string when the demo printed nothing, so an empty run
// still compares as a plain value.
std::string RandomLine(const DemoRun& run) { return run.lines.empty() ? "" : run.lines.front(); }

// Without a start or clock line, the clock starts at 0 and steps 16 per frame. 'limit N' prints
// frames 0 to N, which is N+1 clock values. A step of 0 holds the clock at a negative start of -5.
TEST_F(FwDemo, ClockStartsAtStartAndStepsEachFlip) {
    struct Case {
        std::string script;
        std::vector<int> clocks;
    } cases[] = {
        {"limit 2\n", {0, 16, 32}},
        {"start 1000\nclock 20\nlimit 3\n", {1000, 1020, 1040, 1060}},
        {"clock 0\nstart -5\nlimit 1\n", {-5, -5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        DemoRun run = RunScript(c.script);
        // Reaching the limit is status 3 with its message.
        EXPECT_EQ(run.result.exitStatus, 3) << run.result.Describe();
        // The frame named is the last one printed: three expected clocks mean frames 0, 1 and 2,
        // so the message must name frame 2.
        EXPECT_NE(run.result.err.find("Script limit reached at frame " + std::to_string(c.clocks.size() - 1)),
                  std::string::npos)
            << run.result.err;
        std::vector<int> clocks;
        for (const auto& f : run.frames) clocks.push_back(f.clock);
        EXPECT_EQ(clocks, c.clocks);
    }
}

// Each event shows in the line of the frame it is scripted for, whatever its place in the script:
// the button hit for frame 1 is written after frame 6's key hit. Key 37 can be given by number. A
// 'down' of button 1 at frame 3 shows as down1=1 and also as hit1=1, while the 'hit' at frame 1
// shows in hit1 with down1 still 0.
TEST_F(FwDemo, InputArrivesAtTheStartOfItsFrame) {
    DemoRun run = RunScript(
        "at 0 mouse 7 8\n"
        "at 2 key down KEY_LEFT\n"
        "at 4 key up 37\n"
        "at 6 key hit KEY_LEFT   # a press and release: never seen held\n"
        "at 1 button 1 hit\n"
        "at 3 button 1 down\n"
        "at 3 mouse 300 200\n"
        "at 5 button 1 up\n"
        "limit 6\n");
    ASSERT_EQ(run.result.exitStatus, 3) << run.result.Describe();
    // Both checks are assertions because the loop below indexes seven frames.
    ASSERT_EQ(run.frames.size(), 7u) << run.result.Describe();
    const int down37[] = {0, 0, 1, 1, 0, 0, 0};
    const int down1[] = {0, 0, 0, 1, 1, 0, 0};
    const int hit1[] = {0, 1, 0, 1, 0, 0, 0};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const Frame& f = run.frames[i];
        EXPECT_EQ(f.frame, i);
        EXPECT_EQ(f.down37, down37[i]);
        EXPECT_EQ(f.down1, down1[i]);
        EXPECT_EQ(f.hit1, hit1[i]);
        EXPECT_EQ(f.hit27, 0);
        // The mouse keeps 7,8 from frame 0 until the move scripted for frame 3.
        EXPECT_EQ(f.mouseX, i < 3 ? 7 : 300);
        EXPECT_EQ(f.mouseY, i < 3 ? 8 : 200);
    }
}

// Escape, by name or as code 27, ends the run in the frame it arrives in, and a 'key down' alone
// is seen as a hit there. A close request ends the run with one frame fewer printed. Every case
// ends with status 0 and nothing on stderr, unlike the status 3 of the limit.
TEST_F(FwDemo, EndingByEscapeOrCloseRequestIsANormalEnd) {
    struct Case {
        std::string script;
        int lastFrame;
        int hit27;
    } cases[] = {
        {"at 5 key hit KEY_ESCAPE\nlimit 20\n", 5, 1},
        {"at 2 key down 27\nlimit 20\n", 2, 1},
        // The demo asks AppTerminate after its Flip, which is already frame 3's
        // time: the frame 2 printed is the last.
        {"at 3 close\nlimit 20\n", 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        DemoRun run = RunScript(c.script);
        EXPECT_EQ(run.result.exitStatus, 0) << run.result.Describe();
        EXPECT_EQ(run.result.err, "");
        ASSERT_FALSE(run.frames.empty());
        EXPECT_EQ(run.frames.back().frame, c.lastFrame);
        EXPECT_EQ(run.frames.back().hit27, c.hit27);
        // Frames 0 to lastFrame are each printed once, so the count is lastFrame+1.
        EXPECT_EQ(static_cast<int>(run.frames.size()), c.lastFrame + 1);
    }
}

// Two captures on the same frame both get written, one of them into a subfolder that must exist
// beforehand: a missing folder is fatal, as the bad-script cases show. Each file must be a 320x240
// image of one colour, probed at its four corners and its centre.
TEST_F(FwDemo, CaptureSavesThePresentedFrameBesideTheStartFolder) {
    std::filesystem::create_directory(dir_ / "shots");
    DemoRun run = RunScript("at 1 capture shots/one.png\nat 1 capture two.png\nlimit 1\n");
    ASSERT_EQ(run.result.exitStatus, 3) << run.result.Describe();
    for (const char* name : {"shots/one.png", "two.png"}) {
        SCOPED_TRACE(name);
        fw::TPixmapPtr shot = fw::LoadPixmap(dir_ / name);
        ASSERT_TRUE(shot);
        EXPECT_EQ(shot->width, 320);
        EXPECT_EQ(shot->height, 240);
        for (auto [x, y] : {std::pair{0, 0}, {319, 0}, {0, 239}, {319, 239}, {160, 120}})
            EXPECT_EQ(shot->ReadPixel(x, y), 0xFF336699u) << x << "," << y;
    }
    // Relative names are taken from where the program was started, not from
    // the executable's folder.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(FW_DEMO_PATH).parent_path() / "two.png"));
}

TEST_F(FwDemo, BadScriptsAreFatalAndNameTheLine) {
    struct Case {
        std::string script;
        std::string message;
    } cases[] = {
        {"seed 1\n\n# a comment\njump 3\n", "Script line 4: unknown command 'jump'"},
        {"at x key hit KEY_LEFT\n", "Script line 1: bad frame number 'x'"},
        {"at -1 close\n", "Script line 1: bad frame number '-1'"},
        {"at 1 key hit KEY_NOSUCH\n", "Script line 1: unknown key 'KEY_NOSUCH'"},
        {"at 1 key hit 256\n", "Script line 1: unknown key '256'"},
        {"at 1 key press KEY_LEFT\n", "Script line 1: expected down, up or hit, not 'press'"},
        {"at 1 button 4 hit\n", "Script line 1: bad button '4'"},
        {"at 1 mouse 3\n", "Script line 1: expected 'at F mouse X Y'"},
        {"at 1 jump\n", "Script line 1: unknown event 'jump'"},
        {"at 1 capture\n", "Script line 1: expected 'at F capture FILE.png'"},
        {"clock -1\n", "Script line 1: bad clock step '-1'"},
        {"limit\n", "Script line 1: expected 'limit F'"},
        {"at 0 capture no/such/folder/x.png\nlimit 3\n", "Script line 1: unable to write"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        DemoRun run = RunScript(c.script);
        EXPECT_EQ(run.result.exitStatus, 1) << run.result.Describe();
        // The check uses find rather than equality, so a message may carry more text around it.
        EXPECT_NE(run.result.err.find(c.message), std::string::npos) << run.result.err;
    }
}

// Built by hand rather than through RunScript, which would write the script file. A GAME_SCRIPT
// that names no file stops the demo with status 1 before it prints any stdout line.
TEST_F(FwDemo, UnreadableScriptIsFatal) {
    e2e::RunOptions options;
    options.executable = FW_DEMO_PATH;
    options.environment["GAME_SCRIPT"] = dir_ / "missing.txt";
    options.timeoutSeconds = 30;
    e2e::RunResult r = e2e::Run(options);
    EXPECT_EQ(r.exitStatus, 1) << r.Describe();
    EXPECT_NE(r.err.find("Unable to read script file"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
}

// No GAME_SCRIPT is set, so the demo starts as it would for a player.
TEST_F(FwDemo, ScreenThatCannotOpenIsFatalNamingTheSize) {
    e2e::RunOptions options;
    options.executable = FW_DEMO_PATH;
    options.environment["SDL_VIDEODRIVER"] = "dummy";  // no OpenGL there
    options.timeoutSeconds = 30;
    e2e::RunResult r = e2e::Run(options);
    EXPECT_EQ(r.exitStatus, 1) << r.Describe();
    // rfind at position 0 checks that stderr starts with the message; the message must carry the
    // demo's 320x240 size.
    EXPECT_EQ(r.err.rfind("Unable to open a 320x240 screen: ", 0), 0u) << r.err;
}

TEST_F(FwDemo, SeedOverridesEverySeedOfTheProgram) {
    // The demo seeds from the clock, so different start times give different
    // numbers unless the script forces the seed.
    const std::string a = RandomLine(RunScript("seed 42\nstart 100\nlimit 0\n"));
    const std::string b = RandomLine(RunScript("seed 42\nstart 999\nlimit 0\n"));
    const std::string c = RandomLine(RunScript("seed 43\nstart 100\nlimit 0\n"));
    const std::string d = RandomLine(RunScript("start 999\nlimit 0\n"));
    // a equal to b shows that the seed wins over the start time, a differing from c that the seed
    // is used at all, and b differing from d that without a seed the same start gives other
    // numbers. 'limit 0' prints only frame 0.
    ASSERT_EQ(a.rfind("random ", 0), 0u) << a;
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_NE(b, d);
}

// With the 'waitkey' argument, the third stdout line reports the key WaitKey returned: 27, from
// the Escape scripted for frame 4. The Space at frame 1 was delivered before the wait began, so
// WaitKey does not take it.
TEST_F(FwDemo, WaitKeyTakesTheNextScriptedPressWhateverItsFrame) {
    DemoRun run = RunScript(
        "at 1 mouse 40 50\n"
        "at 1 key hit KEY_SPACE    # delivered before the wait: not its press\n"
        "at 4 mouse 60 70          # skipped over: delivered on the way\n"
        "at 4 key hit KEY_ESCAPE   # the press; used up, so it ends nothing\n"
        "at 4 button 1 hit         # after the press: still at the start of frame 4\n"
        "at 5 key hit KEY_ESCAPE\n"
        "limit 9\n",
        {"waitkey"});
    EXPECT_EQ(run.result.exitStatus, 0) << run.result.Describe();
    ASSERT_GE(run.lines.size(), 3u) << run.result.Describe();
    EXPECT_EQ(run.lines[2], "waitkey 27");
    ASSERT_EQ(run.frames.size(), 6u) << run.result.Describe();
    const int hit1[] = {0, 0, 0, 0, 1, 0};
    const int hit27[] = {0, 0, 0, 0, 0, 1};
    // Every line from frame 1 on shows the mouse at 60, the move scripted for frame 4, so the wait
    // delivered it before frame 1 was printed. The button hit still shows only in frame 4, and the
    // second Escape ends the run at frame 5 with status 0.
    for (int i = 1; i < 6; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_EQ(run.frames[i].mouseX, 60);
        EXPECT_EQ(run.frames[i].hit1, hit1[i]);
        EXPECT_EQ(run.frames[i].hit27, hit27[i]);
    }
    // The clock does not move while WaitKey waits.
    EXPECT_EQ(run.frames[1].clock, 16);

    // The only press comes at frame 0, before the wait, so WaitKey finds none left: the run ends
    // with status 3, as the limit does, after printing one frame.
    DemoRun none = RunScript("at 0 key hit KEY_SPACE\nlimit 5\n", {"waitkey"});
    EXPECT_EQ(none.result.exitStatus, 3) << none.result.Describe();
    EXPECT_NE(none.result.err.find("Script has no key press left for WaitKey"), std::string::npos);
    EXPECT_EQ(none.frames.size(), 1u);
}

// Without X11 or Wayland, SDL falls back to a driver that shows nothing, or
// the driver asked for (README's commands ask for x11) does not start. A
// player started there gets the same error either way, not a program that
// runs unseen; the offscreen driver asked for, and the scripted mode, still
// run (the offscreen driver draws without a display).
TEST_F(FwDemo, WithoutADisplayEndsWithOneErrorUnlessOffscreenOrScripted) {
    e2e::RunOptions options;
    options.executable = FW_DEMO_PATH;
    options.workingDirectory = dir_.Path();
    // Clears every variable that would give the demo a display, a video driver or a script, so it
    // starts as a player's game would with no desktop session.
    options.unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "GAME_SCRIPT"};
    options.timeoutSeconds = 20;
    // The empty name leaves SDL_VIDEODRIVER unset, so SDL picks its own driver; 'x11' forces one.
    // Both runs must end with status 1 and the same last stderr line.
    for (const char* driver : {"", "x11"}) {
        if (*driver) options.environment["SDL_VIDEODRIVER"] = driver;
        const e2e::RunResult unseen = e2e::Run(options);
        EXPECT_EQ(unseen.exitStatus, 1) << driver << ": " << unseen.Describe();
        const auto errLines = e2e::Lines(unseen.err);
        ASSERT_FALSE(errLines.empty()) << unseen.Describe();
        EXPECT_EQ(errLines.back(), "No display found: start the game in a desktop session (X11 or Wayland)")
            << "SDL_VIDEODRIVER=" << driver;
    }

    // Overwrites the 'x11' that the loop left in the environment.
    options.environment["SDL_VIDEODRIVER"] = "offscreen";
    // The script is written here directly because RunScript cannot unset variables. It ends the
    // run with Escape at frame 2, so both remaining runs expect status 0.
    options.environment["GAME_SCRIPT"] = dir_.Write("script.txt", "at 2 key hit KEY_ESCAPE\nlimit 9\n");
    const e2e::RunResult asked = e2e::Run(options);
    EXPECT_EQ(asked.exitStatus, 0) << asked.Describe();

    // With no driver asked for and still no display, the scripted mode must run to its end.
    options.environment.erase("SDL_VIDEODRIVER");
    const e2e::RunResult scripted = e2e::Run(options);
    EXPECT_EQ(scripted.exitStatus, 0) << scripted.Describe();
}

}  // namespace
