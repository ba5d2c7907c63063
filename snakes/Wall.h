// Walls: axis-aligned boxes that kill snakes and stop projectiles.
#pragma once
#include <memory>

#include "WorldTypes.h"

class TWand {
public:
    float startX = 0, startY = 0;  // top-left corner, field pixels
    float sizeX = 0, sizeY = 0;
    int vis = 0;                   // non-zero: drawn

    static TWandPtr Create(float x, float y, float w, float h, int vis);
    // 1 when the square of half-side r centred on (x, y) touches or overlaps the box.
    int CheckCollision(float x, float y, float r) const;
    // Draws a visible box from the bound atlas; the game has none. Returns 0.
    int Draw();
};
