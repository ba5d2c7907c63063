/*
 * Builds cached bounding boxes for the corpses and, for one computer player's probes, gathers the
 * heads and parts they can reach, so that contact tests need not walk the whole world.
 * IndexedCorpses keeps its entries across calls and rebuilds them only when CorpseList has been
 * replaced or its version has moved. A ProbeScene is built first and may then be aimed at one ray.
 * Covers tells whether a probe circle falls inside what was gathered, and Test answers only for
 * such a circle. Test scans the gathered circles in the walk order of the world lists, so its
 * first hit is the same one the plain walk finds.
 */
#include "ContactIndex.h"

#include <algorithm>
#include <cmath>

#include "Game.h"
#include "Geometry.h"
#include "Players.h"
#include "Snake.h"

bool UseContactIndex = true;
bool VerifyProbeScenes = false;
int64_t ProbeSceneAnswers = 0;
int64_t ProbeSceneMismatches = 0;
int64_t ProbePlainWalks = 0;

namespace {

// The box spans the part centres only, and the first part seeds it. A corpse with no parts keeps
// hasParts false, so PartsMayTouch rejects it.
CorpseEntry Describe(const TSnakePtr& corpse) {
    CorpseEntry e;
    e.corpse = corpse.get();
    e.self = corpse;
    e.headX = corpse->posX;
    e.headY = corpse->posY;
    e.rotten = dynamic_cast<const TSnakeRotten*>(corpse.get()) != nullptr;
    corpse->parts->Walk([&](const TSnakePartPtr& p) {
        if (!e.hasParts) {
            e.minX = e.maxX = p->posX;
            e.minY = e.maxY = p->posY;
            e.maxSize = p->sSize;
            e.hasParts = true;
            return;
        }
        e.minX = std::min(e.minX, p->posX);
        e.maxX = std::max(e.maxX, p->posX);
        e.minY = std::min(e.minY, p->posY);
        e.maxY = std::max(e.maxY, p->posY);
        e.maxSize = std::max(e.maxSize, p->sSize);
    });
    return e;
}

// Float slack on the probe points' distance from the head.
constexpr float kSlack = 1;

}  // namespace

std::shared_ptr<const CorpseEntries> IndexedCorpses() {
    static std::shared_ptr<CorpseEntries> entries;
    // Weak, so that a new list made where an old one lay is not taken for it.
    static std::weak_ptr<const fw::TList<TSnakePtr>> list;
    static uint64_t version = 0;
    // The cache is reused only when the same list object is still alive and its version has not
    // moved.
    const bool sameList = entries && list.lock() == CorpseList;
    if (sameList && version == CorpseList->Version()) return entries;

    // Corpses already described keep their entries: their boxes still hold.
    auto fresh = std::make_shared<CorpseEntries>();
    fresh->reserve(CorpseList->Count());
    std::size_t old = 0;
    CorpseList->Walk([&](const TSnakePtr& c) {
        if (sameList) {
            while (old < entries->size() && (*entries)[old].self.lock() != c) ++old;
            if (old < entries->size()) {
                fresh->push_back((*entries)[old++]);
                return;
            }
        }
        fresh->push_back(Describe(c));
    });
    entries = fresh;
    list = CorpseList;
    version = CorpseList->Version();
    return entries;
}

ProbeScene::ProbeScene(const TSpieler& prober, float x, float y, const Box& centres, float maxRadius)
    : x_(x), y_(y), box_(centres), maxRadius_(maxRadius) {
    // SimpelCollision's walk order: the players' heads and bodies, then the
    // corpses' heads and parts.
    PlayerList->Walk([&](const TSpielerPtr& pl) {
        const TSnake* s = pl->schlange.get();
        if (!s) return;
        const bool own = pl->index == prober.index;
        if (!own) Gather(s->posX, s->posY, 0, Kind::OtherHead);
        s->parts->Walk([&](const TSnakePartPtr& p) {
            Gather(p->posX, p->posY, p->sSize, own ? Kind::OwnPart : Kind::OtherPart);
        });
    });
    const auto corpses = IndexedCorpses();
    const Box& b = box_;
    // This is ContactDistance for a head at the largest probe radius, plus the float slack.
    const float headReach = 8 + maxRadius_ - 2 + kSlack;
    for (const CorpseEntry& e : *corpses) {
        const TSnake& c = *e.corpse;
        // The head is gathered only when isRottenPart is 0, while the parts are gathered either
        // way.
        if (e.HeadMayBeNear(b.x0, b.y0, b.x1, b.y1, headReach) && c.isRottenPart == 0)
            Gather(c.posX, c.posY, 0, Kind::CorpseHead);
        if (!e.PartsMayTouch(b.x0, b.y0, b.x1, b.y1, maxRadius_ + kSlack)) continue;
        c.parts->Walk([&](const TSnakePartPtr& p) { Gather(p->posX, p->posY, p->sSize, Kind::CorpsePart); });
    }
}

