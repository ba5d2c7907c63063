// Projectiles: spat body parts flying straight until they hit something.
#pragma once
#include <memory>

#include "WorldTypes.h"

class TGeschoss : public std::enable_shared_from_this<TGeschoss> {
public:
    float posX = 0, posY = 0;
    int owner = 0;        // index of the shooter's player
    float speed = 1;
    float ssize = 1;      // radius
    Color color;
    float angle = 0;
    int aussehen = 0;

    // Makes a projectile and appends it to ProjectileList; returns 0.
    static int Create(float posX, float posY, float angle, float ssize, const Color& color, float speed, int owner,
                      int aussehen);
    int Update();
    int Draw();
    // 1 when used up.
    int CheckCollision();
};
