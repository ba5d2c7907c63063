/*
 * Holds a tile map whose cells each carry iLAYERCOUNT values, of which the tile, collision and
 * object layers are used here, with editing, drawing, saving and loading. The size is kept twice:
 * as floats in v2dMapSize for range checks and as integers in the array for loops. The object
 * layer mirrors TGameObject objects, since changing a cell deletes the old object and sets the new
 * one. Files hold width, height and a dark byte, then every layer column by column, then objects
 * until end of file.
 */
#include "Includes/MapClass.h"

#include <algorithm>

#include "Includes/GameObjectClass.h"
#include "Includes/GameObjectsProviderClass.h"
#include "framework/Draw2D.h"
#include "framework/Fatal.h"
#include "framework/Numbers.h"
#include "framework/Stream.h"

// One side at 0 or below empties both, so that no loop walks the columns of
// a map without rows (or the other way round).
TMapArray::TMapArray(int iWidth, int iHeight, int iLayers)
    : iWidth_(iWidth > 0 && iHeight > 0 ? iWidth : 0),
      iHeight_(iWidth > 0 && iHeight > 0 ? iHeight : 0),
      iLayers_(iLayers) {
    // Counted in size_t, e.g. 20×15 gives 300 cells per layer, each 0.
    iaValues_.assign(static_cast<size_t>(iWidth_) * iHeight_ * iLayers_, 0);
}

TGameMapPtr TGameMap::New(const TVector2D& pv2dSize) {
    auto map = std::make_shared<TGameMap>();
    map->v2dMapSize = TVector2D::Create(pv2dSize.Get_X(), pv2dSize.Get_Y());
    // The array size is FloatToInt of the float size, which v2dMapSize keeps unconverted.
    map->iaMapArray = TMapArray(fw::FloatToInt(pv2dSize.Get_X()), fw::FloatToInt(pv2dSize.Get_Y()), iLAYERCOUNT);
    return map;
}

TGameMapPtr TGameMap::Create(const TVector2D& pv2dSize) { return New(pv2dSize); }

TGameMapPtr TGameMap::CreateLoaded(const TVector2D& pv2dSize, const TMapArray& piaMapArray, uint8_t pbIsDark) {
    TGameMapPtr map = New(pv2dSize);
    map->FillFromOtherArray(piaMapArray);
    map->bIsDark = pbIsDark;
    return map;
}

// Zeroes every layer at the same size; objects already set stay as they are.
void TGameMap::ClearGameMap() { iaMapArray = TMapArray(iaMapArray.Width(), iaMapArray.Height(), iLAYERCOUNT); }

void TGameMap::FillFromOtherArray(const TMapArray& piaMapArray) {
    // Only the cells both arrays hold: a map whose float size rounded up
    // past the array it is read from must not read beyond that array.
    const int iWidth = std::min(iaMapArray.Width(), piaMapArray.Width());
    const int iHeight = std::min(iaMapArray.Height(), piaMapArray.Height());
    for (int x = 0; x < iWidth; ++x)
        for (int y = 0; y < iHeight; ++y)
            for (int l = 0; l < iLAYERCOUNT; ++l) iaMapArray.At(x, y, l) = piaMapArray.At(x, y, l);
}

// Checks against the float size, so negatives are rejected before any conversion to an index.
bool TGameMap::IsInRange(const TVector2D& pv2dPosition) const {
    return pv2dPosition.Get_X() >= 0 && pv2dPosition.Get_Y() >= 0 && pv2dPosition.Get_X() < v2dMapSize->Get_X() &&
           pv2dPosition.Get_Y() < v2dMapSize->Get_Y();
}

// A cell is walkable when its collision value is 0.
bool TGameMap::IsWalkable(const TVector2D& pv2dPosition) const {
    if (!IsInRange(pv2dPosition)) return false;
    return iaMapArray.At(fw::FloatToInt(pv2dPosition.Get_X()), fw::FloatToInt(pv2dPosition.Get_Y()),
                         iCOLLISIONLAYER) == 0;
}

void TGameMap::DrawMap(bool pbDrawCollision) const {
    const TTileSetPtr& tileSet = TGameObjectsProvider::CurrentTileSet;
    // Every cell every frame; the position lives on the stack so that the
    // loop allocates nothing.
    for (int x = 0; x < iaMapArray.Width(); ++x) {
        for (int y = 0; y < iaMapArray.Height(); ++y) {
            if (tileSet) {
                // Each tile gets the point 16 pixels right of and below its cell's corner;
                // pictures are drawn centred on their position.
                const TVector2D v2dCentre(static_cast<float>(x * iTILESIZE + 16), static_cast<float>(y * iTILESIZE + 16));
                tileSet->Draw(iaMapArray.At(x, y, iTILELAYER), v2dCentre);
            }
            if (pbDrawCollision && iaMapArray.At(x, y, iCOLLISIONLAYER) == 1) {
                fw::SetAlpha(0.5f);
                fw::DrawRect(static_cast<float>(x * iTILESIZE), static_cast<float>(y * iTILESIZE), iTILESIZE, iTILESIZE);
                fw::SetAlpha(1.0f);
            }
        }
    }
    // Leaves the colour white for whatever draws next.
    fw::SetColor(255, 255, 255);
}

