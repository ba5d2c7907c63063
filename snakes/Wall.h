// Walls (axis-aligned boxes that kill snakes and stop projectiles) and the
// small geometry functions of the game.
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

float Distance(float x1, float y1, float x2, float y2);
// |x1 - x2| + |y1 - y2|: the cheap first test.
float ManhattanDistance(float x1, float y1, float x2, float y2);
// The signed turn in degrees from heading toward the direction from the first
// point to the second, corrected once each way into [-180, 180].
float AngleDifference(float x1, float y1, float x2, float y2, float heading);
int DistanceInt(int x1, int y1, int x2, int y2);
float VectorLength(float x, float y);
