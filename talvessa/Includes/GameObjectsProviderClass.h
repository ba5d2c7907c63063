// The shared game state: current map, player, tile set and map pack, and the
// step from one map of the pack to the next.
#pragma once
#include <string>

#include "Includes/MapClass.h"
#include "Includes/MapPackClass.h"
#include "Includes/PlayerClass.h"
#include "Includes/TileSetClass.h"

class TGameObjectsProvider {
public:
    // Null when no map is loaded: the pack is done, or held no map.
    static TGameMapPtr CurrentMap;
    static TPlayerPtr CurrentPlayer;
    static TTileSetPtr CurrentTileSet;
    static int iCurrentMapNumber;
    static std::string sStartMapPackName;
    static TMapPackPtr CurrentMapPack;

    // Selects the played pack; a pack that is not registered ends the program.
    static int INIT();
    static int LoadNextMap();
    static int SetPlayerPosition();
};
