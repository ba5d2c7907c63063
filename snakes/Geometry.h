// The small geometry functions of the game: distances, the contact test of
// every circle pair, and the turn from a heading toward a point.
#pragma once
#include <cmath>

// Inline: every circle test of the game runs through these two.
inline float Distance(float x1, float y1, float x2, float y2) {
    return static_cast<float>(std::sqrt(static_cast<double>((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2))));
}
// |x1 - x2| + |y1 - y2|: the cheap first test.
inline float ManhattanDistance(float x1, float y1, float x2, float y2) {
    return static_cast<float>(std::fabs(static_cast<double>(x1 - x2)) + std::fabs(static_cast<double>(y1 - y2)));
}
// The contact test of every circle pair: the Manhattan distance rejects far
// pairs without a square root; contact needs an overlap of 2 pixels, so the
// centres lie at most radiusSum - 2 apart.
inline bool InContact(float x1, float y1, float x2, float y2, float radiusSum) {
    return ManhattanDistance(x1, y1, x2, y2) < radiusSum * 4 && Distance(x1, y1, x2, y2) <= radiusSum - 2;
}
// The signed turn in degrees from heading toward the direction from the first
// point to the second, corrected once each way into [-180, 180].
float AngleDifference(float x1, float y1, float x2, float y2, float heading);
int DistanceInt(int x1, int y1, int x2, int y2);
float VectorLength(float x, float y);
