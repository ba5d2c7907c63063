/*
 * Holds the game's shared state in static members and steps through the maps of one pack. INIT
 * looks up the pack by name. Each LoadNextMap destroys all game objects, raises the map number and
 * fetches that map from the pack, then places the player through SetPlayerPosition.
 * iCurrentMapNumber starts at 0, so the first LoadNextMap asks the pack for map 1.
 */
#include "Includes/GameObjectsProviderClass.h"

#include "Includes/GameObjectClass.h"
#include "framework/Fatal.h"

TGameMapPtr TGameObjectsProvider::CurrentMap;
TPlayerPtr TGameObjectsProvider::CurrentPlayer;
TTileSetPtr TGameObjectsProvider::CurrentTileSet;
int TGameObjectsProvider::iCurrentMapNumber = 0;
std::string TGameObjectsProvider::sStartMapPackName = "Tutorial";
TMapPackPtr TGameObjectsProvider::CurrentMapPack;

int TGameObjectsProvider::INIT() {
    CurrentMapPack = TMapPack::GetMapPack(sStartMapPackName);
    // Without the pack there is nothing to play; not a win.
    if (!CurrentMapPack)
        fw::ThrowRuntimeException("Kartenpaket '" + sStartMapPackName + "' konnte nicht gefunden werden");
    return 0;
}

int TGameObjectsProvider::LoadNextMap() {
    TGameObject::DestroyAll();
    ++iCurrentMapNumber;
    CurrentMap = CurrentMapPack ? CurrentMapPack->GetMap(iCurrentMapNumber) : nullptr;
    // SetPlayerPosition dereferences CurrentPlayer without a check, so the player must exist
    // before any map is loaded.
    SetPlayerPosition();
    return 0;
}

int TGameObjectsProvider::SetPlayerPosition() {
    CurrentPlayer->Reset();
    if (const TVector2DPtr start = TGameObject::GetPlayerStart())
        CurrentPlayer->SetPosition(TVector2D(start->Get_X(), start->Get_Y()));
    else
        CurrentPlayer->SetPosition(TVector2D(1.0f, 1.0f));
    return 0;
}
