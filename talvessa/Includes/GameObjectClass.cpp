/*
 * Keeps every map object in the global registry tlAllObjects and runs the update and draw passes
 * over it in insertion order. A map record's ident is sent at compile time through the TKindList
 * type list to the matching kind's Create, LoadFromFile or DrawForEditor, and the static_assert
 * holds that list to the kinds table. An object leaves the game by leaving the registry, through
 * Destroy, DestroyAll or MakeSureIsOnlyOne. The helpers reach the player and map through
 * TGameObjectsProvider and do nothing when those are null. INITAll must register the pictures
 * before objects are created, since looking up an unregistered name raises an exception.
 */
#include "Includes/GameObjectClass.h"

#include "Includes/GameObjectsProviderClass.h"
#include "Includes/MapClass.h"
#include "framework/Draw2D.h"
#include "framework/Fatal.h"
#include "framework/Numbers.h"

fw::TList<TGameObjectPtr> tlAllObjects;
int iObjectKindCount = talvessa::kKindCount;
std::string sObjectImagePath = "Data/gfx/Objects/";

namespace {

// The classes of the kinds, in ident order: a map record's ident picks its
// class here.
template <class... Kinds>
struct TKindList {
    static constexpr bool InIdentOrder() {
        int ident = 0;
        // The fold requires the first kind to carry ident 1, the second ident 2 and so on, with
        // exactly kKindCount kinds listed.
        return sizeof...(Kinds) == talvessa::kKindCount && ((Kinds::iIDENTNUMBER == ++ident) && ...);
    }

    // Calls f.operator()<Kind>() for the kind of the ident; false for an unknown ident.
    template <class F>
    static bool ForKind(int ident, F&& f) {
        // The comma makes a matching call yield true, and the short-circuit stops at the first
        // match: a known ident calls f once, and an unknown one calls nothing and gives false.
        return ((ident == Kinds::iIDENTNUMBER && (f.template operator()<Kinds>(), true)) || ...);
    }
};

using TAllKinds = TKindList<TExit, TFireWall, TWaterWall, TEarthWall, TWindWall, TFireItem, TWaterItem, TEarthItem,
                            TWindItem, TPlayerStart, TKey>;
static_assert(TAllKinds::InIdentOrder(), "one class for every ident of the kinds table, in ident order");

}  // namespace

void TGameObject::UpdateAll() {
    // The list's walk ends by itself when an exit's level change clears the
    // registry, so neither the old map's remaining objects nor the new map's
    // are updated in this pass.
    for (TGameObjectPtr object : tlAllObjects) object->Update();
}

// Each call registers one kind's picture; kinds created before this runs would find no picture.
void TGameObject::INITAll() {
    TKey::INIT();
    TFireItem::Init();
    TWaterItem::Init();
    TEarthItem::Init();
    TWindItem::Init();
    TExit::INIT();
    TFireWall::INIT();
    TWaterWall::INIT();
    TEarthWall::INIT();
    TWindWall::INIT();
}

void TGameObject::DrawAll() {
    for (TGameObjectPtr object : tlAllObjects) object->Draw();
}

std::shared_ptr<TExit> TGameObject::GetExit() {
    for (const TGameObjectPtr& object : tlAllObjects)
        if (object->iOwnIdentNumber == TExit::iIDENTNUMBER) return std::dynamic_pointer_cast<TExit>(object);
    return nullptr;
}

TVector2DPtr TGameObject::GetPlayerStart() {
    for (const TGameObjectPtr& object : tlAllObjects)
        if (object->iOwnIdentNumber == TPlayerStart::iIDENTNUMBER) return object->v2dMapPosition;
    return nullptr;
}

// Positions are compared after rounding to integers, so a cell of (3.4, 7.0) matches objects at
// (3, 7).
void TGameObject::DeleteObject(const TVector2D& cell, int ident) {
    const int x = fw::FloatToInt(cell.Get_X()), y = fw::FloatToInt(cell.Get_Y());
    for (TGameObjectPtr object : tlAllObjects) {
        if (fw::FloatToInt(object->v2dMapPosition->Get_X()) != x || fw::FloatToInt(object->v2dMapPosition->Get_Y()) != y ||
            object->iOwnIdentNumber != ident)
            continue;
        // Destroy is virtual, so a wall also clears its collision mark; each match also clears the
        // object layer at the cell.
        object->Destroy();
        if (TGameObjectsProvider::CurrentMap)
            TGameObjectsProvider::CurrentMap->ChangeTileValue(TGameMap::iOBJECTLAYER, cell, 0, 0);
    }
}

void TGameObject::SetNewObject(const TVector2D& cell, int ident) {
    // An unknown ident creates nothing.
    TAllKinds::ForKind(ident, [&]<class Kind>() { Kind::Create(cell); });
}

void TGameObject::LoadObject(const fw::TStreamPtr& stream, int ident) {
    TAllKinds::ForKind(ident, [&]<class Kind>() { Kind::LoadFromFile(stream); });
}

