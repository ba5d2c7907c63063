// Players: making humans and computer players with their snakes, lives,
// death and respawn, the human's keys, and the probes of the computer players.
#include "Players.h"

#include <string>

#include "AIPlayer.h"
#include "Actions.h"
#include "Buffs.h"
#include "Controls.h"
#include "Game.h"
#include "Geometry.h"
#include "Menu.h"
#include "Particles.h"
#include "Snake.h"
#include "Startup.h"
#include "TextAndSound.h"
#include "Wall.h"
#include "framework/Arrays.h"
#include "framework/Input.h"
#include "framework/Numbers.h"
#include "framework/Random.h"

TSpieler::TSpieler()
    : color{static_cast<float>(fw::Rnd(0.3, 1.0)), static_cast<float>(fw::Rnd(0.3, 1.0)),
            static_cast<float>(fw::Rnd(0.3, 1.0))},
      aussehen(fw::Rand(0, 7)) {}

namespace {

// A start point of a new player's snake: y is drawn first, then x.
struct StartPoint {
    float x, y;
};
StartPoint RandomStartPoint() {
    StartPoint p{};
    p.y = static_cast<float>(fw::Rand(64, FieldSize - 64));
    p.x = static_cast<float>(fw::Rand(64, FieldSize - 64));
    return p;
}

}  // namespace

TMenschlicherSpielerPtr TSpieler::AddHuman(int, const Color& colour, const ControlKeys& keys) {
    auto human = std::make_shared<TMenschlicherSpieler>();
    human->index = ++PlayerCounter;
    if (!colour.empty()) human->color = colour;
    const StartPoint at = RandomStartPoint();
    // The argument colour, not the player's: an empty one makes a white snake.
    human->schlange = TSnakeLiving::Create(5, at.x, at.y, human, -1000, human->aussehen, colour);
    for (std::size_t k = 0; k < kControls.size(); ++k) (*human).*kControls[k].code = keys[k];
    human->lives = static_cast<float>(StartPunktzahl);
    return human;
}

TAISpielerPtr TSpieler::AddAI(int, const Color& colour) {
    auto ai = std::make_shared<TAISpieler>();
    ai->index = ++PlayerCounter;
    if (!colour.empty()) ai->color = colour;
    const StartPoint at = RandomStartPoint();
    ai->schlange = TSnakeLiving::Create(5, at.x, at.y, ai, -1000, ai->aussehen, ai->color);
    ai->schlange->color = ai->color;
    ai->lives = static_cast<float>(StartPunktzahl);
    return ai;
}

int TSpieler::KillSnake() {
    // Leaving PlayerList may drop the last reference to this player.
    const TSpielerPtr self = weak_from_this().lock();
    const TSnakePtr snake = schlange;
    lives -= 1;
    const fw::TChannelPtr ouch = PlaySoundFx(1);
    // Drawn even without a sound, so the game draws the same numbers either way.
    const float rate = static_cast<float>(fw::Rnd(0.7, 1.3));
    if (ouch) ouch->SetRate(rate);
    if (lives == 0.0f) PlayerList->Remove(self);
    for (const TSnakePartPtr& p : *snake->parts) p->sSizeBoni = 0;
    snake->buff = Tbuff_nothing::Create(0, 0);
    snake->isKilled = 1;
    CorpseList->AddLast(TSnakeRotten::Create(*snake));
    respawnTime = FrameTimeAfter(3000);
    deathMarkerX = snake->posX;
    deathMarkerY = snake->posY;
    respawnMarkerX = static_cast<float>(fw::Rnd(64, FieldSize - 64));
    respawnMarkerY = static_cast<float>(fw::Rnd(64, FieldSize - 64));
    spawn_angle =
        AngleDifference(deathMarkerX, deathMarkerY, respawnMarkerX, respawnMarkerY, snake->angle) + snake->angle;
    spawn_partikel_speed = Distance(deathMarkerX, deathMarkerY, respawnMarkerX, respawnMarkerY) / 3000;
    respawn_partikel_cnter = 0;
    schlange = nullptr;
    return 0;
}

