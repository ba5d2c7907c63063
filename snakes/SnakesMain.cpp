#include <GL/glew.h>

#include "SnakesMain.h"

#include "Game.h"
#include "Menu.h"
#include "SnakesFiles.h"
#include "Startup.h"
#include "framework/Audio.h"
#include "framework/Clock.h"
#include "framework/Graphics.h"
#include "framework/Input.h"
#include "framework/KeyCodes.h"
#include "framework/Program.h"
#include "framework/Random.h"

namespace {
const char kMusic[] = "Sounds\\Music.ogg";
}  // namespace

void StartSnakes() {
    RegisterSnakesFiles();
    // Decoded on a worker thread while the screen opens; LoadSound below takes it.
    fw::PrefetchSound(EmbeddedUrl(kMusic));
    fw::SeedRnd(fw::MillisecondClock());
    const int fullscreen = LoadSettings();
    // No context yet: only the second call below loads the entry points.
    InitGLEW();
    FrameTime = fw::MillisecondClock();
    CreateWorldLists();
    InitGraphics(ScreenWidth, ScreenHeight, fullscreen * 32, 60);
    InitGLEW();
    MakeTextures();
    glBindTexture(GL_TEXTURE_2D, TexLand);
    MainMenu = TMenue::Create();
    // A placeholder without players; it lists its four border walls.
    CurrentGame = std::make_shared<TGame>();
    // In force for the whole run: every drawing relies on them.
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    fw::HideMouse();
    MusicSound = LoadEmbeddedSound(kMusic, fw::SOUND_LOOP);
    SoundEffects = {LoadEmbeddedSound("Sounds\\Drip.ogg", 0), LoadEmbeddedSound("Sounds\\Ouch.ogg", 0)};
    MusicChannel = MusicSound->Play();
    MusicChannel->SetVolume(Musiklevel);
    TGame::prepareSektor();
}

void RunStateLoop() {
    while (!fw::AppTerminate()) {
        MenuMouseDown = fw::MouseDown(fw::MOUSE_LEFT);
        switch (GameState) {
            case 0:
                // Escape is counted here before the menu frame sees it.
                if (fw::KeyHit(fw::KEY_ESCAPE)) return;
                if (MainMenu->Draw() == -1) return;
                break;
            case 2:
                CurrentGame->GameLoop();
                break;
            case 1:
                if (ShowInstructions() == 1) GameState = 2;
                break;
            case -1:
                return;
            default:
                break;
        }
    }
}

void SnakesMain() {
    StartSnakes();
    RunStateLoop();
    // Written only when the menu changed a setting.
    if (MainMenu->Config) ConfigFile::Close(MainMenu->Config);
    fw::EndProgram();
}
