// The Tutorial maps as the game reads them: file layout, and whether a player
// on the arrow keys can finish each one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "MapText.h"

using namespace talvessa_data;
using namespace talvessa;

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A map file read back independently of the writer.
struct MapFile {
    size_t size = 0;
    int w = 0, h = 0;
    int dark = 0;
    std::vector<int32_t> layer[3];  // indexed x * h + y, as stored
    std::vector<MapObject> records;

    int At(int layerNo, int x, int y) const { return layer[layerNo][static_cast<size_t>(x) * h + y]; }
};

int32_t IntAt(const std::string& bytes, size_t offset) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset + i])) << (8 * i);
    return static_cast<int32_t>(u);
}

MapFile Decode(const std::string& bytes) {
    MapFile m;
    m.size = bytes.size();
    if (bytes.size() < 9) throw std::runtime_error("shorter than the header");
    m.w = IntAt(bytes, 0);
    m.h = IntAt(bytes, 4);
    m.dark = static_cast<uint8_t>(bytes[8]);
    const size_t cells = static_cast<size_t>(m.w) * m.h;
    const size_t layersEnd = 9 + 12 * cells;
    if (bytes.size() < layersEnd || (bytes.size() - layersEnd) % 12 != 0)
        throw std::runtime_error("size " + std::to_string(bytes.size()) + " is not 9 + 12*W*H + 12*records");
    for (int l = 0; l < 3; ++l)
        for (size_t i = 0; i < cells; ++i) m.layer[l].push_back(IntAt(bytes, 9 + 4 * (l * cells + i)));
    for (size_t o = layersEnd; o < bytes.size(); o += 12)
        m.records.push_back({IntAt(bytes, o), IntAt(bytes, o + 4), IntAt(bytes, o + 8)});
    return m;
}

// The puzzle reduced to what a player can do: walk between 4-neighbouring
// walkable cells, pick up what lies on a cell when stepping on it, and leave
// by the exit with the key.
struct Puzzle {
    int w = 0, h = 0;
    std::vector<bool> open;        // walkable before any wall vanishes
    std::vector<int> wall;         // element of the wall on the cell, or -1
    std::vector<int> item;         // element of the item on the cell, or -1
    int start = -1, exit = -1, key = -1;

    explicit Puzzle(const MapFile& m) : w(m.w), h(m.h) {
        open.assign(static_cast<size_t>(w) * h, false);
        wall.assign(open.size(), -1);
        item.assign(open.size(), -1);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) open[Cell(x, y)] = m.At(0, x, y) == 0;
        // As in the game, objects come from the records, not the object layer.
        for (const MapObject& r : m.records) {
            const int c = Cell(r.x, r.y);
            if (r.ident == kPlayerStart) start = c;
            else if (r.ident == kExit) exit = c;
            else if (r.ident == kKey) key = c;
            else if (ItemElement(r.ident) >= 0) item[c] = ItemElement(r.ident);
            else if (WallElement(r.ident) >= 0) wall[c] = WallElement(r.ident);
        }
    }
    int Cell(int x, int y) const { return y * w + x; }

    // Walls of an element vanish, wherever the player stands, once the
    // element that beats it is held.
    bool Walkable(int x, int y, int held) const {
        if (x < 0 || y < 0 || x >= w || y >= h) return false;
        const int c = Cell(x, y);
        if (wall[c] >= 0 && (held & (1 << ClearedBy(wall[c])))) return true;
        return open[c];
    }

    bool Solvable() const {
        // State: cell, held elements (a bit each), key.
        constexpr int kStatesPerCell = kHeldCombinations * 2;
        std::vector<bool> seen(open.size() * kStatesPerCell, false);
        std::deque<int> queue;
        auto visit = [&](int c, int held, bool hasKey) {
            if (item[c] >= 0) held |= 1 << item[c];
            hasKey = hasKey || c == key;
            const int s = c * kStatesPerCell + held * 2 + (hasKey ? 1 : 0);
            if (!seen[s]) {
                seen[s] = true;
                queue.push_back(s);
            }
        };
        visit(start, 0, false);
        while (!queue.empty()) {
            const int s = queue.front();
            queue.pop_front();
            const int c = s / kStatesPerCell, held = (s % kStatesPerCell) / 2;
            const bool hasKey = s % 2;
            if (c == exit && hasKey) return true;
            const int x = c % w, y = c / w;
            const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
            for (int d = 0; d < 4; ++d)
                if (Walkable(x + dx[d], y + dy[d], held)) visit(Cell(x + dx[d], y + dy[d]), held, hasKey);
        }
        return false;
    }
};

