/*
 * Plans the route by running the game inside the test process. Whenever a new map becomes current,
 * it reads the map's objects and collision layer. It then does a breadth-first search over (cell,
 * items held) states for a walk that reaches the exit holding the key. On every frame it steers
 * toward the next cell centre on that walk by injecting arrow-key changes, which are also logged
 * as script lines. It then advances the game one frame, and stops when no map is current.
 */
#include "TutorialRoute.h"

#include <array>
#include <cmath>
#include <deque>
#include <filesystem>
#include <map>

#include "Includes/GameObjectClass.h"
#include "Includes/GameObjectsProviderClass.h"
#include "Includes/ObjectKinds.h"
#include "Includes/PlayerClass.h"
#include "Talvessa.h"
#include "framework/KeyCodes.h"
#include "framework/sdl/Internal.h"

namespace {

using P = TGameObjectsProvider;

struct Cell {
    int x, y;
    bool operator==(const Cell&) const = default;
};

// What the player holds while the search walks the map: bit 1 << element
// for each element, and this bit for the key.
constexpr int kKeyBit = 1 << talvessa::kElementCount;

struct MapView {
    int width = 0, height = 0;
    // If no object has the exit ident, exit stays (-1, -1) and the search can never succeed.
    std::map<std::pair<int, int>, int> objects;  // cell -> ident (the last registered wins)
    Cell exit{-1, -1};
};

MapView Look() {
    MapView view;
    view.width = static_cast<int>(P::CurrentMap->v2dMapSize->Get_X());
    view.height = static_cast<int>(P::CurrentMap->v2dMapSize->Get_Y());
    for (const auto& object : tlAllObjects) {
        const int x = static_cast<int>(object->v2dMapPosition->Get_X());
        const int y = static_cast<int>(object->v2dMapPosition->Get_Y());
        view.objects[{x, y}] = object->iOwnIdentNumber;
        if (object->iOwnIdentNumber == talvessa::kExit) view.exit = {x, y};
    }
    return view;
}

// Walking onto a cell with any other object adds nothing to what is held.
int PickupBit(int ident) {
    if (ident == talvessa::kKey) return kKeyBit;
    const int element = talvessa::ItemElement(ident);
    return element < 0 ? 0 : 1 << element;
}

// The element that clears a wall of this ident, or 0 for no wall.
int ClearingBit(int ident) {
    const int element = talvessa::WallElement(ident);
    return element < 0 ? 0 : 1 << talvessa::ClearedBy(element);
}

bool Passable(const MapView& view, Cell c, int held) {
    // Outside the map is blocked, and a zero on the collision layer is open. Any other cell opens
    // only if it holds a wall whose clearing element is already held.
    if (c.x < 0 || c.y < 0 || c.x >= view.width || c.y >= view.height) return false;
    if (P::CurrentMap->iaMapArray.At(c.x, c.y, TGameMap::iCOLLISIONLAYER) == 0) return true;
    auto it = view.objects.find({c.x, c.y});
    return it != view.objects.end() && ClearingBit(it->second) != 0 && (held & ClearingBit(it->second));
}

// Shortest walk of cells from the start to the exit holding the key, over
// states of (cell, what is held).
std::vector<Cell> SearchPath(const MapView& view, Cell start) {
    struct State {
        Cell cell;
        int held;
    };
    // Packs (held, y, x) into one int; e.g. width 10, height 8, held 1, cell (3, 2) gives
    // (1*8+2)*10+3 = 103.
    auto key = [&](Cell c, int held) { return (held * view.height + c.y) * view.width + c.x; };
    std::map<int, std::pair<int, Cell>> from;  // state key -> previous state key and cell
    std::deque<State> open{{start, 0}};
    // The -1 predecessor ends the walk back, so the returned path leaves out the start cell.
    from[key(start, 0)] = {-1, start};
    const std::array<Cell, 4> steps{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
    while (!open.empty()) {
        State s = open.front();
        open.pop_front();
        // States leave the queue in order of steps taken, so the first goal found is a shortest
        // walk.
        if (s.cell == view.exit && (s.held & kKeyBit)) {
            std::vector<Cell> path;
            for (int k = key(s.cell, s.held); from[k].first != -1; k = from[k].first) path.insert(path.begin(), from[k].second);
            return path;
        }
        for (Cell d : steps) {
            Cell n{s.cell.x + d.x, s.cell.y + d.y};
            if (!Passable(view, n, s.held)) continue;
            int held = s.held;
            auto it = view.objects.find({n.x, n.y});
            // Stepping onto an item picks it up, and held only ever gains bits.
            if (it != view.objects.end()) held |= PickupBit(it->second);
            // Each (cell, held) state is queued at most once, which bounds the search.
            if (from.count(key(n, held))) continue;
            from[key(n, held)] = {key(s.cell, s.held), n};
            open.push_back({n, held});
        }
    }
    // Empty when the exit cannot be reached with the key.
    return {};
}

// Keeps the four arrow keys in the wanted state and writes each change.
class Keys {
public:
    explicit Keys(std::vector<std::string>& lines) : lines_(lines) {}
    void Set(int frame, int code, bool down) {
        // Only changes are injected and logged, so the script holds transitions and not every
        // frame.
        if (down_[code] == down) return;
        down_[code] = down;
        fw::internal::InjectKey(code, down);
        lines_.push_back("at " + std::to_string(frame) + " key " + (down ? "down " : "up ") + Name(code));
    }

private:
    static std::string Name(int code) {
        switch (code) {
            case fw::KEY_LEFT: return "KEY_LEFT";
            case fw::KEY_RIGHT: return "KEY_RIGHT";
            case fw::KEY_UP: return "KEY_UP";
            // Any code other than the first three is named KEY_DOWN.
            default: return "KEY_DOWN";
        }
    }
    std::vector<std::string>& lines_;
    std::map<int, bool> down_;
};

}  // namespace

TutorialRoute PlanTutorialRoute(const std::string& talvessaDir) {
    TutorialRoute route;
    // Changes the working directory of the whole process before LoadGame reads the data.
    std::filesystem::current_path(talvessaDir);
    LoadGame();

    Keys keys(route.keyLines);
    // A frame moves 2.75 pixels, so the player can always land within half of that of a cell
    // centre.
    const float kHalfStep = 1.375f;  // half of the 2.75 pixels a frame
    TGameMapPtr planned;
    std::vector<Cell> path;
    size_t next = 0;
    route.mapStartFrames.push_back(0);
    for (int frame = 0; frame < 50000; ++frame) {
        // No current map means the pack is finished; the exit was reached in the previous frame.
        if (!P::CurrentMap) {
            route.lastFrame = frame - 1;
            return route;
        }
        const float cx = P::CurrentPlayer->v2dPositionReal->Get_X();
        const float cy = P::CurrentPlayer->v2dPositionReal->Get_Y();
        // A new map is detected by a change of map pointer, and the route is replanned from the
        // player's cell (position / 32).
        if (planned != P::CurrentMap) {
            planned = P::CurrentMap;
            if (frame > 0) route.mapStartFrames.push_back(frame);
            const Cell start{static_cast<int>(cx / 32), static_cast<int>(cy / 32)};
            path = SearchPath(Look(), start);
            next = 0;
            if (path.empty()) {
                route.error = "no way to the exit from map " + std::to_string(P::iCurrentMapNumber);
                return route;
            }
        }
        auto offset = [&](Cell c, float& dx, float& dy) {
            dx = static_cast<float>(c.x * 32 + 16) - cx;
            dy = static_cast<float>(c.y * 32 + 16) - cy;
        };
        float dx = 0, dy = 0;
        // Skips path cells already reached within the tolerance and stops at the first one still
        // far away.
        while (next < path.size()) {
            offset(path[next], dx, dy);
            if (std::fabs(dx) > kHalfStep || std::fabs(dy) > kHalfStep) break;
            ++next;
        }
        // Past the last cell, all four keys are released.
        if (next == path.size()) dx = dy = 0;
        // Both axes may be pressed at once; e.g. dx = 5 holds RIGHT, while dx = 1 releases both
        // RIGHT and LEFT.
        keys.Set(frame, fw::KEY_RIGHT, dx > kHalfStep);
        keys.Set(frame, fw::KEY_LEFT, dx < -kHalfStep);
        keys.Set(frame, fw::KEY_DOWN, dy > kHalfStep);
        keys.Set(frame, fw::KEY_UP, dy < -kHalfStep);
        // The frame's own steps; with no screen open the drawing does nothing.
        DrawAndUpdate();
    }
    // Reached only if the pack has not ended after 50000 frames.
    route.error = "the route did not reach the end of the pack";
    return route;
}
