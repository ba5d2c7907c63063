// Projectiles: spat body parts flying straight until they hit something.
//
// ProjectileList holds them. The game frame calls Update and then Draw for
// each in list order; Draw also runs for one that its Update has just
// removed, so a spent projectile shows once more where it hit.
#pragma once
#include <memory>

#include "WorldTypes.h"

class TGeschoss : public std::enable_shared_from_this<TGeschoss> {
public:
    float posX = 0, posY = 0;
    int owner = 0;        // index of the shooter's player, not a reference
    float speed = 1;      // pixels a frame
    float ssize = 1;      // radius
    Color color;          // red, green, blue; drawn opaque
    float angle = 0;      // heading, degrees
    int aussehen = 0;     // row of the snake atlas

    // Makes a projectile and appends it to ProjectileList; returns 0. An
    // empty colour gives white.
    static int Create(float posX, float posY, float angle, float ssize, const Color& color, float speed, int owner,
                      int aussehen);
    // Moves and, when used up, leaves ProjectileList with the drip sound. Returns 0.
    int Update();
    // The spat part's picture, turned to the heading. Returns 0.
    int Draw();
    // Tests walls, snakes, corpses and other projectiles, first hit wins:
    // 1 when used up, 0 when it flies on.
    int CheckCollision();

private:
    // The contact test against a centre with the radius sum r.
    bool Touches(float x, float y, float r) const;
    // Three bursts of meat chunks at a point hit, thrown along the heading.
    void Splatter(float x, float y) const;
    // The tests against a player's living snake and against a corpse: true
    // when one used the projectile up.
    bool HitPlayer(const TSpielerPtr& player);
    bool HitCorpse(TSnake& corpse);
};
