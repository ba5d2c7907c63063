// The collision rules of a living snake, once per frame before it moves:
// walls, its own body, corpses, then the other players' snakes. The first
// deadly contact ends the call.
#include "Actions.h"
#include "Buffs.h"
#include "ContactIndex.h"
#include "Game.h"
#include "Geometry.h"
#include "Particles.h"
#include "Players.h"
#include "Snake.h"
#include "Wall.h"
#include "framework/Arrays.h"
#include "framework/Numbers.h"

namespace {

constexpr float kHeadRadius = 8;

// The contact test: the Manhattan distance rejects far pairs without a square
// root; a contact needs an overlap of 2 pixels. `limit` is the largest
// distance that touches, R - 2 for the radius sum R.
bool Touches(float x1, float y1, float x2, float y2, float radiusSum, float limit) {
    if (ManhattanDistance(x1, y1, x2, y2) >= radiusSum * 4) return false;
    return Distance(x1, y1, x2, y2) <= limit;
}

bool Touches(float x1, float y1, float x2, float y2, float radiusSum) {
    return InContact(x1, y1, x2, y2, radiusSum);
}

void RipText(float x, float y) { TPartikel_Text::Create2("R.I.P", x, y, 12, -1000, {}); }

bool Immune(const TSnake& s) { return s.buff->Flag() == 10; }

// Turns a biting snake 15 degrees away from the other when it lies within
// 35 degrees of the heading, then steps 2 pixels along the new heading.
void Bounce(TSnake& s, float toOther) {
    if (!(-35 < toOther && toOther < 35)) return;
    s.angle += static_cast<float>(15 * fw::FloatSgn(-toOther));
    s.posX += static_cast<float>(2 * fw::CosDegrees(s.angle));
    s.posY += static_cast<float>(2 * fw::SinDegrees(s.angle));
}

}  // namespace

int TSnake::CheckCollision(int flag) {
    // A death drops the player's reference to this snake.
    const TSnakePtr keepAlive = weak_from_this().lock();
    const TSpielerPtr me = owner.lock();
    auto gain = [&](float lives) {
        if (me) me->lives += lives;
    };
    auto die = [&]() {
        RipText(posX, posY);
        if (me) me->KillSnake();
        return -1;
    };

    // The walks hold no reference per step; a deadly contact ends them, and
    // the death follows at once.
    bool dead = false;
    auto deadly = [&] {
        dead = true;
        return false;
    };

    // 1. Walls: the head as a 16 by 16 square.
    WallList->Walk([&](const TWandPtr& wall) { return !wall->CheckCollision(posX, posY, kHeadRadius) || deadly(); });
    if (dead) return die();

    // 2. The own body, only while idle. The neck trailing at its follow
    // distance sSize + 8 lies beyond the limit sSize + 6.
    if (flag == kFlagIdle || flag == kTightNeckTest) {
        bool neck = true;
        parts->Walk([&](const TSnakePartPtr& p) {
            const float radiusSum = kHeadRadius + p->sSize;
            const float limit = flag == kTightNeckTest && neck ? p->sSize - 2 : radiusSum - 2;
            neck = false;
            return !Touches(posX, posY, p->posX, p->posY, radiusSum, limit) || deadly();
        });
        if (dead) return die();
    }

    // 3. Corpses: deadly unless biting, and then eaten. A listed corpse's
    // parts lie still, so the index passes over those far from the head.
    auto meetCorpse = [&](TSnake& c, bool headNear, bool partsNear) {
        const bool othersCorpse = c.owner && c.owner.index != owner.index;
        if (headNear && c.isRottenPart == 0 && Touches(posX, posY, c.posX, c.posY, 2 * kHeadRadius)) {
            if (flag != kFlagBite) return deadly();
            AddPart(TSnakePart::Create(0, 0, 0, c.aussehen, color), color);
            c.posX = -1000;
            c.posY = -1000;
            c.isRottenPart = 1;
            if (othersCorpse) gain(2);
        }
        if (!partsNear) return true;
        const PartListPtr corpseParts = c.parts;
        corpseParts->Walk([&](const TSnakePartPtr& p) {
            if (!Touches(posX, posY, p->posX, p->posY, kHeadRadius + p->sSize)) return true;
            if (flag != kFlagBite) return deadly();
            corpseParts->Remove(p);
            AddPart(p, color);
            if (othersCorpse) gain(0.5f);
            return true;
        });
        return !dead;
    };
    if (UseContactIndex) {
        const auto corpses = IndexedCorpses();
        for (const CorpseEntry& e : *corpses) {
            const bool headNear = e.HeadMayBeNear(posX, posY, 2 * kHeadRadius);
            const bool partsNear = e.PartsMayTouch(posX, posY, kHeadRadius);
            if ((headNear || partsNear) && !meetCorpse(*e.corpse, headNear, partsNear)) break;
        }
    } else {
        CorpseList->Walk([&](const TSnakePtr& c) { return meetCorpse(*c, true, true); });
    }
    if (dead) return die();

    // 4. The other players' snakes. A snake skips itself by its head position.
    PlayerList->Walk([&](const TSpielerPtr& pl) {
        // Taken by reference only where this snake bites the other's head,
        // whose death drops its player's reference.
        TSnake* const o = pl->schlange.get();
        TSnakePtr bitten;
        if (!o) return true;
        if (o->posX == posX && o->posY == posY) return true;
        const bool othersSnake = pl->index != owner.index;

        if (Touches(posX, posY, o->posX, o->posY, 2 * kHeadRadius)) {
            if (flag != kFlagBite || Immune(*o)) return deadly();
            if (o->ACTION->Flag() == kFlagBite) {
                // Both bite: both angles are taken before either snake moves.
                const float fromOther = AngleDifference(o->posX, o->posY, posX, posY, o->angle);
                const float fromThis = AngleDifference(posX, posY, o->posX, o->posY, angle);
                Bounce(*this, fromThis);
                Bounce(*o, fromOther);
            } else {
                AddPart(TSnakePart::Create(0, 0, 8, o->aussehen, color), color);
                RipText(o->posX, o->posY);
                o->posX = -1000;
                o->posY = -1000;
                bitten = pl->schlange;
                pl->KillSnake();
                if (othersSnake) gain(4);
                TeileAnpassen();
            }
        }

        // The body: a bite into the neck or the part behind it kills; further
        // back it cuts, and everything behind the cut becomes a tail piece.
        bool cut = false;
        int k = 0;
        TSnakePtr tail;
        // A death in the walk leaves the body with the corpse.
        PartList& body = *o->parts;
        body.Walk([&](const TSnakePartPtr& p) {
            ++k;
            if (!pl->schlange) return true;
            if (Touches(posX, posY, p->posX, p->posY, kHeadRadius + p->sSize)) {
                if (flag != kFlagBite || Immune(*o)) return deadly();
                if (k < 3) {
                    pl->KillSnake();
                } else {
                    body.Remove(p);
                    AddPart(p, color);
                    if (othersSnake) gain(0.5f);
                    cut = true;
                }
            } else if (cut) {
                body.Remove(p);
                if (!tail) tail = std::make_shared<TSnakeRotten>();
                tail->parts->AddLast(p);
            }
            return true;
        });
        if (dead) return false;
        if (cut) {
            if (!tail) tail = std::make_shared<TSnakeRotten>();
            tail->posX = -1000;
            tail->posY = -1000;
            tail->isRottenPart = 1;
            tail->isKilled = 1;
            tail->color = fw::ArraySlice(o->color, 0, 4);
            CorpseList->AddLast(tail);
        }
        return true;
    });
    if (dead) return die();
    return 0;
}
