// Computer players: each frame a target, three probes ahead and the first of
// Decide's rules that applies, then the snake's collisions and move.
#include "AIPlayer.h"

#include <algorithm>
#include <optional>

#include "Actions.h"
#include "Buffs.h"
#include "ContactIndex.h"
#include "Game.h"
#include "Geometry.h"
#include "Menu.h"
#include "Snake.h"
#include "Startup.h"
#include "framework/Clock.h"
#include "framework/Numbers.h"
#include "framework/Random.h"

namespace {

// A probe result: empty, or [distance, hit x, hit y, code].
using ProbeResult = std::vector<float>;

bool Hits(const ProbeResult& p) { return !p.empty(); }
// Blocked: a wall (-1) or the player's own body (1).
bool Blocked(const ProbeResult& p) { return fw::FloatAbs(p[3]) == 1; }
// Prey: another snake, a corpse or a piece (2).
bool Prey(const ProbeResult& p) { return p[3] == 2; }

// Turns the snake toward (x, y) when it lies more than band degrees off the
// heading; gives the difference.
float SteerToward(TSnake& s, float x, float y, float band) {
    const float d = AngleDifference(s.posX, s.posY, x, y, s.angle);
    if (d > band) {
        s.MOVE_Right();
    } else if (d < -band) {
        s.MOVE_Left();
    }
    return d;
}

// The current action is a bite with more than 500 ms left.
bool BitingWithTimeLeft(TSnake& s) {
    return s.ACTION->Flag() == kFlagBite && fw::ClockBefore(FrameTimeAfter(500), s.ACTION->endTime);
}

// The first rule that applies, in this order, on what the probes ahead (A),
// right (R) and left (L) hit. Every frame takes one: "clear way" covers the
// frames without a hit, the three dodges every other.
void Decide(TSnake& s, const TSnakePtr& target, float aimX, float aimY, const ProbeResult& A, const ProbeResult& R,
            const ProbeResult& L) {
    const bool a = Hits(A), r = Hits(R), l = Hits(L);
    auto canAct = [&] { return s.NewActionPossible() == 1; };

    // Clear way: steer for the aim point; on course, now and then spit at a
    // living target more than 100 pixels off.
    if (!a && !r && !l) {
        const float d = SteerToward(s, aimX, aimY, 5);
        if (d >= -5 && d <= 5 && target && target->isKilled == 0 && Distance(s.posX, s.posY, aimX, aimY) > 100 &&
            s.laenge > 2 && s.laenge < 12 && fw::Rand(0, 10) == 0)
            s.Choke();
        return;
    }
    // Blocked ahead and right: turn left.
    if (a && r && !l && Blocked(A) && Blocked(R)) {
        s.MOVE_Left();
        return;
    }
    // Blocked ahead and left: turn right.
    if (a && l && !r && Blocked(A) && Blocked(L)) {
        s.MOVE_Right();
        return;
    }
    // Prey ahead: bite.
    if (a && Prey(A) && !r && !l && canAct()) {
        s.Attack();
        return;
    }
    // Prey right: bite and turn right.
    if (r && Prey(R) && !a && !l && canAct()) {
        s.Attack();
        s.MOVE_Right();
        return;
    }
    // Prey left: bite and turn left.
    if (l && Prey(L) && !a && !r && canAct()) {
        s.Attack();
        s.MOVE_Left();
        return;
    }
    // Prey ahead, something right: bite and turn left.
    if (a && Prey(A) && r && !l && canAct()) {
        s.Attack();
        s.MOVE_Left();
        return;
    }
    // Prey ahead, something left: bite and turn right.
    if (a && Prey(A) && l && !r && canAct()) {
        s.Attack();
        s.MOVE_Right();
        return;
    }
    // Biting, prey ahead: steer for it.
    if (a && Prey(A) && BitingWithTimeLeft(s)) {
        SteerToward(s, A[1], A[2], 3);
        return;
    }
    // Biting, prey right: steer for it.
    if (r && Prey(R) && BitingWithTimeLeft(s)) {
        SteerToward(s, R[1], R[2], 3);
        return;
    }
    // Biting, prey left: steer for it.
    if (l && Prey(L) && BitingWithTimeLeft(s)) {
        SteerToward(s, L[1], L[2], 3);
        return;
    }
    // The dodges: away from a wall, the own body, or prey it cannot bite now.
    auto dodge = [&](const ProbeResult& p) { return Blocked(p) || (Prey(p) && !canAct()); };
    // Dodge right: turn left.
    if (r) {
        if (dodge(R)) s.MOVE_Left();
        return;
    }
    // Dodge left: turn right.
    if (l) {
        if (dodge(L)) s.MOVE_Right();
        return;
    }
    // Dodge ahead: turn away from the side the hit lies on; a coin decides
    // for a hit dead ahead.
    if (dodge(A)) {
        const float d = AngleDifference(s.posX, s.posY, A[1], A[2], s.angle);
        if (d > 0) {
            s.MOVE_Left();
        } else if (d < 0) {
            s.MOVE_Right();
        } else if (fw::Rand(0, 1) == 0) {
            s.MOVE_Left();
        } else {
            s.MOVE_Right();
        }
    }
}

// Where this frame's probe points can lie: the ahead probe's up to 80 - 6
// pixels along the heading, the side probes' up to 50 - 6 pixels at 45
// degrees to either side (radii up to 4 + 3 * 7), with a pixel of slack for
// the points' own float arithmetic.
ProbeScene::Box ProbeBox(const TSnake& s) {
    ProbeScene::Box box{s.posX, s.posY, s.posX, s.posY};
    auto reach = [&](float degrees, float length) {
        const float x = static_cast<float>(s.posX + fw::CosDegrees(degrees) * length);
        const float y = static_cast<float>(s.posY + fw::SinDegrees(degrees) * length);
        box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x), std::max(box.y1, y)};
    };
    reach(s.angle, 74);
    reach(s.angle + 45, 44);
    reach(s.angle - 45, 44);
    return {box.x0 - 1, box.y0 - 1, box.x1 + 1, box.y1 + 1};
}

}  // namespace

