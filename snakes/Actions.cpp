// The six snake actions. An action that ends itself replaces the snake's
// ACTION, which drops the running action; TSnake::Move keeps it alive until
// its Move returns. The choke relies on that: after the spit has replaced
// it, its Move still sets its own timers.
#include "Actions.h"

#include "Buffs.h"
#include "Game.h"
#include "Geometry.h"
#include "Particles.h"
#include "Projectiles.h"
#include "Snake.h"
#include "framework/Input.h"
#include "framework/Numbers.h"
#include "framework/Random.h"

namespace {

// One pixel (or `step` pixels) along the heading.
void Crawl(TSnake& s, float step = 1) {
    s.posX += static_cast<float>(fw::CosDegrees(s.angle) * step);
    s.posY += static_cast<float>(fw::SinDegrees(s.angle) * step);
}

// Ends a timed action with the cooldown and crawls this frame with the new idle action.
int EndAndCrawl(TSnake& s, int cooldown) {
    TSnakeActionPtr idle = TSnakeAction::CreateIdle(s, cooldown);
    return idle->Move();
}

// Less than 60 ms left.
bool NearlyOver(int32_t endTime) { return fw::ClockBefore(endTime, FrameTimeAfter(60)); }

}  // namespace

TSnakeActionPtr TSnakeAction::CreateIdle(TSnake& snake, int ms) {
    auto idle = std::make_shared<TSnakeIdle>();
    idle->endTime = FrameTimeAfter(ms);
    Bind(snake, idle);
    return idle;
}

void TSnakeAction::Bind(TSnake& snake, const TSnakeActionPtr& action) {
    action->snake = &snake;
    snake.ACTION = action;
}

int TSnakeIdle::Move() {
    // The snake's default idle action is bound to no snake and never moved.
    if (!snake) return 1;
    Crawl(*snake);
    snake->TeileAnpassen();
    return 1;
}

// --- Spawn ----------------------------------------------------------------------

TSnakeActionPtr TSnakeSpawn::Create(TSnake& snake) {
    auto spawn = std::make_shared<TSnakeSpawn>();
    spawn->endTime = FrameTimeAfter(10000);
    spawn->initAngle = snake.angle;
    Bind(snake, spawn);
    snake.buff = TBuff_Godmode::Create(1.0f, 3000);
    return spawn;
}

int TSnakeSpawn::Update() {
    if (cnter == 0) TPartikel_Spawn::Create(snake->posX, snake->posY, fw::Rand(2, 5), -1000, {});
    cnter = (cnter + 1) % 30;
    return 0;
}

// Stands still until the player turns or the ten seconds are over.
int TSnakeSpawn::Move() {
    if (snake->angle != initAngle || fw::ClockBefore(endTime, FrameTime)) CreateIdle(*snake, 0);
    return 0;
}

// --- Bite -----------------------------------------------------------------------

int TSnakeBiteAttack::Move() {
    TSnake& s = *snake;
    if (NearlyOver(endTime)) return EndAndCrawl(s, 2000);
    if (fw::ClockBefore(FrameTimeAfter(2000), endTime)) endTime = FrameTimeAfter(2000);
    Crawl(s, 2);
    s.TeileAnpassen();
    return 1;
}

// --- Choke and spit ---------------------------------------------------------------

TSnakeActionPtr TSnakeChoking::Create(TSnake& snake) {
    auto choke = std::make_shared<TSnakeChoking>();
    Bind(snake, choke);
    choke->tmpPart = snake.parts->RemoveLast();
    const int n = static_cast<int>(snake.parts->Count());
    choke->duration = (n + 1) * 75;
    choke->endTime = FrameTimeAfter((n + 1) * 75);
    choke->chokePos = n - 1;
    // Already passed, so the first bulge step comes in the first frame, also
    // when the clock has wrapped to negative values (a plain 0 would then lie
    // ahead of FrameTime).
    choke->nextChokeMove = ClockAfter(FrameTime, -1);
    return choke;
}

namespace {

TSnakePartPtr PartAt(const PartList& parts, int index) {
    int i = 0;
    for (const TSnakePartPtr& p : parts)
        if (i++ == index) return p;
    return nullptr;
}

}  // namespace

int TSnakeChoking::Move() {
    TSnake& s = *snake;
    if (NearlyOver(endTime)) return EndAndCrawl(s, 2000);
    endTime = ClockAfter(endTime, 50);
    Crawl(s);
    if (fw::ClockBefore(nextChokeMove, FrameTime)) {
        const float bulge = tmpPart->sSize;
        const int count = static_cast<int>(s.parts->Count());
        if (chokePos == -1) {
            TGeschoss::Create(s.posX, s.posY, s.angle, tmpPart->sSize, s.color, 2.0f, s.owner.index, tmpPart->aussehen);
            if (const TSnakePartPtr& neck = s.parts->First()) neck->sSizeBoni -= bulge;
            CreateIdle(s, 1000);
        } else if (chokePos >= count) {
            return EndAndCrawl(s, 2000);
        } else {
            if (chokePos == count - 1) {
                PartAt(*s.parts, chokePos)->sSizeBoni += bulge;
            } else {
                PartAt(*s.parts, chokePos + 1)->sSizeBoni -= bulge;
                PartAt(*s.parts, chokePos)->sSizeBoni += bulge;
            }
            chokePos -= 1;
        }
        nextChokeMove = FrameTimeAfter(50);
        endTime = ClockAfter(endTime, 50);
    }
    s.TeileAnpassen();
    return 1;
}

