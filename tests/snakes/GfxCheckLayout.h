// Where snakes_gfxcheck draws what, in window pixels of its 1024x768 screen,
// shared with the test that probes its captures.
//
// Frame 0: the arena as a game frame draws it, on the background colour,
// with the player lines of a game beside it and a text probe in the left
// strip. Frame 1: every picture on the background colour, magnified by a
// whole factor, with a caption above, and text probes.
#pragma once

namespace gfxcheck {

// Clear colour of both frames, 0..255.
constexpr int kBackground[3] = {40, 48, 72};

struct Atlas {
    const char* name;  // embedded file
    int width, height;
    int x, y;  // top-left corner in the window
    int scale;
};

constexpr Atlas kAtlases[] = {
    {"gfx\\land.png", 80, 80, 16, 40, 3},
    {"gfx\\Schlange.png", 128, 128, 272, 40, 2},
    {"gfx\\GuiText.png", 256, 256, 544, 40, 1},
    {"gfx\\Partikel.png", 256, 64, 16, 336, 2},
    {"gfx\\Logo.png", 128, 64, 560, 336, 2},
    {"gfx\\GUI.png", 256, 128, 16, 504, 2},
};

// Frame 0: "Bei\xdfen:" at the font's own size, left-aligned at this window
// point (in the strip left of the field).
constexpr int kByteTextX = 8, kByteTextY = 200;
// Frame 1: eight "H" of 12x16, centred on kAlignX at kCentredY and
// right-aligned on it at kRightY; and at kGapCentredY, centred on it too,
// "HHH\xdfHHHH", whose sharp s the font does not draw.
constexpr int kAlignX = 700, kCentredY = 560, kRightY = 600, kGapCentredY = 630;

}  // namespace gfxcheck