void TGameObject::DrawInEditor(const TVector2D& point, int ident) {
    TAllKinds::ForKind(ident, [&]<class Kind>() { Kind::DrawForEditor(point); });
}

void TGameObject::DestroyAll() { tlAllObjects.Clear(); }

void TGameObject::Destroy() {
    for (const TGameObjectPtr& object : tlAllObjects)
        if (object.get() == this) {
            // The loop returns at once, after the removal has changed the list.
            tlAllObjects.Remove(object);
            return;
        }
}

void TGameObject::SaveToFile(const fw::TStreamPtr& stream) const {
    // Ident, then x and y, each as an int: LoadObject receives the ident already read, and
    // LoadFromFile reads x and y in this order.
    fw::WriteInt(stream, iOwnIdentNumber);
    fw::WriteInt(stream, fw::FloatToInt(v2dMapPosition->Get_X()));
    fw::WriteInt(stream, fw::FloatToInt(v2dMapPosition->Get_Y()));
}

void TGameObject::MakeSureIsOnlyOne() {
    for (TGameObjectPtr object : tlAllObjects)
        if (object.get() != this && object->iOwnIdentNumber == iOwnIdentNumber) tlAllObjects.Remove(object);
}

void TGameObject::DrawOnCell() const {
    if (!tdiDrawnImage) return;
    const TVector2DPtr real = TGameMap::CalculateRealPosition(*v2dMapPosition);
    tdiDrawnImage->Draw(TVector2D(real->Get_X() + 16, real->Get_Y() + 16));
}

bool TGameObject::PlayerStandsHere() const {
    const TPlayerPtr& player = TGameObjectsProvider::CurrentPlayer;
    if (!player) return false;
    // Exact float comparison: the player and the object must hold the same cell coordinates.
    if (player->v2dPositionMap->Get_X() != v2dMapPosition->Get_X()) return false;
    return player->v2dPositionMap->Get_Y() == v2dMapPosition->Get_Y();
}

void TGameObject::MarkCellCollision(int iValue) const {
    const TGameMapPtr& map = TGameObjectsProvider::CurrentMap;
    if (!map) return;
    const int x = fw::FloatToInt(v2dMapPosition->Get_X()), y = fw::FloatToInt(v2dMapPosition->Get_Y());
    // A cell off the map is ignored rather than written out of range.
    if (x < 0 || y < 0 || x >= map->iaMapArray.Width() || y >= map->iaMapArray.Height()) return;
    map->iaMapArray.At(x, y, TGameMap::iCOLLISIONLAYER) = iValue;
}

TLoadedImagePtr TGameObject::RegisteredImage(const std::string& sName) {
    TLoadedImagePtr image = TLoadedImage::GetImage(sName);
    if (!image) fw::ThrowRuntimeException("Bild '" + sName + "' wurde nicht registriert");
    return image;
}

bool TGameObject::PlayerHolds(bool TPlayer::*pbFlag) {
    const TPlayerPtr& player = TGameObjectsProvider::CurrentPlayer;
    // The member pointer picks the flag, for example &TPlayer::bHasKey; no player reads as false.
    return player && (*player).*pbFlag;
}

void TGameObject::GivePlayer(bool TPlayer::*pbFlag) {
    if (const TPlayerPtr& player = TGameObjectsProvider::CurrentPlayer) (*player).*pbFlag = true;
}

// --- Exit ---

void TExit::INIT() {
    // The picture is registered under sImageName, the name LookUpImage later asks for.
    TLoadedImage::CreateAnimated(sObjectImagePath + sImageName + ".png", sImageName, 32, 32, 2, 0);
}

void TExit::Update() {
    // Standing on the exit does nothing until the key flag is set.
    if (PlayerStandsHere() && TGameObjectsProvider::CurrentPlayer->bHasKey) TGameObjectsProvider::LoadNextMap();
}

// --- Player start ---

void TPlayerStart::DrawForEditor(const TVector2D& pv2dPosition) {
    fw::SetColor(150, 255, 100);
    fw::DrawOval(pv2dPosition.Get_X() - 10, pv2dPosition.Get_Y() - 10, 20, 20);
    // White is set again so that later drawing is not tinted green.
    fw::SetColor(255, 255, 255);
}

// --- Key ---

void TKey::INIT() { TLoadedImage::Create("Data/gfx/Objects/Key.png", "Key"); }

void TKey::Update() {
    if (!PlayerStandsHere()) return;
    // The registry's reference goes, but the pass in UpdateAll holds its own copy of the pointer,
    // so this object stays alive to finish the step.
    Destroy();
    TGameObjectsProvider::CurrentPlayer->bHasKey = true;
    // A map without an exit only sets the flag.
    if (const std::shared_ptr<TExit> exit = GetExit())
        if (exit->tdiDrawnImage) exit->tdiDrawnImage->AnimateManual();
}
