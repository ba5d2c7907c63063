// Snakes: construction, the taper, the follow rule, growth, turning, the
// start of actions, and drawing from the snake atlas.
#include <GL/glew.h>

#include "Snake.h"

#include <algorithm>

#include "Actions.h"
#include "Buffs.h"
#include "Game.h"
#include "Geometry.h"
#include "Players.h"
#include "Quad.h"
#include "framework/Arrays.h"
#include "framework/Clock.h"
#include "framework/Fatal.h"
#include "framework/Numbers.h"
#include "framework/Random.h"

const std::string kSnakeWithoutOwner =
    "Eine schlange sollte ohne besitzer erstellt werden. Scheisst der papst in den Wald?";

namespace {

Color FourEntries(const Color& c) { return fw::ArraySlice(c, 0, 4); }

// The four-entry colour a snake or corpse is drawn in.
Color DrawingColor(const Color& c) {
    if (c.size() >= 4) return c;
    if (c.size() == 3) return {c[0], c[1], c[2], 1.0f};
    return {0, 0, 0, 0};
}

// The atlas cell (u from left to right, v from vt to vb) over the square of
// half-side h about (x, y), turned by angle degrees.
void Cell(double x, double y, double angle, double h, double left, double right, double vt, double vb) {
    DrawQuadAt(x, y, angle, -h, -h, h, h, {left, vt, right, vb});
}

}  // namespace

// --- Parts ----------------------------------------------------------------------

TSnakePartPtr TSnakePart::Create(float x, float y, float size, int look, const Color& colour) {
    auto part = std::make_shared<TSnakePart>();
    part->posX = x;
    part->posY = y;
    part->sSize = size;
    part->aussehen = look;
    part->color = colour;
    return part;
}

TSnakePartPtr TSnakePart::Create2(const TSnakePart& part, const Color& colour) {
    auto copy = std::make_shared<TSnakePart>();
    copy->posX = part.posX;
    copy->posY = part.posY;
    copy->sSize = part.sSize;
    copy->aussehen = part.aussehen;
    copy->color = FourEntries(colour);
    return copy;
}

SnakeOwner::SnakeOwner(const TSpielerPtr& p) : player(p), index(p ? p->index : 0), set(p != nullptr) {}

// --- The snake --------------------------------------------------------------------

// Field defaults in declared order, so the random draws come in that order.
TSnake::TSnake()
    : color{static_cast<float>(fw::Rnd(0.3, 1.0)), static_cast<float>(fw::Rnd(0.3, 1.0)),
            static_cast<float>(fw::Rnd(0.3, 1.0))},
      aussehen(fw::Rand(0, 3)),
      parts(fw::CreateList<TSnakePartPtr>()),
      lastPartUpdate(fw::MillisecondClock()),
      CurrentACtionTime(fw::MillisecondClock()),
      ACTION(std::make_shared<TSnakeIdle>()),
      buff(TBuff_Godmode::Create(1.0f, 10000)) {}

TSnake::~TSnake() = default;

// The taper: the neck gets the head's radius 8, the tail end 3.2 + 4.8 / n.
int TSnake::ResizeParts(int mode) {
    if (mode != 1) return 0;
    const int n = static_cast<int>(parts->Count());
    if (n == 0) return 0;
    const float step = 0.6f / static_cast<float>(n);
    int k = 0;
    for (const TSnakePartPtr& p : *parts) {
        p->sSize = (static_cast<float>(n - k) * step + 0.4f) * 8;
        ++k;
    }
    return 0;
}

// The follow rule: each part is pulled to touch its predecessor, never pushed.
int TSnake::TeileAnpassen() {
    float prevX = posX, prevY = posY, prevR = 8;
    for (const TSnakePartPtr& p : *parts) {
        p->angle = static_cast<float>(fw::ATan2Degrees(p->posY - prevY, p->posX - prevX) - 180);
        const float d = Distance(prevX, prevY, p->posX, p->posY);
        const float reach = p->sSize + prevR;
        if (d > reach) {
            p->posX += static_cast<float>(fw::CosDegrees(p->angle) * (d - reach));
            p->posY += static_cast<float>(fw::SinDegrees(p->angle) * (d - reach));
        }
        prevX = p->posX;
        prevY = p->posY;
        prevR = p->sSize;
    }
    return 0;
}

// A new neck one pixel behind the old one; the colour argument is not used.
// A snake without parts has no neck to grow from: nothing happens.
int TSnake::AddPart(const TSnakePartPtr& part, const Color&) {
    const TSnakePartPtr neck = parts->First();
    if (!neck) return 0;
    TSnakePartPtr n = TSnakePart::Create2(*part, color);
    n->angle = neck->angle;
    n->posX = neck->posX;
    n->posY = neck->posY;
    n->posX += static_cast<float>(fw::CosDegrees(angle - 180));
    n->posY += static_cast<float>(fw::SinDegrees(angle - 180));
    parts->AddFirst(n);
    return 0;
}

int TSnake::MOVE_Left() {
    angle -= 3.5f;
    return 0;
}

int TSnake::MOVE_Right() {
    angle += 3.5f;
    return 0;
}

int TSnake::NewActionPossible() {
    if (fw::ClockBefore(ACTION->endTime, FrameTime)) return 1;
    return ACTION->Flag() == kFlagSpawnOrMenu ? 1 : 0;
}

int TSnake::Attack() {
    if (NewActionPossible()) {
        auto bite = std::make_shared<TSnakeBiteAttack>();
        TSnakeAction::Bind(*this, bite);
        bite->endTime = FrameTimeAfter(1200);
        bite->duration = 1200;
    }
    return 0;
}

