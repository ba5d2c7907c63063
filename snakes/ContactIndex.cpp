#include "ContactIndex.h"

#include <algorithm>
#include <cmath>

#include "Game.h"
#include "Players.h"
#include "Snake.h"
#include "Wall.h"

bool UseContactIndex = true;
bool VerifyProbeScenes = false;
int64_t ProbeSceneMismatches = 0;

namespace {

CorpseEntry Describe(const TSnakePtr& corpse) {
    CorpseEntry e;
    e.corpse = corpse.get();
    e.self = corpse;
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

ProbeScene::ProbeScene(const TSpieler& prober, float x, float y, float reach, float maxRadius)
    : x_(x), y_(y), reach_(reach), maxRadius_(maxRadius) {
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
    for (const CorpseEntry& e : *corpses) {
        const TSnake& c = *e.corpse;
        if (c.isRottenPart == 0) Gather(c.posX, c.posY, 0, Kind::CorpseHead);
        if (!e.PartsMayTouch(x_, y_, reach_ + maxRadius_ + kSlack)) continue;
        c.parts->Walk([&](const TSnakePartPtr& p) { Gather(p->posX, p->posY, p->sSize, Kind::CorpsePart); });
    }
}

// Keeps a circle that some covered probe may touch: a probe centre lies
// within reach of the scene's centre, and touching needs the centres within
// the radius sum less 2.
void ProbeScene::Gather(float cx, float cy, float size, Kind kind) {
    float radiusSum = 0;
    switch (kind) {
        case Kind::OtherHead:
        case Kind::CorpseHead:
            radiusSum = 8 + maxRadius_;
            break;
        case Kind::OwnPart:
        case Kind::OtherPart:
            radiusSum = 8 + size;
            break;
        case Kind::CorpsePart:
            radiusSum = maxRadius_ + size;
            break;
    }
    const float within = reach_ + radiusSum - 2 + kSlack;
    if (std::fabs(cx - x_) > within || std::fabs(cy - y_) > within) return;
    circles_.push_back({cx, cy, size, kind});
}

bool ProbeScene::Covers(float x, float y, float r) const {
    return r <= maxRadius_ && Distance(x, y, x_, y_) <= reach_;
}

int ProbeScene::Test(float x, float y, float r, float& hitX, float& hitY) const {
    hitX = 0;
    hitY = 0;
    for (const Circle& c : circles_) {
        float radiusSum = 0;
        int code = 2;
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
        if (InContact(x, y, c.x, c.y, radiusSum)) {
            hitX = c.x;
            hitY = c.y;
            return code;
        }
    }
    return 0;
}
