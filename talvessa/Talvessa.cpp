// Talvessa: start-up, the frame loop and the win screen.
#include "Talvessa.h"

#include "Includes/GameObjectClass.h"
#include "Includes/GameObjectsProviderClass.h"
#include "Includes/Globals.h"
#include "Includes/GraphicsAdministration.h"
#include "Includes/MapPackClass.h"
#include "Includes/PlayerClass.h"
#include "Includes/TileSetClass.h"
#include "framework/Clock.h"
#include "framework/Draw2D.h"
#include "framework/Graphics.h"
#include "framework/Input.h"
#include "framework/KeyCodes.h"
#include "framework/Random.h"

namespace {

void ReadInput() {
    // These globals are overwritten every frame, so a hit is seen only in the frame that read it.
    iEnd = fw::KeyHit(fw::KEY_ESCAPE);
    iMouseX = fw::MouseX();
    iMouseY = fw::MouseY();
    iMouseHitLeft = fw::MouseHit(fw::MOUSE_LEFT);
    iMouseHitRight = fw::MouseHit(fw::MOUSE_RIGHT);
}

// The close request is only asked for when Escape was not hit.
bool LoopEnds() { return iEnd != 0 || fw::AppTerminate(); }

}  // namespace

void LoadGame() {
    using P = TGameObjectsProvider;
    TMapPack::INIT();
    TPlayer::Init();
    TGameObject::INITAll();
    // Runs after the map packs are registered; CurrentMapPack is read two lines further down.
    P::INIT();
    // Created at cell (1, 1) before any map is loaded; SetPlayerPosition places it once the map is
    // there.
    P::CurrentPlayer = TPlayer::Create(TVector2D(1.0f, 1.0f));
    // If the pack has no map at this number, CurrentMap is null and the frame loop goes straight
    // to the win screen.
    P::CurrentMap = P::CurrentMapPack->GetMap(P::iCurrentMapNumber);
    P::SetPlayerPosition();
    // Two tiles of 32 by 32, cut from one strip.
    P::CurrentTileSet = TTileSet::Create("Data/gfx/Map/TileSetInner.png", "TestSet", 2);
}

void DrawAndUpdate() {
    using P = TGameObjectsProvider;
    fw::Cls();
    // With false, the collision layer is not drawn.
    P::CurrentMap->DrawMap(false);
    // The player moves before the objects update, so their update sees this frame's step.
    P::CurrentPlayer->Move();
    TGameObject::DrawAll();
    // A level change happens in here.
    TGameObject::UpdateAll();
    // Drawn last, over the tiles and the objects.
    P::CurrentPlayer->Draw();
}

void EndGame() {
    do {
        ReadInput();
        TMyGraphics::Update();
        fw::Cls();
        // Top-left corner at the screen centre: the text is not centred.
        fw::DrawText("Gewonnen!", static_cast<float>(TMyGraphics::iScreenHalfWidth),
                     static_cast<float>(TMyGraphics::iScreenHalfHeight));
        fw::Flip(0);
    } while (!LoopEnds());
}

void TalvessaMain() {
    using P = TGameObjectsProvider;
    fw::AutoMidHandle(true);
    fw::SeedRnd(fw::MillisecondClock());
    fw::Graphics(1024, 768, 0, 60, 0);
    TMyGraphics::Init(true);
    LoadGame();

    do {
        // A null current map, at start or after a level change in UpdateAll, ends this loop with
        // the win screen.
        if (!P::CurrentMap) {
            EndGame();
            return;
        }
        ReadInput();
        TMyGraphics::Update();
        DrawAndUpdate();
        fw::Flip(0);
    } while (!LoopEnds());
}