std::string MapName(int n) {
    char name[16];
    std::snprintf(name, sizeof name, "%02d", n);
    return name;
}

class TutorialMap : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        file = Decode(ReadFile(std::string(TALVESSA_DATA_DIR) + "/bin/Maps/Tutorial/" + MapName(GetParam()) + ".mmp"));
        source = ParseMapText(ReadFile(std::string(TALVESSA_DATA_SOURCES) + "/maps/Tutorial/" + MapName(GetParam()) + ".txt"));
    }
    MapFile file;
    MapData source;
};

TEST_P(TutorialMap, FileLayoutIsValid) {
    ASSERT_EQ(file.w, 32);
    ASSERT_EQ(file.h, 24);
    EXPECT_EQ(file.size, 9 + 12u * 32 * 24 + 12 * file.records.size());
    EXPECT_EQ(file.dark, 0);

    for (int x = 0; x < file.w; ++x)
        for (int y = 0; y < file.h; ++y) {
            const int collision = file.At(0, x, y), tile = file.At(1, x, y);
            EXPECT_TRUE(tile == 0 || tile == 1) << "tile " << tile << " at " << x << "," << y;
            // Rock is tile 1 and blocked; floor is tile 0 (a wall on it blocks it).
            if (tile == 1) {
                EXPECT_EQ(collision, 1) << "rock at " << x << "," << y;
            }
            if (x == 0 || y == 0 || x == file.w - 1 || y == file.h - 1) {
                EXPECT_EQ(tile, 1) << "the rock ring is open at " << x << "," << y;
            }
        }

    int count[kKindCount + 1] = {};
    std::vector<int> objectLayer(static_cast<size_t>(file.w) * file.h, 0);
    for (const MapObject& r : file.records) {
        ASSERT_GE(r.ident, 1);
        ASSERT_LE(r.ident, kKindCount);
        ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.x < file.w && r.y < file.h) << "object off the map";
        ++count[r.ident];
        const bool isWall = WallElement(r.ident) >= 0;
        EXPECT_EQ(file.At(1, r.x, r.y), 0) << "object " << r.ident << " not on floor at " << r.x << "," << r.y;
        EXPECT_EQ(file.At(0, r.x, r.y), isWall ? 1 : 0) << "object " << r.ident << " at " << r.x << "," << r.y;
        EXPECT_EQ(file.At(2, r.x, r.y), r.ident) << "object layer disagrees at " << r.x << "," << r.y;
        EXPECT_EQ(objectLayer[static_cast<size_t>(r.x) * file.h + r.y]++, 0) << "two objects on " << r.x << "," << r.y;
    }
    for (size_t i = 0; i < objectLayer.size(); ++i)
        EXPECT_EQ(objectLayer[i] != 0, file.layer[2][i] != 0) << "object layer without record at cell " << i;
    EXPECT_EQ(count[kPlayerStart], 1);
    EXPECT_EQ(count[kExit], 1);
    EXPECT_EQ(count[kKey], 1);
    for (int e = 0; e < kElementCount; ++e) EXPECT_LE(count[ItemIdent(e)], 1) << ElementName(e) << " items";
}

TEST_P(TutorialMap, CanBeSolved) { EXPECT_TRUE(Puzzle(file).Solvable()); }

// The items marked as needed are exactly those without which the map cannot
// be solved; the others are decoys.
TEST_P(TutorialMap, NeededItemsAreNeeded) {
    for (const MapObject& r : file.records) {
        const int element = ItemElement(r.ident);
        if (element < 0) continue;
        Puzzle without(file);
        without.item[without.Cell(r.x, r.y)] = -1;
        const bool marked = std::count(source.needed.begin(), source.needed.end(), element) > 0;
        EXPECT_EQ(!without.Solvable(), marked) << ElementName(element) << " item";
    }
}