// While waiting, a trail point runs from the death point to the respawn point
// in the three seconds, with a particle on every third call.
int TSpieler::RespawnSnake() {
    if (fw::ClockBefore(respawnTime, FrameTime)) {
        schlange = TSnakeLiving::Create(5, respawnMarkerX, respawnMarkerY, shared_from_this(), -1000, aussehen, color);
        return 0;
    }
    if (respawn_partikel_cnter == 0) {
        // -3000 at the death, 0 at the respawn time.
        const int32_t sinceDue = static_cast<int32_t>(static_cast<uint32_t>(FrameTime) - static_cast<uint32_t>(respawnTime));
        const float x =
            static_cast<float>(respawnMarkerX + fw::CosDegrees(spawn_angle) * spawn_partikel_speed * sinceDue);
        const float y =
            static_cast<float>(respawnMarkerY + fw::SinDegrees(spawn_angle) * spawn_partikel_speed * sinceDue);
        TPartikel_Spawn_location::Create(x, y, 4, -1000, fw::ArraySlice(color, 0, 4));
    }
    respawn_partikel_cnter = (respawn_partikel_cnter + 1) % 3;
    return 0;
}

namespace {

// The probes' circle test, with the probe radius and the target radius apart
// where the rules differ.
bool ProbeHits(float x, float y, float cx, float cy, float radiusSum) { return InContact(cx, cy, x, y, radiusSum); }

}  // namespace

int TSpieler::SimpelCollision(float x, float y, float r, float& hitX, float& hitY) const {
    hitX = 0;
    hitY = 0;
    int code = 0;
    // The first hit ends the walks; they hold no reference per step.
    auto hit = [&](float cx, float cy, int c) {
        hitX = cx;
        hitY = cy;
        code = c;
        return false;
    };
    PlayerList->Walk([&](const TSpielerPtr& pl) {
        const TSnake* s = pl->schlange.get();
        if (!s) return true;
        const bool own = pl->index == index;
        if (!own && ProbeHits(x, y, s->posX, s->posY, 8 + r)) return hit(s->posX, s->posY, 2);
        // Body parts are tested with the constant 8 in place of the probe radius.
        s->parts->Walk([&](const TSnakePartPtr& p) {
            return !ProbeHits(x, y, p->posX, p->posY, 8 + p->sSize) || hit(p->posX, p->posY, own ? 1 : 2);
        });
        return code == 0;
    });
    if (code != 0) return code;
    CorpseList->Walk([&](const TSnakePtr& c) {
        if (c->isRottenPart == 0 && ProbeHits(x, y, c->posX, c->posY, 8 + r)) return hit(c->posX, c->posY, 2);
        c->parts->Walk([&](const TSnakePartPtr& p) {
            return !ProbeHits(x, y, p->posX, p->posY, r + p->sSize) || hit(p->posX, p->posY, 2);
        });
        return code == 0;
    });
    return code;
}

int TSpieler::SimpelCollision_Wallcheck(float x, float y, float r, float& hitX, float& hitY) const {
    hitX = 0;
    hitY = 0;
    for (const TWandPtr& wall : *WallList)
        if (wall->CheckCollision(x, y, r)) {
            hitX = wall->startX;
            hitY = wall->startY;
            return -1;
        }
    return 0;
}

std::optional<int> TSpieler::StartUpdate(int (TMenue::*endScreen)(int)) {
    if (!(lives >= 1)) return -1;
    if (!schlange) {
        RespawnSnake();
        return 0;
    }
    if (lives > static_cast<float>(SiegPunktzahl) && MainMenu) ((*MainMenu).*endScreen)(index);
    if (schlange->buff->Update() == -1) schlange->buff = Tbuff_nothing::Create(0, 0);
    return std::nullopt;
}

// Collisions are tested on the previous frame's positions, then the keys
// start actions and turn, then the snake moves.
int TMenschlicherSpieler::Update() {
    if (const std::optional<int> ended = StartUpdate(&TMenue::Win)) return *ended;
    const TSnakePtr snake = schlange;
    if (snake->CheckCollision(snake->ACTION->Flag()) == -1) return 0;
    if (schlange) {
        // Once a turn key is found held, the later turn keys are not asked.
        bool turned = false;
        for (const Control* control : kUpdateOrder) {
            if (control->turn && turned) continue;
            if (!fw::KeyDown(this->*control->code)) continue;
            turned = turned || control->turn;
            (schlange.get()->*control->act)();
        }
        schlange->Move();
    }
    return 0;
}

int TMenschlicherSpieler::Draw() {
    if (schlange) schlange->Draw();
    return 0;
}
