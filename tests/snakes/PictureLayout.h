// What each picture holds where, in picture pixels: the cells that the game
// draws from and cells that must stay clear. Shared by the tests of the
// picture files and of the pictures on screen.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

namespace layout {

struct Cell {
    int x, y, w, h;
};

struct Picture {
    const char* name;  // as registered
    const char* file;  // in the build tree
    int width, height;
    std::vector<Cell> drawn;
    std::vector<Cell> empty;
};

inline std::vector<Cell> Grid(int x0, int y0, int columns, int rows, int w, int h,
                              std::initializer_list<Cell> more = {}) {
    std::vector<Cell> cells;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) cells.push_back({x0 + column * w, y0 + row * h, w, h});
    for (const Cell& cell : more) cells.push_back(cell);
    return cells;
}

inline const std::vector<Picture>& Pictures() {
    static const std::vector<Picture> pictures = {
        // Pixel row 16 repeats row 15 (the tiles' filtered bottom edge reads it).
        {"gfx\\land.png", "land.png", 80, 80, Grid(0, 0, 5, 1, 16, 16), {{0, 17, 80, 63}}},
        {"gfx\\Schlange.png", "Schlange.png", 128, 128, Grid(0, 0, 3, 8, 16, 16), Grid(48, 0, 5, 8, 16, 16)},
        {"gfx\\Partikel.png", "Partikel.png", 256, 64, Grid(0, 0, 8, 1, 32, 32, {{0, 32, 32, 32}, {32, 32, 32, 32}}),
         Grid(64, 32, 6, 1, 32, 32)},
        // Buttons, hover frame, tabs and the options-page pieces; clear inside
        // the hover frame and right of the panel fill.
        {"gfx\\GUI.png", "GUI.png", 256, 128,
         Grid(0, 0, 1, 4, 128, 32, {{128, 0, 128, 32}, {128, 32, 128, 32}, {128, 64, 32, 32}, {128, 96, 32, 32},
                                    {160, 96, 32, 32}, {192, 96, 32, 32}, {224, 96, 32, 32}}),
         {{12, 106, 104, 12}, {160, 64, 96, 32}}},
        {"gfx\\GuiText.png", "GuiText.png", 256, 256, Grid(0, 0, 1, 4, 128, 32, {{128, 0, 16, 16}, {144, 0, 16, 16}}),
         {{160, 0, 96, 16}, {128, 16, 128, 112}, {0, 128, 256, 128}}},
        {"gfx\\Logo.png", "Logo.png", 128, 64, {{0, 0, 128, 64}}, {}},
    };
    return pictures;
}

}  // namespace layout