// --- Tail slash -------------------------------------------------------------------

TSnakeTailSlash::TSnakeTailSlash() : SlashDir(fw::Rand(0, 1)) {}

TSnakeActionPtr TSnakeTailSlash::Create(TSnake& snake) {
    auto slash = std::make_shared<TSnakeTailSlash>();
    Bind(snake, slash);
    slash->endTime = FrameTimeAfter(300);
    slash->duration = 300;
    slash->Init();
    return slash;
}

// The first slash goes to a random side, every later one to the other side.
int TSnakeTailSlash::Init() {
    if (snake->lastSlashDir == 0) {
        SlashDir = fw::Rand(0, 1);
        if (SlashDir == 0) SlashDir = -1;
    } else {
        SlashDir = -snake->lastSlashDir;
    }
    snake->lastSlashDir = SlashDir;
    slashStart = static_cast<int>(snake->parts->Count()) / 2 - 1;
    return 0;
}

int TSnakeTailSlash::Move() {
    TSnake& s = *snake;
    if (NearlyOver(endTime)) return EndAndCrawl(s, 1500);
    Crawl(s);
    TeileAnpassen();
    return 1;
}

// The follow rule with the tail end swinging to SlashDir's side; the swing
// grows with the elapsed fraction of the slash and along the tail.
int TSnakeTailSlash::TeileAnpassen() {
    TSnake& s = *snake;
    const int n = static_cast<int>(s.parts->Count());
    const float t = duration != 0
                        ? 1 - static_cast<float>(static_cast<int32_t>(static_cast<uint32_t>(endTime) -
                                                                      static_cast<uint32_t>(FrameTime))) /
                                  static_cast<float>(duration)
                        : 0.0f;
    // A body no longer than its still part has no part to swing; the step,
    // then never used, is kept from a division by zero.
    const int swinging = n - slashStart;
    const float d0 = swinging > 0 ? 25.0f / static_cast<float>(swinging) * t * static_cast<float>(SlashDir) * 0.65f : 0.0f;
    float d = d0;
    float prevX = s.posX, prevY = s.posY, prevR = 8;
    float lastDistance = 0;
    int i = 0;
    for (const TSnakePartPtr& p : *s.parts) {
        ++i;
        if (i > 2 && i > slashStart) {
            p->angle += 2.5f * d;
            d *= 1.3f;
            if (fw::FloatAbs(d) > 3 * fw::FloatAbs(d0)) d = 3 * d0;
            p->posX = static_cast<float>(prevX - fw::CosDegrees(p->angle) * (lastDistance + p->sSize));
            p->posY = static_cast<float>(prevY - fw::SinDegrees(p->angle) * (lastDistance + p->sSize));
        }
        p->angle = static_cast<float>(fw::ATan2Degrees(p->posY - prevY, p->posX - prevX) - 180);
        lastDistance = Distance(prevX, prevY, p->posX, p->posY);
        if (lastDistance > p->sSize + prevR + 1) {
            const float pull = lastDistance - (p->sSize + prevR);
            p->posX += static_cast<float>(fw::CosDegrees(p->angle) * pull);
            p->posY += static_cast<float>(fw::SinDegrees(p->angle) * pull);
        }
        prevX = p->posX;
        prevY = p->posY;
        prevR = p->sSize;
    }
    return 0;
}

// --- Menu snake -------------------------------------------------------------------

TSnakeActionPtr TSnakeMenue::Create(TSnake& snake) {
    auto menu = std::make_shared<TSnakeMenue>();
    Bind(snake, menu);
    return menu;
}

// Turns half-way toward the pointer and keeps the head 2 pixels from it.
int TSnakeMenue::Move() {
    TSnake& s = *snake;
    const float mx = static_cast<float>(fw::MouseX() - 128);
    const float my = static_cast<float>(fw::MouseY());
    float a = static_cast<float>(fw::FloatMod(fw::ATan2Degrees(my - s.posY, mx - s.posX) + 360, 360)) - s.angle;
    if (a < -180) a += 360;
    if (a > 180) a -= 360;
    s.angle += a * 0.5f;
    s.posX = static_cast<float>(mx + fw::CosDegrees(s.angle - 180) * 2);
    s.posY = static_cast<float>(my + fw::SinDegrees(s.angle - 180) * 2);
    s.TeileAnpassen();
    return 0;
}