int TSnake::Choke() {
    if (NewActionPossible() && parts->Count() > 2) TSnakeChoking::Create(*this);
    return 0;
}

int TSnake::SchwanzHieb() {
    if (NewActionPossible()) TSnakeTailSlash::Create(*this);
    return 0;
}

// An action's Move may replace ACTION; the local references keep the running
// action alive until it returns. They are needed: TSnakeChoking::Move writes
// its own fields after the spit has replaced it, which without them would be
// writes into freed memory.
int TSnake::Move() {
    if (isKilled == 1) return -1;
    TSnakeActionPtr action = ACTION;
    action->Update();
    action = ACTION;
    action->Move();
    return 0;
}

// --- Drawing ----------------------------------------------------------------------

void TSnake::DrawBody(float headX, float headY, float headAngle, int look) const {
    const double vt = 0.125 * look, vb = vt + 0.125;
    Cell(headX, headY, headAngle, 8, 0.125, 0.25, vt, vb);
    // Local +x of a part points away from the head, along the body.
    const std::size_t n = parts->Count();
    std::size_t i = 0;
    parts->Walk([&](const TSnakePartPtr& p) {
        ++i;
        const double h = p->sSize + p->sSizeBoni;
        const double pvt = 0.125 * p->aussehen, pvb = pvt + 0.125;
        if (i == n)
            Cell(p->posX, p->posY, p->angle - 180, h, 0.375, 0.25, pvt, pvb);  // the tail end, mirrored
        else
            Cell(p->posX, p->posY, p->angle - 180, h, 0, 0.125, pvt, pvb);
    });
}

// While immune the snake flickers: the clock's bits 2, 4..8 give the alpha.
int TSnakeLiving::Draw() {
    const Color c = DrawingColor(color);
    float a = c[3];
    if (isKilled != 1 && buff->Flag() == 10) a = static_cast<float>(FrameTime & 500) / 500.0f;
    glColor4f(c[0], c[1], c[2], a);
    DrawBody(posX, posY, angle, aussehen);
    return 1;
}

namespace {

// A snake made from its arguments, all but the taper: TSnakeLiving::Create
// tapers it afterwards, TSnakeRotten::Create2 leaves its parts at radius 8.
template <typename S>
std::shared_ptr<S> MakeSnake(int laenge, float x, float y, const TSpielerPtr& owner, float angle, int look,
                             const Color& colour) {
    Color useColor;
    if (!colour.empty())
        useColor = colour;
    else if (owner && owner->color.size() > 3)
        useColor = owner->color;
    else
        useColor = {1, 1, 1, 1};
    if (look == -1) look = fw::Rand(0, 7);
    if (angle == -1000) angle = static_cast<float>(fw::Rnd(0, 359.9999));
    if (!owner) fw::ThrowRuntimeException(kSnakeWithoutOwner);

    auto snake = std::make_shared<S>();
    snake->owner = SnakeOwner(owner);
    snake->laenge = laenge;
    snake->angle = angle;
    snake->parts = fw::CreateList<TSnakePartPtr>();
    snake->aussehen = look;
    snake->posX = x;
    snake->posY = y;
    snake->color = useColor;
    TSnakeSpawn::Create(*snake);
    // All parts on one point 16 pixels behind the head; they unroll as it moves.
    const float px = static_cast<float>(x + 16 * fw::CosDegrees(angle - 180));
    const float py = static_cast<float>(y + 16 * fw::SinDegrees(angle - 180));
    for (int i = 0; i < laenge; ++i) snake->parts->AddLast(TSnakePart::Create(px, py, 8, look, snake->color));
    return snake;
}

}  // namespace

TSnakePtr TSnakeLiving::Create(int laenge, float x, float y, const TSpielerPtr& owner, float angle, int look,
                               const Color& colour) {
    auto snake = MakeSnake<TSnakeLiving>(laenge, x, y, owner, angle, look, colour);
    snake->ResizeParts(1);
    return snake;
}

TSnakePtr TSnakeRotten::Create(const TSnake& snake) {
    auto corpse = std::make_shared<TSnakeRotten>();
    corpse->posX = snake.posX;
    corpse->posY = snake.posY;
    corpse->angle = snake.angle;
    corpse->aussehen = snake.aussehen;
    corpse->laenge = snake.laenge;
    corpse->owner = snake.owner;
    corpse->time = snake.time;
    corpse->color = FourEntries(snake.color);
    corpse->parts = snake.parts;  // the same body
    return corpse;
}

TSnakePtr TSnakeRotten::Create2(int laenge, float x, float y, const TSpielerPtr& owner, float angle, int look,
                                const Color& colour) {
    return MakeSnake<TSnakeRotten>(laenge, x, y, owner, angle, look, colour);
}

// A corpse fades from alpha 1 to about 0.5 over 600 drawn frames while its
// colour bleaches, then asks to be removed.
int TSnakeRotten::Draw() {
    const Color c = DrawingColor(color);
    if (color.size() == 3) color = {color[0], color[1], color[2], 1.0f};
    if (time <= 0) return 0;
    const float a = static_cast<float>(time) / 600.0f / 2.0f + 0.5f;
    glColor4f(c[0], c[1], c[2], a);
    time -= 1;
    for (std::size_t k = 0; k < 3 && k < color.size(); ++k) color[k] = std::min(color[k] + 0.001f, 1.0f);
    DrawBody(posX, posY, angle, aussehen);
    return 1;
}
