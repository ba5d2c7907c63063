// Walls and the geometry every circle test of the game uses.
#include "Wall.h"

#include "Quad.h"
#include "framework/Numbers.h"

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

// One correction each way, not a loop: headings are never wrapped, so the
// result is off by whole turns for headings outside -180..540.
float AngleDifference(float x1, float y1, float x2, float y2, float heading) {
    float a = static_cast<float>(fw::ATan2Degrees(y2 - y1, x2 - x1));
    a = static_cast<float>(fw::FloatMod(a + 360, 360));
    float r = a - heading;
    if (r < -180) r += 360;
    if (r > 180) r -= 360;
    return r;
}

int DistanceInt(int x1, int y1, int x2, int y2) {
    return fw::FloatToInt(fw::SquareRoot(fw::FloatPow(x1 - x2, 2) + fw::FloatPow(y1 - y2, 2)));
}

float VectorLength(float x, float y) { return static_cast<float>(fw::SquareRoot(x * x + y * y)); }
