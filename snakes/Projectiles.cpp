#include <GL/glew.h>

#include "Projectiles.h"

#include "Buffs.h"
#include "Game.h"
#include "Geometry.h"
#include "Particles.h"
#include "Players.h"
#include "Quad.h"
#include "Snake.h"
#include "Startup.h"
#include "TextAndSound.h"
#include "Wall.h"
#include "framework/Numbers.h"
#include "framework/Random.h"

int TGeschoss::Create(float posX, float posY, float angle, float ssize, const Color& color, float speed, int owner,
                      int aussehen) {
    auto g = std::make_shared<TGeschoss>();
    g->posX = posX;
    g->posY = posY;
    g->angle = angle;
    g->ssize = ssize;
    g->color = color.empty() ? Color{1, 1, 1} : color;
    g->speed = speed;
    g->owner = owner;
    g->aussehen = aussehen;
    ProjectileList->AddLast(g);
    return 0;
}

int TGeschoss::Update() {
    // Leaving the list may drop the last other reference.
    const TGeschossPtr self = shared_from_this();
    posX = static_cast<float>(posX + fw::CosDegrees(angle) * speed);
    posY = static_cast<float>(posY + fw::SinDegrees(angle) * speed);
    if (CheckCollision() == 1) {
        ProjectileList->Remove(self);
        PlaySoundFx(0);
    }
    return 0;
}

int TGeschoss::Draw() {
    const double s = ssize;
    const float vt = 0.125f * static_cast<float>(aussehen), vb = vt + 0.125f;
    glColor3f(ColorChannel(color, 0), ColorChannel(color, 1), ColorChannel(color, 2));
    // Turned through the matrix: corners placed on the processor would round
    // differently and move a few pixels at the edges.
    glPushMatrix();
    glTranslated(posX, posY, 0);
    glRotated(angle, 0, 0, 1);
    DrawQuadAt(0, 0, 0, -s, -s, s, s, {0, vt, 0.125, vb});
    glPopMatrix();
    return 0;
}

namespace {

// Walks the list until hit(element) is true, and tells whether it was.
template <typename T, typename F>
bool FirstHit(const fw::TList<T>& list, F&& hit) {
    bool found = false;
    list.Walk([&](const T& element) {
        found = hit(element);
        return !found;
    });
    return found;
}

}  // namespace

bool TGeschoss::Touches(float x, float y, float r) const {
    return ManhattanDistance(x, y, posX, posY) < r * 4 && Distance(x, y, posX, posY) <= r - 2;
}

void TGeschoss::Splatter(float x, float y) const {
    for (int i = 0; i < 3; ++i) TPartikel_Fleisch_stuecke::Create(x, y, 3, angle, Color{});
}

int TGeschoss::CheckCollision() {
    if (FirstHit(*WallList, [&](const TWandPtr& wall) { return wall->CheckCollision(posX, posY, ssize) == 1; }))
        return 1;
    // A projectile shrunk below zero slips through the wall boxes; it ends
    // where it leaves the field, as at a wall.
    const float field = static_cast<float>(FieldSize);
    if (!(posX >= 0 && posX <= field && posY >= 0 && posY <= field)) return 1;

    if (FirstHit(*PlayerList, [&](const TSpielerPtr& player) { return player->schlange && HitPlayer(player); }))
        return 1;
    if (FirstHit(*CorpseList, [&](const TSnakePtr& corpse) { return HitCorpse(*corpse); })) return 1;

    FirstHit(*ProjectileList, [&](const TGeschossPtr& other) {
        // Itself, by position: another one at exactly the same place is skipped too.
        if (other->posX == posX && other->posY == posY) return false;
        if (!Touches(other->posX, other->posY, ssize + other->ssize)) return false;
        angle += static_cast<float>(fw::Rand(0, 359));
        other->angle += static_cast<float>(fw::Rand(0, 359));
        PlaySoundFx(0);
        return true;
    });
    return 0;
}

bool TGeschoss::HitPlayer(const TSpielerPtr& player) {
    TSnake& snake = *player->schlange;
    // Held from a kill on: KillSnake drops the player's reference to the snake.
    TSnakePtr dying;
    if (player->index != owner && Touches(snake.posX, snake.posY, 8 + ssize)) {
        if (snake.buff->Flag() == 10) return true;
        Splatter(snake.posX, snake.posY);
        snake.posX = -1000;
        snake.posY = -1000;
        dying = player->schlange;
        player->KillSnake();
        return true;
    }
    // Every player's body, the shooter's too; the parts are tested with a
    // fixed 8 in place of this projectile's radius.
    int k = 0;
    return FirstHit(*snake.parts, [&](const TSnakePartPtr& part) {
        ++k;
        if (!Touches(part->posX, part->posY, part->sSize + 8)) return false;
        if (snake.buff->Flag() == 10) return true;
        Splatter(part->posX, part->posY);
        part->sSize -= 0.8f * ssize;
        // Worn below zero, the neck or the part behind it is torn off and
        // the snake dies; a part further back stays with its negative size.
        if (part->sSize < 0 && k < 3) {
            snake.parts->Remove(part);
            dying = player->schlange;
            player->KillSnake();
        }
        return true;
    });
}

bool TGeschoss::HitCorpse(TSnake& corpse) {
    if (corpse.isRottenPart == 0 && Touches(corpse.posX, corpse.posY, 8 + ssize)) {
        Splatter(corpse.posX, corpse.posY);
        corpse.posX = -1000;
        corpse.posY = -1000;
        return true;
    }
    return FirstHit(*corpse.parts, [&](const TSnakePartPtr& part) {
        if (!Touches(part->posX, part->posY, ssize + part->sSize)) return false;
        Splatter(part->posX, part->posY);
        corpse.parts->Remove(part);
        return true;
    });
}
