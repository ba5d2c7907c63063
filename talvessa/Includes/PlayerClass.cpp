/*
 * Implements the player. Creation places it on a map cell and centres its pixel position in that
 * cell. Reset clears every element flag and the key, and Move turns held arrow keys into one step
 * that is checked against the current map before it is taken. Create looks up its two images by
 * the names Init registers them under.
 */
#include "Includes/PlayerClass.h"

#include "Includes/GameObjectsProviderClass.h"
#include "Includes/MapClass.h"
#include "framework/Input.h"
#include "framework/KeyCodes.h"

namespace {
// Half a 32-pixel tile is added to the cell's top-left pixel, so cell (2, 3) gives (80, 112).
TVector2DPtr CellCentre(const TVector2D& cell) {
    const TVector2DPtr real = TGameMap::CalculateRealPosition(cell);
    return TVector2D::Create(real->Get_X() + 16, real->Get_Y() + 16);
}
}  // namespace

TPlayerPtr TPlayer::Create(const TVector2D& pv2dMapPos) {
    auto player = std::make_shared<TPlayer>();
    player->v2dPositionMap = TVector2D::Create(pv2dMapPos.Get_X(), pv2dMapPos.Get_Y());
    player->v2dPositionReal = CellCentre(pv2dMapPos);
    // Pixels moved per call of Move on each held axis.
    player->fSpeed = 2.75f;
    player->Reset();
    player->tdiDrawImage = TDrawnImage::Create(TLoadedImage::GetImage("PlayerImage"));
    player->tdiLight = TDrawnImage::Create(TLoadedImage::GetImage("LightImage"));
    return player;
}

void TPlayer::Init() {
    TLoadedImage::Create("Data/gfx/Player/Player.png", "PlayerImage");
    TLoadedImage::Create("Data/gfx/Player/Light.png", "LightImage");
}

void TPlayer::SetPosition(const TVector2D& pv2dPos) {
    v2dPositionMap = TVector2D::Create(pv2dPos.Get_X(), pv2dPos.Get_Y());
    v2dPositionReal = CellCentre(pv2dPos);
}

void TPlayer::Reset() {
    // The loop goes through kElementFlags, so a flag added there is cleared here too.
    for (bool TPlayer::*flag : kElementFlags) this->*flag = false;
    bHasKey = false;
}

void TPlayer::Draw() const {
    if (tdiDrawImage) tdiDrawImage->Draw(*v2dPositionReal);
}

void TPlayer::Move() {
    const TGameMapPtr& map = TGameObjectsProvider::CurrentMap;
    if (!map) return;
    // One probe point 10 pixels beyond the candidate centre in each held
    // direction; only its cell is tested, and a refused step moves neither axis.
    TVector2D v2dNewRealPos(v2dPositionReal->Get_X(), v2dPositionReal->Get_Y());
    TVector2D v2dRealForMap(v2dPositionReal->Get_X(), v2dPositionReal->Get_Y());
    if (fw::KeyDown(fw::KEY_LEFT)) {
        v2dNewRealPos.Set_X(v2dNewRealPos.Get_X() - fSpeed);
        // The probe lies 10 pixels past the moved centre: from x 100 at speed 2.75, left gives a
        // centre of 97.25 and a probe at 87.25, which is cell 2.
        v2dRealForMap.Set_X(v2dNewRealPos.Get_X() - 10);
    }
    // With left and right both held, the centre ends where it started and this branch overwrites
    // the probe that left set.
    if (fw::KeyDown(fw::KEY_RIGHT)) {
        v2dNewRealPos.Set_X(v2dNewRealPos.Get_X() + fSpeed);
        v2dRealForMap.Set_X(v2dNewRealPos.Get_X() + 10);
    }
    if (fw::KeyDown(fw::KEY_UP)) {
        v2dNewRealPos.Set_Y(v2dNewRealPos.Get_Y() - fSpeed);
        v2dRealForMap.Set_Y(v2dNewRealPos.Get_Y() - 10);
    }
    if (fw::KeyDown(fw::KEY_DOWN)) {
        v2dNewRealPos.Set_Y(v2dNewRealPos.Get_Y() + fSpeed);
        v2dRealForMap.Set_Y(v2dNewRealPos.Get_Y() + 10);
    }
    const TVector2DPtr v2dNewMapPos = TGameMap::CalculateMapPosition(v2dRealForMap);
    // Both axes share the one probe, so a diagonal step is refused whole when the diagonal cell is
    // blocked, even if one axis alone would be free.
    if (map->IsWalkable(*v2dNewMapPos)) {
        v2dPositionReal = TVector2D::Create(v2dNewRealPos.Get_X(), v2dNewRealPos.Get_Y());
        // The stored cell is the probe's cell, not the cell of the new centre; with no key held
        // the probe is the centre itself.
        v2dPositionMap = TVector2D::Create(v2dNewMapPos->Get_X(), v2dNewMapPos->Get_Y());
    }
}