// The player tests a single point ahead of it, which slips diagonally
// between two blocked cells that meet only at a corner. No such gap may
// exist, whichever walls have vanished.
TEST_P(TutorialMap, NoCornerGaps) {
    const Puzzle p(file);
    for (int y = 0; y + 1 < p.h; ++y)
        for (int x = 0; x + 1 < p.w; ++x)
            for (int held = 0; held < kHeldCombinations; ++held) {
                const bool a = p.Walkable(x, y, held), b = p.Walkable(x + 1, y, held);
                const bool c = p.Walkable(x, y + 1, held), d = p.Walkable(x + 1, y + 1, held);
                if ((a && d && !b && !c) || (b && c && !a && !d)) {
                    ADD_FAILURE() << "corner gap in the square at " << x << "," << y << " holding elements " << held;
                    break;
                }
            }
}

INSTANTIATE_TEST_SUITE_P(Tutorial, TutorialMap, ::testing::Range(1, 7),
                         [](const auto& info) { return "Map" + MapName(info.param); });

TEST(MapText, EncodesLayersColumnByColumnAndRecordsInFixedOrder) {
    const MapData m = ParseMapText("; a small map\nneeded: water\n#S\nXw\nKF\n");
    const std::string bytes = [&] {
        const auto v = EncodeMap(m);
        return std::string(v.begin(), v.end());
    }();
    ASSERT_EQ(bytes.size(), 9 + 12u * 6 + 12 * 5);
    EXPECT_EQ(IntAt(bytes, 0), 2);
    EXPECT_EQ(IntAt(bytes, 4), 3);
    EXPECT_EQ(bytes[8], 0);
    // Cell (x, y) stands at 4 * (x * H + y) from its layer's start.
    const int collision[2][3] = {{1, 0, 0}, {0, 0, 1}};  // rock at (0,0), fire wall at (1,2)
    const int tile[2][3] = {{1, 0, 0}, {0, 0, 0}};
    // The idents that map files store: exit 1, fire wall 2, water item 7, start 10, key 11.
    const int object[2][3] = {{0, 1, 11}, {10, 7, 2}};
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 3; ++y) {
            EXPECT_EQ(IntAt(bytes, 9 + 4 * (x * 3 + y)), collision[x][y]) << x << "," << y;
            EXPECT_EQ(IntAt(bytes, 9 + 24 + 4 * (x * 3 + y)), tile[x][y]) << x << "," << y;
            EXPECT_EQ(IntAt(bytes, 9 + 48 + 4 * (x * 3 + y)), object[x][y]) << x << "," << y;
        }
    const int records[5][3] = {{10, 1, 0}, {1, 0, 1}, {11, 0, 2}, {7, 1, 1}, {2, 1, 2}};
    for (int i = 0; i < 5; ++i)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(IntAt(bytes, 81 + 12 * i + 4 * k), records[i][k]) << "record " << i;
    EXPECT_EQ(m.needed, std::vector<int>{kWater});
}

// Each grid character stands for the kind whose ident map files store.
TEST(MapText, GridCharactersGiveTheStoredIdents) {
    const MapData m = ParseMapText("SXKfweaFWEA\n");
    const int idents[] = {10, 1, 11, 6, 7, 8, 9, 2, 3, 4, 5};
    for (int x = 0; x < 11; ++x) EXPECT_EQ(m.object[m.Cell(x, 0)], idents[x]) << "column " << x;
}

TEST(MapText, AcceptsCrLfAndBlankLines) {
    const MapData m = ParseMapText("needed:\r\n\r\nSXK\r\n\r\n...\r\n");
    EXPECT_EQ(m.width, 3);
    EXPECT_EQ(m.height, 2);
    EXPECT_TRUE(m.needed.empty());
}

TEST(MapText, RefusesFaultySources) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"SXK\n.?.\n", "line 2: unknown cell character '?'"},
        {"SXK\n..\n", "line 2: row is 2 cells wide"},
        {"SXK\nS..\n", "exactly one start"},
        {"S.K\n...\n", "exactly one exit"},
        {"SX.\n...\n", "exactly one key"},
        {"SXK\nw.w\n", "line 2: more than one water item"},
        {"needed: wind\nSXK\n", "line 1: needed wind item is not on the map"},
        {"needed: air\nSXK\n", "line 1: unknown element 'air'"},
        {"needed: fire fire\nSXKf\n", "named twice"},
        {"dark: 1\nSXK\n", "unknown header 'dark'"},
        {"SXK\nneeded: fire\n", "line 2: header line after the grid"},
        {"; nothing\n", "no grid"},
    };
    for (const auto& c : cases) {
        try {
            ParseMapText(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
