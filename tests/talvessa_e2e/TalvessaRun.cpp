/*
 * Helpers for end-to-end tests of the Talvessa program. They copy the program folder into a
 * temporary directory and run it there with a script file named through GAME_SCRIPT. They also
 * pick the DebugLog lines out of standard output and judge captured PNG frames by counting pixels
 * whose colour channels pass simple threshold tests.
 */
#include "TalvessaRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Channels of a packed pixel: red in bits 16 to 23, green in 8 to 15, blue in 0 to 7; the top byte
// is ignored.
int Red(uint32_t argb) { return (argb >> 16) & 255; }
int Green(uint32_t argb) { return (argb >> 8) & 255; }
int Blue(uint32_t argb) { return argb & 255; }

}  // namespace

std::string CopyProgram(const e2e::TempDir& dir) {
    const std::string copy = dir / "Talvessa";
    fs::copy(TALVESSA_DIR, copy, fs::copy_options::recursive);
    return copy;
}

e2e::RunResult RunTalvessa(const std::string& programDir, const e2e::TempDir& dir, const std::string& script,
                           const std::map<std::string, std::string>& environment) {
    e2e::RunOptions run;
    run.executable = programDir + "/Talvessa";
    run.environment = environment;
    // Set after copying the caller's environment, so the script path always overrides any
    // GAME_SCRIPT the caller passed.
    run.environment["GAME_SCRIPT"] = dir.Write("script.txt", script);
    run.workingDirectory = dir.Path();
    run.timeoutSeconds = 240;
    return e2e::Run(run);
}

std::vector<std::string> DebugLogLines(const std::string& out) {
    std::vector<std::string> logs;
    for (const auto& line : e2e::Lines(out))
        if (line.rfind("DebugLog:", 0) == 0) logs.push_back(line);
    return logs;
}

fw::TPixmapPtr LoadFrame(const std::string& png) {
    fw::TPixmapPtr frame = fw::LoadPixmap(png);
    EXPECT_TRUE(frame) << "no frame " << png;
    return frame;
}

int CountPixels(const fw::TPixmap& frame, int x0, int y0, int x1, int y1, bool (*test)(uint32_t argb)) {
    int count = 0;
    // The box is clipped to the frame, so parts outside it count nothing, and a box entirely
    // outside gives 0.
    for (int y = std::max(y0, 0); y < std::min(y1, frame.height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, frame.width); ++x) count += test(frame.ReadPixel(x, y));
    return count;
}

bool NearWhite(uint32_t argb) { return std::min({Red(argb), Green(argb), Blue(argb)}) >= 235; }

bool Golden(uint32_t argb) { return Red(argb) >= 180 && Red(argb) - Blue(argb) >= 100 && Green(argb) >= 120; }

bool Fiery(uint32_t argb) { return Red(argb) >= 150 && Green(argb) <= 120 && Blue(argb) <= 80; }

bool PlayerAt(const fw::TPixmap& frame, float x, float y) {
    // A 21x21 box around the truncated point, e.g. x = 100.7 gives columns [90, 111), needing at
    // least 4 near-white pixels.
    const int left = static_cast<int>(x) - 10, top = static_cast<int>(y) - 10;
    return CountPixels(frame, left, top, left + 21, top + 21, NearWhite) >= 4;
}

bool FloorCell(const fw::TPixmap& frame, int cx, int cy) {
    long sum = 0;
    // Not clipped: the whole 32x32 cell must lie inside the frame. The mean red of its 1024
    // pixels, by integer division, must be strictly above 150.
    for (int y = cy * 32; y < cy * 32 + 32; ++y)
        for (int x = cx * 32; x < cx * 32 + 32; ++x) sum += Red(frame.ReadPixel(x, y));
    return sum / (32 * 32) > 150;
}