// Positions off the map are ignored. The tile layer takes piLayerValue, the object layer takes
// piObjectValue, and the collision layer ignores both and toggles.
void TGameMap::ChangeTileValue(int piLayer, const TVector2D& pv2dPos, int piLayerValue, int piObjectValue) {
    if (!IsInRange(pv2dPos)) return;
    switch (piLayer) {
        case iCOLLISIONLAYER: ChangeCollision(pv2dPos); break;
        case iTILELAYER: ChangeTile(pv2dPos, piLayerValue); break;
        case iOBJECTLAYER: ChangeObject(pv2dPos, piObjectValue); break;
        default: break;
    }
}

void TGameMap::ChangeCollision(const TVector2D& pv2dPos) {
    int32_t& entry = iaMapArray.At(fw::FloatToInt(pv2dPos.Get_X()), fw::FloatToInt(pv2dPos.Get_Y()), iCOLLISIONLAYER);
    // 0 becomes 1 and any other value becomes 0, e.g. 5 becomes 0.
    entry = entry == 0 ? 1 : 0;
}

void TGameMap::ChangeObject(const TVector2D& pv2dPos, int piValue) {
    int32_t& entry = iaMapArray.At(fw::FloatToInt(pv2dPos.Get_X()), fw::FloatToInt(pv2dPos.Get_Y()), iOBJECTLAYER);
    // An equal value returns early, so the object is not deleted and set again.
    if (entry == piValue) return;
    TGameObject::DeleteObject(pv2dPos, entry);
    entry = piValue;
    TGameObject::SetNewObject(pv2dPos, piValue);
}

void TGameMap::ChangeTile(const TVector2D& pv2dPos, int piValue) {
    const int x = fw::FloatToInt(pv2dPos.Get_X()), y = fw::FloatToInt(pv2dPos.Get_Y());
    iaMapArray.At(x, y, iTILELAYER) = piValue;
    // The tile number also becomes the collision value, so tile 0 is walkable and any other tile
    // blocks.
    iaMapArray.At(x, y, iCOLLISIONLAYER) = piValue;
}

void TGameMap::SaveMap(const std::string& psPath) const {
    const fw::TStreamPtr file = fw::WriteFile(psPath);
    if (!file) return;
    fw::WriteInt(file, fw::FloatToInt(v2dMapSize->Get_X()));
    fw::WriteInt(file, fw::FloatToInt(v2dMapSize->Get_Y()));
    fw::WriteByte(file, bIsDark);
    // Layer first, then x, then y: LoadMap reads in the same order, so one cannot change without
    // the other.
    for (int l = 0; l < iLAYERCOUNT; ++l)
        for (int x = 0; x < iaMapArray.Width(); ++x)
            for (int y = 0; y < iaMapArray.Height(); ++y) fw::WriteInt(file, iaMapArray.At(x, y, l));
    // Writes every object in tlAllObjects after the cells.
    for (const TGameObjectPtr& object : tlAllObjects) object->SaveToFile(file);
    fw::CloseFile(file);
}

TGameMapPtr TGameMap::LoadMap(const std::string& psPath) {
    // A missing file gives null, while a broken one ends the program through fw::Fatal.
    if (fw::FileType(psPath) != fw::FILETYPE_FILE) return nullptr;
    try {
        const fw::TStreamPtr file = fw::ReadFile(psPath);
        if (!file) throw fw::StreamReadError();
        const int32_t iWidth = fw::ReadInt(file);
        const int32_t iHeight = fw::ReadInt(file);
        const uint8_t bDark = fw::ReadByte(file);
        // The header must not promise more cells than the file holds: check
        // before anything is allocated.
        const int64_t iCells = iWidth > 0 && iHeight > 0 ? static_cast<int64_t>(iWidth) * iHeight : 0;
        // Each cell takes 4 bytes per layer, so a 10×10 map needs 400 bytes per layer after the
        // header.
        if (iCells > (file->Size() - file->Pos()) / (4 * iLAYERCOUNT)) throw fw::StreamReadError();
        TMapArray iaArray(iWidth, iHeight, iLAYERCOUNT);
        for (int l = 0; l < iLAYERCOUNT; ++l)
            for (int x = 0; x < iaArray.Width(); ++x)
                for (int y = 0; y < iaArray.Height(); ++y) iaArray.At(x, y, l) = fw::ReadInt(file);
        // Each object begins with an int identifier passed to LoadObject, and objects are loaded
        // before the map itself is made.
        while (!fw::Eof(file)) {
            const int32_t iIdent = fw::ReadInt(file);
            TGameObject::LoadObject(file, iIdent);
        }
        // The size comes from the header even when a side is 0 or less, while the array is then
        // empty.
        return CreateLoaded(TVector2D(static_cast<float>(iWidth), static_cast<float>(iHeight)), iaArray, bDark);
    } catch (const fw::StreamReadError& error) {
        fw::Fatal(std::string(error.what()) + ": " + psPath);
    }
}

TVector2DPtr TGameMap::CalculateMapPosition(const TVector2D& pv2dPosition) {
    // Turns a pixel position into a cell by dividing by iTILESIZE and converting with FloatToInt.
    return TVector2D::Create(static_cast<float>(fw::FloatToInt(pv2dPosition.Get_X() / iTILESIZE)),
                             static_cast<float>(fw::FloatToInt(pv2dPosition.Get_Y() / iTILESIZE)));
}

TVector2DPtr TGameMap::CalculateRealPosition(const TVector2D& pv2dPosition) {
    // Gives the pixel position of a cell's corner, not its centre.
    return TVector2D::Create(pv2dPosition.Get_X() * iTILESIZE, pv2dPosition.Get_Y() * iTILESIZE);
}
