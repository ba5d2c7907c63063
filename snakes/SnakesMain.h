// The program snakes: start-up, the state loop and the ending.
#pragma once

// Everything before the state loop: embedded files, settings, world lists,
// screen, textures, menu, placeholder game, OpenGL state, music and arena.
void StartSnakes();
// Runs the state loop until it is left (title menu, instructions, game).
void RunStateLoop();
// The whole program; closes the menu's settings file and ends the process.
[[noreturn]] void SnakesMain();
