// Finds a busy moment of a seeded game on snakes' own screen: it plays the
// game frame (TGame::GameLoop) of one human who presses no key and 100
// computer players, and prints the number of the first frame from frame 30
// on that shows a projectile and at least 250 particles. (Later on, such a
// crowd leaves a probe free so seldom that spitting all but stops.) Run it under the
// scripted mode twice, the second time with a capture of that frame
// (scripts/capture-snakes-busy does both).
//   snakes_busy_frame [computers] [first frame] [particles]
#include <GL/glew.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "Game.h"
#include "HeadlessGame.h"
#include "Startup.h"
#include "framework/Program.h"
#include "tests/snakes/GameScreen.h"

int main(int argc, char** argv) {
    headless::GameSetup setup;
    if (argc > 1) setup.computers = std::atoi(argv[1]);
    const int firstFrame = argc > 2 ? std::atoi(argv[2]) : 30;
    const std::size_t particles = argc > 3 ? static_cast<std::size_t>(std::atol(argv[3])) : 250;
    return fw::RunProgram(argc, argv, [&] {
        OpenGameScreen();
        TGame::prepareSektor();
        PlayerColors[0] = {64 / 255.0f, 230 / 255.0f, 96 / 255.0f};  // as shipped
        setup.lives = 20;
        headless::StartGame(setup);
        SiegPunktzahl = INT_MAX;
        GameState = 2;
        for (int frame = 0; frame < 6000; ++frame) {
            CurrentGame->GameLoop();
            if (frame >= firstFrame && !ProjectileList->IsEmpty() && ParticleList->Count() >= particles) {
                std::printf("%d\n", frame);
                return;
            }
        }
        std::printf("none\n");
    });
}
