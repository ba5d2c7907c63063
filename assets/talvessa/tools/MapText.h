// The readable map source of Talvessa and its binary map file.
//
// Source format, one line each:
//   ; ...              a comment
//   needed: water ...  the items the map cannot be solved without (fire,
//                      water, earth, wind); optional, may be empty
//   <grid row>         one character per cell, all rows equally long
// Grid characters:
//   #  rock: tile 1, blocked
//   .  floor: tile 0, walkable
//   S  player start   X  exit   K  key            (on floor)
//   f w e a           fire, water, earth, wind item (on floor)
//   F W E A           fire, water, earth, wind wall (floor tile, blocked)
// Header lines must come before the grid; blank lines are ignored. Lines end
// at CR LF, LF or a lone CR, and a UTF-8 byte order mark at the start is
// skipped, as in the settings files; line numbers count those lines.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Includes/ObjectKinds.h"

namespace talvessa_data {

struct MapObject {
    int ident = 0;  // the kind, numbered as talvessa::kKinds numbers it
    int x = 0;
    int y = 0;
};

struct MapData {
    int width = 0;
    int height = 0;
    uint8_t dark = 0;
    // Layers indexed by Cell(x, y).
    std::vector<int32_t> collision;
    std::vector<int32_t> tile;
    std::vector<int32_t> object;
    std::vector<MapObject> records;  // in file order
    std::vector<int> needed;         // elements whose item is needed (talvessa::Element)

    int Cell(int x, int y) const { return y * width + x; }
};

// Parses a map source; throws std::runtime_error saying what is wrong:
// "line 4: row is 9 cells wide, the first is 10". A second start, exit, key
// or item names the line where the second one stands; something missing (no
// grid, no key) names no line. Pieces of the source in a message show every
// byte that is not printable ASCII (control bytes, DEL, bytes from 0x80 on)
// as \x and two lowercase hex digits ("\x00", "\x1b", "\xef").
MapData ParseMapText(const std::string& text);

// The map file: int32 width, int32 height, the dark byte, the collision,
// tile and object layers (x outer, y inner), then one (ident, x, y) record
// per object; all integers little-endian.
std::vector<uint8_t> EncodeMap(const MapData& map);

}  // namespace talvessa_data
