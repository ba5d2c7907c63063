// A seeded game of snakes run without a screen, for the soak, the benchmark
// and the tests that play whole games.
#pragma once
#include <cstddef>
#include <cstdint>

namespace headless {

struct GameSetup {
    int seed = 1;
    int humans = 1;
    int computers = 100;
    // StartPunktzahl; the victory count is set out of reach.
    int lives = 1000000;
};

// Silent sound effects, the seed, the settings, fresh world lists and a new
// game with its players. The humans press no key. The working directory
// must be one where Config.ini may be made (the humans read their keys).
void StartGame(const GameSetup& setup);

// One game frame's world steps in the game frame's order, with FrameTime
// moving at 60 frames a second: Particles, Players, Corpses, Projectiles.
// The arena, the players' snakes, the text and the present are left out, as
// is the win screen (nobody leaves such a game).
void Frame();
// The steps of a frame; Frame runs them after moving FrameTime on.
void NextFrameTime();
// Particles move, fade and end as their Draw would have them, undrawn.
void Particles();
// Every listed player's Update (the computer players steer, probe and
// bite); a player that is out leaves the list.
void Players();
// Corpses age in their Draw. With no OpenGL context current, its drawing
// calls do nothing.
void Corpses();
// Projectiles fly and hit (their Update); their Draw as above.
void Projectiles();

struct WorldSizes {
    std::size_t players = 0, livingSnakes = 0, snakeParts = 0;
    std::size_t corpses = 0, corpseParts = 0, particles = 0, projectiles = 0;
};
WorldSizes Sizes();

// A fingerprint of the whole world: every player's lives and snake (head,
// heading, action, buff, parts), every corpse, particle and projectile, and
// FrameTime. Two runs that ever differ in a collision outcome differ here.
uint64_t Digest();

// The resident memory of this process in KiB (0 where it cannot be read).
std::size_t ResidentKiB();

}  // namespace headless
