// Runs the real snakes program in the scripted mode from a folder of its own,
// and reads what it left: its settings file and its captured frames.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/Pixmap.h"
#include "tests/e2e/Desktop.h"
#include "tests/e2e/RunProgram.h"

namespace snakes_e2e {

// The shipped Config.ini, byte for byte.
std::string ShippedConfig();
// The shipped file with one "key = value" line changed (the key must be there).
std::string WithValue(std::string config, const std::string& key, const std::string& value);

// The title menu's Sound Level plus button held for one step (80 -> 81 in
// the shipped file, 0 -> 1 where nothing could be read), then Escape: the
// menu saves the change.
inline const std::string kChangeSoundLevel =
    "at 0 mouse 198 336\nat 2 button 1 down\nat 3 button 1 up\nat 5 key hit KEY_ESCAPE\nlimit 30\n";
// Escape on the title menu at once: nothing changed, nothing saved.
inline const std::string kLeaveAtOnce = "at 3 key hit KEY_ESCAPE\nlimit 30\n";

// Each line said exactly once on standard error, and no other line there
// that starts with one of the beginnings.
void ExpectSaidOnceEach(const e2e::RunResult& r, const std::vector<std::string>& lines,
                        const std::vector<std::string>& beginnings);

// The variables that preload the fault library (FileSystemFaults.cpp) into
// the program, after what the test itself has preloaded (the sanitizer
// pass's library), with the variables that ask for its faults.
std::map<std::string, std::string> Faults(std::map<std::string, std::string> variables);

// A copy of the program with its own Config.ini in a temporary folder.
// Captures named in a script land in the folder itself.
class Program {
public:
    explicit Program(const std::string& config = ShippedConfig());
    e2e::RunResult Run(const std::string& script, const std::map<std::string, std::string>& environment = {}) const;
    // How Run starts the program, without the script.
    e2e::RunOptions Options() const;
    std::string Config() const;
    std::string operator/(const std::string& name) const { return dir_ / name; }
    bool Exists(const std::string& name) const;

private:
    e2e::TempDir dir_;
    std::string program_;
};

struct Rgb {
    int r, g, b;
};
Rgb Pixel(const fw::TPixmap& frame, int x, int y);
// The menu's green (its buttons and title).
inline bool IsGreen(Rgb p) { return p.g > 120 && p.g > p.r + 40 && p.g > p.b + 40; }
fw::TPixmapPtr LoadFrame(const std::string& path);
// Pixels of the window rectangle [x0, x1) x [y0, y1) for which test holds.
template <typename Test>
int CountPixels(const fw::TPixmap& frame, int x0, int y0, int x1, int y1, Test test) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (test(Pixel(frame, x, y))) ++n;
    return n;
}
inline bool IsBlack(Rgb p) { return p.r == 0 && p.g == 0 && p.b == 0; }
inline bool IsGrey(Rgb p, int level, int tolerance = 1) {
    auto near = [&](int c) { return c >= level - tolerance && c <= level + tolerance; };
    return near(p.r) && near(p.g) && near(p.b);
}
using e2e::Mean;
using e2e::MeanColour;

// Window pixels of the title menu (its origin is the window centre, 512, 384).
constexpr int kCentreX = 512, kCentreY = 384;

}  // namespace snakes_e2e
