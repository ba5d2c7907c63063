// TGameMap: the three-layer tile grid, the cell/pixel rule and the map file.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Includes/VectorClass.h"

// An int array indexed [x, y, layer]; a side of 0 or below leaves it empty.
class TMapArray {
public:
    TMapArray() = default;
    TMapArray(int iWidth, int iHeight, int iLayers);
    int Width() const { return iWidth_; }
    int Height() const { return iHeight_; }
    int32_t& At(int x, int y, int iLayer) { return iaValues_[Index(x, y, iLayer)]; }
    int32_t At(int x, int y, int iLayer) const { return iaValues_[Index(x, y, iLayer)]; }

private:
    size_t Index(int x, int y, int iLayer) const {
        return (static_cast<size_t>(x) * iHeight_ + y) * iLayers_ + iLayer;
    }
    int iWidth_ = 0;
    int iHeight_ = 0;
    int iLayers_ = 0;
    std::vector<int32_t> iaValues_;
};

class TGameMap;
using TGameMapPtr = std::shared_ptr<TGameMap>;

class TGameMap {
public:
    static constexpr int iLAYERCOUNT = 3;
    static constexpr int iCOLLISIONLAYER = 0;
    static constexpr int iTILELAYER = 1;
    static constexpr int iOBJECTLAYER = 2;
    static constexpr int iTILESIZE = 32;
    static constexpr const char* sFILEEXTENSION = ".mmp";

    TVector2DPtr v2dMapSize;
    uint8_t bIsDark = 0;
    TMapArray iaMapArray;

    static TGameMapPtr Create(const TVector2D& pv2dSize);
    static TGameMapPtr CreateLoaded(const TVector2D& pv2dSize, const TMapArray& piaMapArray, uint8_t pbIsDark);
    void ClearGameMap();
    void FillFromOtherArray(const TMapArray& piaMapArray);
    bool IsInRange(const TVector2D& pv2dPosition) const;
    bool IsWalkable(const TVector2D& pv2dPosition) const;
    void DrawMap(bool pbDrawCollision) const;
    void ChangeTileValue(int piLayer, const TVector2D& pv2dPos, int piLayerValue, int piObjectValue);
    void ChangeCollision(const TVector2D& pv2dPos);
    void ChangeObject(const TVector2D& pv2dPos, int piValue);
    void SaveMap(const std::string& psPath) const;
    // Null when no regular file stands at the path. A file that ends too
    // early is a fatal error naming the file.
    static TGameMapPtr LoadMap(const std::string& psPath);
    void ChangeTile(const TVector2D& pv2dPos, int piValue);
    // Pixel to cell, each axis divided by 32 and truncated toward zero.
    static TVector2DPtr CalculateMapPosition(const TVector2D& pv2dPosition);
    // Cell to its top-left pixel.
    static TVector2DPtr CalculateRealPosition(const TVector2D& pv2dPosition);

private:
    static TGameMapPtr New(const TVector2D& pv2dSize);
};
