// Opens snakes' screen as the game does, lists particles and a projectile
// (FxCheckLayout.h) and runs two passes of them as a game frame does,
// presenting each. Prints the list sizes after each pass. Run with
// GAME_SCRIPT capturing frames 0 and 1.
#include <GL/glew.h>

#include <cstdio>

#include "FxCheckLayout.h"
#include "Game.h"
#include "tests/snakes/GameScreen.h"
#include "Particles.h"
#include "Projectiles.h"
#include "Startup.h"
#include "framework/Clock.h"
#include "framework/Graphics.h"
#include "framework/Program.h"

namespace {

void MakeScene() {
    using namespace fxcheck;
    const Color none;
    TPartikel_Text::Create2("R.I.P", kText.x, kText.y, 12, -1000, none);
    TPartikel_Fleisch_stuecke::Create(kMeat.x, kMeat.y, 3, 90, none);
    TPartikel_Spawn::Create(kRing.x, kRing.y, 3, -1000, none);
    TPartikel_Spawn_location::Create(kTrail.x, kTrail.y, 4, -1000, Color(kTrailColour, kTrailColour + 4));
    const int32_t now = FrameTime;
    FrameTime = now - 250;  // so that this ring ends now
    TPartikel_Spawn::Create(kSpent.x, kSpent.y, 3, -1000, none);
    FrameTime = now;
    TPartikel_Blut::Create(kBlood.x, kBlood.y, 16, -1000, none);
    const Color green(kProjectileColour, kProjectileColour + 3);
    TGeschoss::Create(kProjectile.x, kProjectile.y, 0, 8, green, 2, 1, 2);
    TGeschoss::Create(kLeaving.x, kLeaving.y, 0, 8, green, 2, 1, 2);
}

// The particle and projectile steps of a game frame.
void Pass() {
    glClearColor(fxcheck::kBackground[0] / 255.0f, fxcheck::kBackground[1] / 255.0f,
                 fxcheck::kBackground[2] / 255.0f, 1);
    ClearScreen();
    FrameTime = fw::MillisecondClock();
    glColor4f(1, 1, 1, 1);
    glBindTexture(GL_TEXTURE_2D, TexPartikel);
    for (const TPartikelPtr& p : *ParticleList)
        if (p->Draw() == -1) ParticleList->Remove(p);
    glBindTexture(GL_TEXTURE_2D, TexSchlange);
    for (const TGeschossPtr& g : *ProjectileList) {
        g->Update();
        g->Draw();
    }
    glColor4f(1, 1, 1, 1);
    std::printf("particles %zu projectiles %zu\n", ParticleList->Count(), ProjectileList->Count());
    fw::Flip(1);
}

}  // namespace

int main(int argc, char** argv) {
    return fw::RunProgram(argc, argv, [] {
        OpenGameScreen();
        CreateWorldLists();
        FrameTime = fw::MillisecondClock();
        MakeScene();
        Pass();
        Pass();
    });
}
