/*
 * Parses Talvessa map text into MapData and serialises MapData into the binary map layout. The
 * line pass separates "needed:" headers from grid rows and records each row's source line for
 * messages. The grid pass fills the collision, tile and object layers and gathers objects by
 * ident. Validation then demands exactly one start, exit and key, at most one item per element,
 * and every needed item present. It builds records as start, exit, key, then items and walls in
 * element order. Any fault throws std::runtime_error through Fail.
 */
#include "MapText.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "framework/Text.h"
#include "framework/TextFile.h"

namespace talvessa_data {

using namespace talvessa;

namespace {

// The grid characters of each element's item and wall, in element order.
constexpr std::string_view kItemChars = "fwea";
// A character's position is its element index: 'w' at position 1 becomes ItemIdent(1).
constexpr std::string_view kWallChars = "FWEA";
static_assert(kItemChars.size() == kElementCount && kWallChars.size() == kElementCount,
              "every element needs its item and wall characters");

[[noreturn]] void Fail(const std::string& msg) { throw std::runtime_error(msg); }

[[noreturn]] void Fail(int lineNo, const std::string& msg) { Fail("line " + std::to_string(lineNo) + ": " + msg); }

// Strips spaces and tabs only; a line of nothing else becomes "".
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// Exact, case-sensitive match; -1 means an unknown name.
int ElementByName(const std::string& name) {
    for (int e = 0; e < kElementCount; ++e)
        if (name == ElementName(e)) return e;
    return -1;
}

void PutInt(std::vector<uint8_t>& out, int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    // Little-endian: 258 gives 02 01 00 00, and -1 gives ff ff ff ff.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

// A piece of the source as a message shows it.
std::string Shown(const std::string& piece) { return fw::EscapeUnprintable(piece, true); }

}  // namespace

MapData ParseMapText(const std::string& text) {
    const std::vector<std::string> lines = fw::TextLines({text.begin(), text.end()});
    std::vector<std::string> rows;
    std::vector<int> rowLines;
    std::vector<int> needed;
    std::vector<int> neededLines;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const int lineNo = static_cast<int>(i) + 1;
        // A ';' counts as a comment only in the first column.
        if (Trim(line).empty() || line[0] == ';') continue;
        size_t colon = line.find(':');
        // Every line without a colon is a grid row, so a header needs its colon.
        if (colon == std::string::npos) {
            rows.push_back(line);
            rowLines.push_back(lineNo);
            continue;
        }
        if (!rows.empty()) Fail(lineNo, "header line after the grid");
        std::string key = Trim(line.substr(0, colon));
        if (key != "needed") Fail(lineNo, "unknown header '" + Shown(key) + "'");
        std::istringstream words(line.substr(colon + 1));
        std::string word;
        while (words >> word) {
            int e = ElementByName(word);
            if (e < 0) Fail(lineNo, "unknown element '" + Shown(word) + "'");
            if (std::find(needed.begin(), needed.end(), e) != needed.end())
                Fail(lineNo, "element '" + Shown(word) + "' named twice");
            needed.push_back(e);
            neededLines.push_back(lineNo);
        }
    }
    if (rows.empty()) Fail("no grid");

    MapData map;
    // The first row sets the width, and every later row is checked against it.
    map.width = static_cast<int>(rows[0].size());
    map.height = static_cast<int>(rows.size());
    const size_t cells = static_cast<size_t>(map.width) * map.height;
    map.collision.assign(cells, 0);
    map.tile.assign(cells, 0);
    map.object.assign(cells, 0);

    // Objects found in reading order, grouped by ident.
    std::vector<std::vector<MapObject>> found(kKindCount + 1);
    for (int y = 0; y < map.height; ++y) {
        const std::string& row = rows[y];
        if (static_cast<int>(row.size()) != map.width)
            Fail(rowLines[y], "row is " + std::to_string(row.size()) + " cells wide, the first is " +
                                  std::to_string(map.width));
        for (int x = 0; x < map.width; ++x) {
            const char c = row[x];
            const int cell = map.Cell(x, y);
            int ident = 0;
            if (c == '#') {
                map.tile[cell] = 1;
                map.collision[cell] = 1;
            } else if (c == '.') {
            } else if (c == 'S') {
                ident = kPlayerStart;
            } else if (c == 'X') {
                ident = kExit;
            } else if (c == 'K') {
                ident = kKey;
            } else if (size_t item = kItemChars.find(c); item != std::string_view::npos) {
                ident = ItemIdent(static_cast<int>(item));
            } else if (size_t wall = kWallChars.find(c); wall != std::string_view::npos) {
                ident = WallIdent(static_cast<int>(wall));
                map.collision[cell] = 1;  // a wall blocks its cell until it vanishes
            } else {
                Fail(rowLines[y], "unknown cell character '" + Shown(std::string(1, c)) + "'");
            }
            // Rock and floor carry ident 0 and place no object.
            if (ident == 0) continue;
            map.object[cell] = ident;
            found[ident].push_back({ident, x, y});
        }
    }

    // The game keeps only the last of each kind but the walls, so a second
    // one would silently vanish: refuse it, naming the line of the second.
    const auto secondLine = [&](const std::vector<MapObject>& all) { return rowLines[all[1].y]; };
    const struct { int ident; const char* name; } single[] = {
        {kPlayerStart, "start"}, {kExit, "exit"}, {kKey, "key"}};
    for (const auto& s : single) {
        const auto& all = found[s.ident];
        const std::string fault =
            std::string("the map needs exactly one ") + s.name + ", it has " + std::to_string(all.size());
        if (all.empty()) Fail(fault);
        if (all.size() > 1) Fail(secondLine(all), fault);
        map.records.push_back(all[0]);
    }
    for (int e = 0; e < kElementCount; ++e) {
        const auto& items = found[ItemIdent(e)];
        if (items.size() > 1) Fail(secondLine(items), std::string("more than one ") + ElementName(e) + " item");
        // A missing item is allowed here; the needed check below catches the ones that matter.
        map.records.insert(map.records.end(), items.begin(), items.end());
    }
    for (int e = 0; e < kElementCount; ++e) {
        const auto& walls = found[WallIdent(e)];
        // Walls have no limit on their number.
        map.records.insert(map.records.end(), walls.begin(), walls.end());
    }
    for (size_t i = 0; i < needed.size(); ++i)
        if (found[ItemIdent(needed[i])].empty())
            Fail(neededLines[i], std::string("needed ") + ElementName(needed[i]) + " item is not on the map");
    map.needed = needed;
    return map;
}

std::vector<uint8_t> EncodeMap(const MapData& map) {
    std::vector<uint8_t> out;
    PutInt(out, map.width);
    PutInt(out, map.height);
    // ParseMapText never sets dark, so a parsed map writes 0 here.
    out.push_back(map.dark);
    for (const auto* layer : {&map.collision, &map.tile, &map.object})
        for (int x = 0; x < map.width; ++x)
            for (int y = 0; y < map.height; ++y) PutInt(out, (*layer)[map.Cell(x, y)]);
    for (const MapObject& r : map.records) {
        PutInt(out, r.ident);
        PutInt(out, r.x);
        PutInt(out, r.y);
    }
    // Size is 9 + 12·width·height + 12·records bytes: a 10×8 map with 5 records gives 1029.
    return out;
}

}  // namespace talvessa_data