TAISpieler::TAISpieler() : updateTimer(fw::MillisecondClock()) { index = 1; }

int TAISpieler::Update() {
    if (const std::optional<int> ended = StartUpdate(&TMenue::loose)) return *ended;

    // Held for the whole update: the collision test below may end the snake.
    const TSnakePtr s = schlange;
    if (!target || target->isKilled == 1) {
        target = FindTarget(*s, -1);
    } else {
        const float d = DistanceCapped(s->posX, s->posY, target->posX, target->posY, -1);
        if (TSnakePtr nearer = FindTarget(*s, d)) target = nearer;
    }

    float aimX = static_cast<float>(s->posX + fw::CosDegrees(s->angle));
    float aimY = static_cast<float>(s->posY + fw::SinDegrees(s->angle));
    if (target) {
        aimX = target->posX;
        aimY = target->posY;
    }

    std::optional<ProbeScene> scene;
    if (UseContactIndex) scene.emplace(*this, s->posX, s->posY, ProbeBox(*s), 25);
    probeScene_ = scene ? &*scene : nullptr;
    const ProbeResult A = CheckNextFrames(80, 4, 10);
    s->angle += 45;
    const ProbeResult R = CheckNextFrames(50, 4, 10);
    s->angle -= 90;
    const ProbeResult L = CheckNextFrames(50, 4, 10);
    s->angle += 45;
    probeScene_ = nullptr;

    Decide(*s, target, aimX, aimY, A, R, L);

    s->CheckCollision(s->ACTION->Flag());
    if (schlange) schlange->Move();
    return 0;
}

int TAISpieler::Draw() {
    if (schlange) schlange->Draw();
    return 0;
}

