// Games of the real program: from the title menu through the instructions
// into the game, and the win and lose screens.
#include <gtest/gtest.h>

#include "SnakesRun.h"

using namespace snakes_e2e;