// Each distance is the radius sum that Test uses, minus 2. For example, an own part of size 5
// gives 8 + 5 - 2 = 11.
float ProbeScene::ContactDistance(const Circle& c, float r) {
    switch (c.kind) {
        case Kind::OtherHead:
        case Kind::CorpseHead:
            return 8 + r - 2;
        case Kind::OwnPart:
        case Kind::OtherPart:
            return 8 + c.size - 2;
        case Kind::CorpsePart:
            return r + c.size - 2;
    }
    return 0;
}

// Keeps a circle that some covered probe may touch: a probe centre lies in
// the box.
void ProbeScene::Gather(float cx, float cy, float size, Kind kind) {
    const Circle c{cx, cy, size, kind};
    const float within = ContactDistance(c, maxRadius_) + kSlack;
    // Circles beyond contact distance of every point in the box along an axis are dropped.
    if (cx < box_.x0 - within || cx > box_.x1 + within || cy < box_.y0 - within || cy > box_.y1 + within) return;
    circles_.push_back(c);
}

void ProbeScene::Aim(float dirX, float dirY, float length, float maxRadius) {
    aimed_ = true;
    dirX_ = dirX;
    dirY_ = dirY;
    length_ = length;
    rayRadius_ = maxRadius;
    near_.clear();
    for (const Circle& c : circles_) {
        // The nearest point of the ray's segment to the circle's centre.
        const float along = std::clamp((c.x - x_) * dirX + (c.y - y_) * dirY, 0.0f, length);
        const float dx = c.x - (x_ + dirX * along), dy = c.y - (y_ + dirY * along);
        const float within = ContactDistance(c, maxRadius) + kSlack;
        // A negative distance touches nothing, so the circle is skipped instead of having its
        // square compared.
        if (within >= 0 && dx * dx + dy * dy <= within * within) near_.push_back(&c);
    }
}

// A covered centre lies within half a pixel of the aimed segment (float
// slack of the probe's own arithmetic), which the kept circles allow for.
bool ProbeScene::Covers(float x, float y, float r) const {
    // The checks against the box and maxRadius hold whether or not the scene is aimed.
    if (r > maxRadius_ || x < box_.x0 || x > box_.x1 || y < box_.y0 || y > box_.y1) return false;
    if (!aimed_) return true;
    if (r > rayRadius_) return false;
    const float along = std::clamp((x - x_) * dirX_ + (y - y_) * dirY_, 0.0f, length_);
    return Distance(x, y, x_ + dirX_ * along, y_ + dirY_ * along) <= kSlack / 2;
}

// The result is 1 for the prober's own part, 2 for any other hit and 0 for none. Without a hit,
// the point stays (0, 0).
int ProbeScene::Test(float x, float y, float r, float& hitX, float& hitY) const {
    hitX = 0;
    hitY = 0;
    auto test = [&](const Circle& c) {
        int code = 2;
        float radiusSum = 0;
        switch (c.kind) {
            case Kind::OtherHead:
            case Kind::CorpseHead:
                radiusSum = 8 + r;
                break;
            case Kind::OwnPart:
                radiusSum = 8 + c.size;
                code = 1;
                break;
            case Kind::OtherPart:
                radiusSum = 8 + c.size;
                break;
            case Kind::CorpsePart:
                radiusSum = r + c.size;
                break;
        }
        if (!InContact(x, y, c.x, c.y, radiusSum)) return 0;
        hitX = c.x;
        hitY = c.y;
        return code;
    };
    // Once aimed, only the circles near the ray are tried. They keep walk order because Aim fills
    // near_ in the order of circles_.
    if (aimed_) {
        for (const Circle* c : near_)
            if (const int code = test(*c)) return code;
        return 0;
    }
    for (const Circle& c : circles_)
        if (const int code = test(c)) return code;
    return 0;
}
