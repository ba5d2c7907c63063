/*
 * Builds a tile set by registering an animated strip of 32 by 32 frames under the set's name. It
 * then wraps each frame in a drawable image indexed by tile number, which Draw looks up.
 */
#include "Includes/TileSetClass.h"

TTileSetPtr TTileSet::Create(const std::string& sPath, const std::string& sName, int iTileCount) {
    auto tileSet = std::make_shared<TTileSet>();
    TLoadedImage::CreateAnimated(sPath, sName, 32, 32, iTileCount, 0);
    tileSet->iTilesInTotal = iTileCount;
    tileSet->sTileSetName = sName;
    // A negative count gives an empty array, and FillTileArray's loop does not run.
    tileSet->tdiaImages.assign(iTileCount > 0 ? iTileCount : 0, nullptr);
    tileSet->FillTileArray();
    return tileSet;
}

void TTileSet::FillTileArray() {
    for (int i = 0; i < iTilesInTotal; ++i) {
        // If the strip is not found or has fewer frames than iTilesInTotal, the missing tiles get
        // a null pixmap.
        const TLoadedImagePtr strip = TLoadedImage::GetImage(sTileSetName);
        fw::TPixmapPtr pixmap;
        if (strip && strip->tiImage && i < static_cast<int>(strip->tiImage->pixmaps.size()))
            pixmap = strip->tiImage->pixmaps[i];
        tdiaImages[i] = TDrawnImage::CreateFromFrame(pixmap);
    }
}

void TTileSet::Draw(int iTileNumber, const TVector2D& v2dPosition) const {
    if (iTileNumber < 0 || iTileNumber >= static_cast<int>(tdiaImages.size())) return;
    // A null drawn image is skipped.
    if (const TDrawnImagePtr& tile = tdiaImages[iTileNumber]) tile->Draw(v2dPosition);
}
