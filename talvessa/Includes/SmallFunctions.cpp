/*
 * Point-in-rectangle test and Euclidean distance on float arguments, both computed in double.
 */
#include "Includes/SmallFunctions.h"

#include "framework/Numbers.h"

bool InRectangle(float fxPos, float fyPos, float rectx, float recty, float rectxSize, float rectySize) {
    // The sum is kept in double, so the edge is not rounded to float; a NaN coordinate fails every
    // comparison and gives false.
    if (!(rectx <= fxPos && fxPos <= static_cast<double>(rectx) + rectxSize)) return false;
    return recty <= fyPos && fyPos <= static_cast<double>(recty) + rectySize;
}

float fDistance(float x1, float y1, float x2, float y2) {
    const double dx = static_cast<double>(x1) - x2, dy = static_cast<double>(y1) - y2;
    return static_cast<float>(fw::SquareRoot(dx * dx + dy * dy));
}
