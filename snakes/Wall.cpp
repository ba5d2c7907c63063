// Walls: the box test, and the drawing of a visible box.
#include "Wall.h"

#include "Quad.h"

TWandPtr TWand::Create(float x, float y, float w, float h, int vis) {
    auto wall = std::make_shared<TWand>();
    wall->startX = x;
    wall->startY = y;
    wall->sizeX = w;
    wall->sizeY = h;
    wall->vis = vis;
    return wall;
}

// The circle is tested as its bounding square; touching edges count.
int TWand::CheckCollision(float x, float y, float r) const {
    return x + r >= startX && x - r <= startX + sizeX && y + r >= startY && y - r <= startY + sizeY ? 1 : 0;
}

int TWand::Draw() {
    if (vis == 0) return 0;
    DrawQuadAt(startX, startY, 0, 0, 0, sizeX, sizeY, {0, 0, 0.2, 0.2});
    return 0;
}
