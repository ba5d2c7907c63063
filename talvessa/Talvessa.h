// Talvessa's main file: start-up, the frame loop and the win screen. The
// program's entry point (main.cpp) only runs TalvessaMain; the tests and the
// benchmark reuse the start-up's game part and the frame's steps.
#pragma once

// Start-up and the frame loop, until Escape, a close request or the end of
// the win screen.
void TalvessaMain();

// The win screen: its own frame loop until Escape or a close request.
void EndGame();

// The start-up after the screen is open: map packs, pictures, the played
// pack, the player, the first map with its objects, the player's start cell
// and the tile set.
void LoadGame();

// The frame's drawing and logic between the timer tick and the present:
// clear, tile layer, player movement, objects drawn then updated (a level
// change happens there), player drawn.
void DrawAndUpdate();
