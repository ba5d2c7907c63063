#include <GL/glew.h>

#include "Game.h"

#include "Menu.h"
#include "Particles.h"
#include "Players.h"
#include "Projectiles.h"
#include "Settings.h"
#include "Snake.h"
#include "Startup.h"
#include "TextAndSound.h"
#include "framework/Clock.h"
#include "framework/Graphics.h"
#include "framework/Input.h"
#include "framework/KeyCodes.h"
#include "framework/Numbers.h"
#include "framework/Text.h"

void TGame::WorldPasses() {
    glBindTexture(GL_TEXTURE_2D, TexPartikel);
    for (const TPartikelPtr& particle : *ParticleList)
        if (particle->Draw() == -1) ParticleList->Remove(particle);

    glBindTexture(GL_TEXTURE_2D, TexSchlange);
    for (const TSpielerPtr& player : *PlayerList) {
        if (player->Update() == -1) PlayerList->Remove(player);
        else player->Draw();
    }
    // Corpses draw with the snake atlas still bound.
    for (const TSnakePtr& corpse : *CorpseList)
        if (corpse->Draw() == 0) CorpseList->Remove(corpse);
    // Drawn once more in the frame of its hit.
    for (const TGeschossPtr& projectile : *ProjectileList) {
        projectile->Update();
        projectile->Draw();
    }
    glColor4f(1, 1, 1, 1);
}

int TGame::GameLoop() {
    ClearScreen();
    FrameTime = fw::MillisecondClock();
    // The last one left has won, a computer player too.
    if (PlayerList->Count() == 1) MainMenu->Win(PlayerList->First()->index);

    // The arena takes the colour that is current: the last player line of
    // the frame before, or what the screen before the game left.
    glBindTexture(GL_TEXTURE_2D, TexLand);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glPushMatrix();
    GameSektor->Draw();
    glPopMatrix();
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glColor4f(1, 1, 1, 1);

    WorldPasses();

    ++fps;
    if (!fw::ClockBefore(fw::MillisecondClock(), fpsTimer)) {
        oldFps = fps;
        fps = 0;
        fpsTimer = ClockAfter(fw::MillisecondClock(), 1000);
    }

    float y = 30;
    for (const TSpielerPtr& player : *PlayerList) {
        const Color& c = player->color;
        glColor3f(1 - 0.2f * c[0], 1 - 0.2f * c[1], 1 - 0.2f * c[2]);
        // Lines below the window's bottom edge would show nothing.
        if (y < static_cast<float>(ScreenHeight))
            DrawTextGL("Spieler " + fw::StringFromInt(player->index), -15, y, 0, 12, 16);
        if (y + 18 < static_cast<float>(ScreenHeight))
            DrawTextGL("Leben: " + fw::StringFromInt(fw::FloatToInt(player->lives)), -15, y + 18, 1, 12, 16);
        y += 34;
    }
    fw::Flip(1);

    if (fw::KeyHit(fw::KEY_ESCAPE)) {
        GameState = -1;
        // A fresh, unchanged copy: the state loop's closing writes nothing.
        MainMenu->Config = ConfigFile::LoadConfig(kSettingsFile);
    }
    return 0;
}
