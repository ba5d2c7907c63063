// Input state of the frame loop, written once per frame.
#pragma once
#include <cstdint>

extern int32_t iEnd;
// The mouse is polled every frame but changes nothing in the game.
extern int32_t iMouseX;
extern int32_t iMouseY;
extern int32_t iMouseHitLeft;
extern int32_t iMouseHitRight;