std::vector<float> TAISpieler::CheckNextFrames(int dist, float r, int step) {
    int stride = step > 0 ? step - 1 : step;
    if (stride < 0) stride = 0;
    float hitX = 0, hitY = 0;
    const TSnake& s = *schlange;
    // Every point lies along the same heading.
    const double dirX = fw::CosDegrees(s.angle), dirY = fw::SinDegrees(s.angle);
    // The points lie 6, 6 + stride + 1, ... up to dist - 6 ahead, each 3 wider.
    const int points = dist >= 12 ? (dist - 12) / (stride + 1) + 1 : 0;
    if (probeScene_ && points > 0) {
        probeScene_->Aim(static_cast<float>(dirX), static_cast<float>(dirY),
                         static_cast<float>(6 + (points - 1) * (stride + 1)), r + 3.0f * static_cast<float>(points));
    }
    for (int c = 6; c <= dist - 6;) {
        const float px = static_cast<float>(s.posX + dirX * c);
        const float py = static_cast<float>(s.posY + dirY * c);
        c += stride;
        r += 3;
        if (SimpelCollision_Wallcheck(px, py, r, hitX, hitY) == -1)
            return {static_cast<float>(c), (px + hitX) / 2, (py + hitY) / 2, -1};
        const int code = Probe(px, py, r, hitX, hitY);
        if (code > 0) return {static_cast<float>(c), (px + hitX) / 2, (py + hitY) / 2, static_cast<float>(code)};
        c += 1;
    }
    return {};
}

int TAISpieler::Probe(float x, float y, float r, float& hitX, float& hitY) const {
    if (!probeScene_ || !probeScene_->Covers(x, y, r)) {
        if (VerifyProbeScenes) ++ProbePlainWalks;
        return SimpelCollision(x, y, r, hitX, hitY);
    }
    const int code = probeScene_->Test(x, y, r, hitX, hitY);
    if (VerifyProbeScenes) {
        ++ProbeSceneAnswers;
        float plainX = 0, plainY = 0;
        const int plain = SimpelCollision(x, y, r, plainX, plainY);
        if (plain != code || plainX != hitX || plainY != hitY) ++ProbeSceneMismatches;
    }
    return code;
}

TSnakePtr FindTarget(const TSnake& snake, float maxDist) {
    const bool nearest = maxDist == -1;
    float best = nearest ? 1000000.0f : maxDist;
    const float nearCorpse = nearest ? 75.0f : 100.0f;
    TSnakePtr found;
    const float hx = snake.posX, hy = snake.posY;

    const TSnake* foundCorpse = nullptr;
    bool nearCorpseFound = false;
    auto corpse = [&](const TSnake& c, bool rotten) {
        if (!rotten || c.time <= 30) return true;
        if (DistanceCapped(c.posX, c.posY, hx, hy, -1) < nearCorpse) {
            foundCorpse = &c;
            nearCorpseFound = true;
            return false;
        }
        const float d = DistanceCapped(c.posX, c.posY, hx, hy, best);
        if (d < best) {
            best = d;
            foundCorpse = &c;
        }
        return true;
    };
    // The index knows each corpse's class, so the walk casts nothing.
    if (UseContactIndex) {
        const auto corpses = IndexedCorpses();
        for (const CorpseEntry& e : *corpses)
            if (!corpse(*e.corpse, e.rotten)) break;
    } else {
        CorpseList->Walk(
            [&](const TSnakePtr& c) { return corpse(*c, dynamic_cast<const TSnakeRotten*>(c.get()) != nullptr); });
    }
    if (foundCorpse) found = std::const_pointer_cast<TSnake>(foundCorpse->shared_from_this());
    if (nearCorpseFound) return found;

    // Every player but the first one listed with the number of the snake's
    // owner, which in a game is the owner itself.
    bool ownSkipped = false;
    PlayerList->Walk([&](const TSpielerPtr& pl) {
        if (!ownSkipped && pl->index == snake.owner.index) {
            ownSkipped = true;
            return;
        }
        const TSnake* o = pl->schlange.get();
        if (!o) return;
        const float d = DistanceCapped(o->posX, o->posY, hx, hy, best);
        if (d < best) {
            best = d;
            found = pl->schlange;
        }
    });
    return found;
}

float DistanceCapped(float x1, float y1, float x2, float y2, float cap) {
    if (cap == -1) return Distance(x1, y1, x2, y2);
    if (ManhattanDistance(x1, y1, x2, y2) >= cap * 4) return 100000;
    const float d = Distance(x1, y1, x2, y2);
    return d > cap ? 100000 : d;
}

std::shared_ptr<TAIDummyPoint> TAIDummyPoint::Create(float x, float y) {
    auto p = std::make_shared<TAIDummyPoint>();
    p->posx = x;
    p->posy = y;
    return p;
}
