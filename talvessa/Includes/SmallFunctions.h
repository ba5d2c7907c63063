// Free helpers on plain numbers.
#pragma once

// All four bounds inclusive.
bool InRectangle(float fxPos, float fyPos, float rectx, float recty, float rectxSize, float rectySize);
float fDistance(float x1, float y1, float x2, float y2);
