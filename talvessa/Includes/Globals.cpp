/*
 * Defines the frame loop's input globals, each starting at zero.
 */
#include "Includes/Globals.h"

int32_t iEnd = 0;
int32_t iMouseX = 0;
int32_t iMouseY = 0;
int32_t iMouseHitLeft = 0;
int32_t iMouseHitRight = 0;
