// Where snakes_fxcheck puts what, in field pixels (the window pixel is x + 128),
// shared with the test that probes its captures.
//
// Frame 0 and frame 1 are two game-frame passes 16 ms apart over the same
// lists: the particles (listed in this order, the text first) with the
// particle atlas bound, then the projectiles with the snake atlas bound.
#pragma once

namespace fxcheck {

constexpr int kBackground[3] = {40, 48, 72};
constexpr int kFieldLeft = 128;

struct Point {
    float x, y;
};

constexpr Point kText{200, 100};      // "R.I.P", size 12, a random red
constexpr Point kMeat{200, 200};      // a burst of meat chunks thrown downwards (dir 90)
constexpr Point kRing{400, 200};      // a spawn ring of size 3
constexpr Point kTrail{400, 100};     // a trail particle in kTrailColour
constexpr float kTrailColour[4] = {0.2f, 0.6f, 1.0f, 0.0f};
constexpr Point kSpent{600, 200};     // a spawn ring at the end of its life: alpha 0
constexpr Point kBlood{600, 100};     // a blood splat of size 16
// Projectiles flying right at 2 pixels a frame, radius 8, look 2. There are
// no walls: the second leaves the field (x 768) in frame 0.
constexpr Point kProjectile{200, 400};
constexpr Point kLeaving{767, 300};
constexpr float kProjectileColour[3] = {0.3f, 1.0f, 0.3f};

}  // namespace fxcheck
