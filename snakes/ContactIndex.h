// Shortcuts for the contact tests of a crowded game, giving exactly the
// results of the plain walks: the same first hit in the same walk order, the
// same point and code.
//
// Corpses: each listed corpse with a box around its body parts, so that a
// test far from a corpse passes over its parts. A box made once holds because
// a listed corpse's parts never move and never grow: a dead snake is never
// moved again, a tail piece gets its parts before it is listed, and later a
// corpse only loses parts (eaten or shot off). Its head lies where it was
// listed until eating or a shot moves it to (-1000, -1000), off the field.
//
// Probes: the heads and parts a computer player's probes can reach in this
// frame, gathered once before its three probes (nothing moves meanwhile).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "WorldTypes.h"

struct CorpseEntry {
    // Listed while CorpseList is unchanged; the walks over the entries change
    // no list. The weak reference tells a corpse from a later one made at
    // the same address.
    TSnake* corpse = nullptr;
    std::weak_ptr<TSnake> self;
    bool rotten = false;    // a TSnakeRotten (the walks that filter by class)
    bool hasParts = false;  // it had parts when listed
    float minX = 0, minY = 0, maxX = 0, maxY = 0;  // the part centres
    float maxSize = 0;      // the largest part radius
    float headX = 0, headY = 0;  // the head where it was listed

    // False when the head, where it was listed or off the field, lies
    // farther than reach from the box [x0, x1] x [y0, y1] along an axis.
    bool HeadMayBeNear(float x0, float y0, float x1, float y1, float reach) const {
        auto near = [&](float hx, float hy) {
            return hx >= x0 - reach && hx <= x1 + reach && hy >= y0 - reach && hy <= y1 + reach;
        };
        return near(headX, headY) || near(-1000, -1000);
    }
    bool HeadMayBeNear(float x, float y, float reach) const { return HeadMayBeNear(x, y, x, y, reach); }

    // False when no part can touch a circle of radius r centred in the box
    // [x0, x1] x [y0, y1]: every part centre lies farther than r + maxSize
    // from it along an axis, beyond every contact distance.
    bool PartsMayTouch(float x0, float y0, float x1, float y1, float r) const {
        if (!hasParts) return false;
        const float reach = r + maxSize;
        return x1 >= minX - reach && x0 <= maxX + reach && y1 >= minY - reach && y0 <= maxY + reach;
    }
    bool PartsMayTouch(float x, float y, float r) const { return PartsMayTouch(x, y, x, y, r); }
};
using CorpseEntries = std::vector<CorpseEntry>;

// The entries in CorpseList's order, made anew when the list has changed
// since the last call. They hold no corpse: a finished game is freed whole.
std::shared_ptr<const CorpseEntries> IndexedCorpses();

// What TSpieler::SimpelCollision finds, for probe circles of radius up to
// maxRadius centred in the box [x0, x1] x [y0, y1]. The probes' rays start at
// (x, y).
class ProbeScene {
public:
    struct Box {
        float x0, y0, x1, y1;
    };
    ProbeScene(const TSpieler& prober, float x, float y, const Box& centres, float maxRadius);
    // Narrows the scene to one probe's ray: centres from the scene's centre
    // up to length along the unit direction (dirX, dirY), radii up to maxRadius.
    void Aim(float dirX, float dirY, float length, float maxRadius);
    // Whether a probe circle lies within what was gathered and aimed at.
    bool Covers(float x, float y, float r) const;
    // SimpelCollision's result for a covered probe circle.
    int Test(float x, float y, float r, float& hitX, float& hitY) const;

private:
    enum class Kind : uint8_t { OtherHead, OwnPart, OtherPart, CorpseHead, CorpsePart };
    struct Circle {
        float x, y, size;
        Kind kind;
    };
    void Gather(float cx, float cy, float size, Kind kind);
    // The largest centre distance at which a probe of radius r touches c.
    static float ContactDistance(const Circle& c, float r);

    std::vector<Circle> circles_;
    float x_, y_;
    Box box_;
    float maxRadius_;
    // The aimed ray and the circles near it, in walk order.
    bool aimed_ = false;
    float dirX_ = 0, dirY_ = 0, length_ = 0, rayRadius_ = 0;
    std::vector<const Circle*> near_;
};

// On by default. Off, every contact test walks the world as the plain rules
// do; the tests play whole games both ways and compare them.
extern bool UseContactIndex;
// When set, every probe answered by a ProbeScene is also asked of the plain
// walk: ProbeSceneAnswers counts those probes, ProbeSceneMismatches the
// answers that differ, and ProbePlainWalks the probes no scene answered.
extern bool VerifyProbeScenes;
extern int64_t ProbeSceneAnswers;
extern int64_t ProbeSceneMismatches;
extern int64_t ProbePlainWalks;
