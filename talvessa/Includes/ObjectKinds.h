// The kinds of map objects and the four elements: the one numbering that the
// map files, the game's object classes, the map converter and the map tests
// share. Map files store the idents, so a kind keeps its number for good; a
// new element adds rows (its wall and its item at new idents), and the checks
// at the end refuse a table in which two kinds share a number, a stored
// number moves, or an element clears its own walls.
#pragma once
#include <iterator>

namespace talvessa {

// The elements, in the order of their walls' and items' idents.
enum Element : int { kFire, kWater, kEarth, kWind };

struct ElementRow {
    Element element;
    const char* name;   // as the map sources name it
    Element clearedBy;  // the element that, once held, makes this element's walls vanish
};

constexpr ElementRow kElements[] = {
    {kFire, "fire", kWater},
    {kWater, "water", kEarth},
    {kEarth, "earth", kWind},
    {kWind, "wind", kFire},
};
constexpr int kElementCount = static_cast<int>(std::size(kElements));
// Every set of held elements, one bit an element (1 << element).
constexpr int kHeldCombinations = 1 << kElementCount;

enum class Family { kExit, kWall, kItem, kPlayerStart, kKey };

struct KindRow {
    int ident;  // as map files and the map's object layer store it; 0 is an empty cell
    Family family;
    int element;  // of a wall or an item; -1 for the others
};

constexpr KindRow kKinds[] = {
    {1, Family::kExit, -1},
    {2, Family::kWall, kFire},
    {3, Family::kWall, kWater},
    {4, Family::kWall, kEarth},
    {5, Family::kWall, kWind},
    {6, Family::kItem, kFire},
    {7, Family::kItem, kWater},
    {8, Family::kItem, kEarth},
    {9, Family::kItem, kWind},
    {10, Family::kPlayerStart, -1},
    {11, Family::kKey, -1},
};
constexpr int kKindCount = static_cast<int>(std::size(kKinds));

// The row of an ident, or null for 0 and unknown idents.
constexpr const KindRow* KindOf(int ident) {
    return ident >= 1 && ident <= kKindCount ? &kKinds[ident - 1] : nullptr;
}

// The ident of a family's kind (of the given element for walls and items); 0 when there is none.
constexpr int IdentOf(Family family, int element = -1) {
    for (const KindRow& kind : kKinds)
        if (kind.family == family && kind.element == element) return kind.ident;
    return 0;
}

constexpr int kExit = IdentOf(Family::kExit);
constexpr int kPlayerStart = IdentOf(Family::kPlayerStart);
constexpr int kKey = IdentOf(Family::kKey);
constexpr int WallIdent(int element) { return IdentOf(Family::kWall, element); }
constexpr int ItemIdent(int element) { return IdentOf(Family::kItem, element); }

// The element of a wall (an item) ident; -1 for any other ident.
constexpr int WallElement(int ident) {
    const KindRow* kind = KindOf(ident);
    return kind && kind->family == Family::kWall ? kind->element : -1;
}
constexpr int ItemElement(int ident) {
    const KindRow* kind = KindOf(ident);
    return kind && kind->family == Family::kItem ? kind->element : -1;
}

// The element whose item makes this element's walls vanish.
constexpr Element ClearedBy(int element) { return kElements[element].clearedBy; }
constexpr const char* ElementName(int element) { return kElements[element].name; }

namespace checks {

constexpr bool RowsInOrder() {
    for (int e = 0; e < kElementCount; ++e)
        if (kElements[e].element != e) return false;
    // Row i holds ident i + 1: no two kinds share an ident and none is left out.
    for (int i = 0; i < kKindCount; ++i)
        if (kKinds[i].ident != i + 1) return false;
    return true;
}

// Walls and items name an element, the other kinds none; no two rows name the
// same family and element.
constexpr bool EveryKindOnce() {
    for (int i = 0; i < kKindCount; ++i) {
        const KindRow& kind = kKinds[i];
        const bool elemental = kind.family == Family::kWall || kind.family == Family::kItem;
        if (elemental ? kind.element < 0 || kind.element >= kElementCount : kind.element != -1) return false;
        for (int j = 0; j < i; ++j)
            if (kKinds[j].family == kind.family && kKinds[j].element == kind.element) return false;
    }
    return true;
}

constexpr bool EveryElementHasAWallAndAnItem() {
    for (int e = 0; e < kElementCount; ++e)
        if (WallIdent(e) == 0 || ItemIdent(e) == 0) return false;
    return true;
}

constexpr bool NoElementClearsItsOwnWalls() {
    for (const ElementRow& row : kElements)
        if (row.clearedBy == row.element || row.clearedBy < 0 || row.clearedBy >= kElementCount) return false;
    return true;
}

}  // namespace checks

static_assert(checks::RowsInOrder(), "kinds and elements must stand in the order of their numbers");
static_assert(checks::EveryKindOnce(), "each kind stands once, walls and items with their element");
static_assert(checks::EveryElementHasAWallAndAnItem(), "every element needs a wall and an item");
static_assert(checks::NoElementClearsItsOwnWalls(), "an element clears the walls of another element");
// The numbers that stored map files hold.
static_assert(kExit == 1 && WallIdent(kFire) == 2 && WallIdent(kWater) == 3 && WallIdent(kEarth) == 4 &&
                  WallIdent(kWind) == 5 && ItemIdent(kFire) == 6 && ItemIdent(kWater) == 7 && ItemIdent(kEarth) == 8 &&
                  ItemIdent(kWind) == 9 && kPlayerStart == 10 && kKey == 11,
              "map files store these idents: a kind never changes its number");

}  // namespace talvessa
