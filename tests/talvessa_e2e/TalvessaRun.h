// Runs the real Talvessa program in the scripted mode, and reads what its
// captured frames show by the colours of the generated pictures.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "framework/Pixmap.h"
#include "tests/e2e/RunProgram.h"

// A copy of the program's folder that a test may change.
std::string CopyProgram(const e2e::TempDir& dir);

// Runs programDir/Talvessa with the script, from dir, with extra environment.
e2e::RunResult RunTalvessa(const std::string& programDir, const e2e::TempDir& dir, const std::string& script,
                           const std::map<std::string, std::string>& environment = {});

// The "DebugLog:" lines of standard output, in order.
std::vector<std::string> DebugLogLines(const std::string& out);

// A captured frame; fails the test and gives null when it cannot be read.
fw::TPixmapPtr LoadFrame(const std::string& png);

// Pixels of the box [x0, x1) x [y0, y1) for which the test holds.
int CountPixels(const fw::TPixmap& frame, int x0, int y0, int x1, int y1, bool (*test)(uint32_t argb));

// Near white in every channel: the player's highlight and the open exit's
// glow. Floor tiles stay below 210 in blue, rock far below.
bool NearWhite(uint32_t argb);
// The key's gold: strong red, little blue.
bool Golden(uint32_t argb);
// The fire walls' and fire item's reds and oranges.
bool Fiery(uint32_t argb);

// The player's highlight within 10 pixels of (x, y): the 20x20 figure is
// drawn there.
bool PlayerAt(const fw::TPixmap& frame, float x, float y);

// The tile drawn on cell (cx, cy): floor tiles are pale (red about 215 on
// average), rock dark (about 80).
bool FloorCell(const fw::TPixmap& frame, int cx, int cy);
