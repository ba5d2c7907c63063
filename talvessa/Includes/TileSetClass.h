// TTileSet: one picture strip cut into 32 by 32 tiles.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Includes/ImageTypes.h"
#include "Includes/VectorClass.h"

class TTileSet;
using TTileSetPtr = std::shared_ptr<TTileSet>;

class TTileSet {
public:
    std::vector<TDrawnImagePtr> tdiaImages;
    int iTilesInTotal = 0;
    std::string sTileSetName;

    static TTileSetPtr Create(const std::string& sPath, const std::string& sName, int iTileCount);
    void FillTileArray();
    // A tile number outside the set draws nothing.
    void Draw(int iTileNumber, const TVector2D& v2dPosition) const;
};
