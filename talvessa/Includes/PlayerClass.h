// TPlayer: the figure walked with the arrow keys, with its element and key flags.
#pragma once
#include <iterator>
#include <memory>

#include "Includes/ImageTypes.h"
#include "Includes/ObjectKinds.h"
#include "Includes/VectorClass.h"

class TPlayer;
using TPlayerPtr = std::shared_ptr<TPlayer>;

class TPlayer {
public:
    TVector2DPtr v2dPositionReal;  // centre of the figure in pixels
    TVector2DPtr v2dPositionMap;   // the cell that pickups and the exit compare with
    TDrawnImagePtr tdiDrawImage;
    TDrawnImagePtr tdiLight;  // made, never drawn
    float fSpeed = 0;
    bool bHasWater = false;
    bool bHasFire = false;
    bool bHasWind = false;
    bool bHasEarth = false;
    bool bHasKey = false;

    static TPlayerPtr Create(const TVector2D& pv2dMapPos);
    static void Init();
    void SetPosition(const TVector2D& pv2dPos);
    void Reset();
    void Draw() const;
    // One step from the held arrow keys against the current map's collision layer.
    void Move();
};

// The player's flag of each element, in element order.
constexpr bool TPlayer::*kElementFlags[] = {&TPlayer::bHasFire, &TPlayer::bHasWater, &TPlayer::bHasEarth,
                                            &TPlayer::bHasWind};
static_assert(std::size(kElementFlags) == talvessa::kElementCount, "every element needs its flag");
constexpr bool TPlayer::*ElementFlag(int element) { return kElementFlags[element]; }
