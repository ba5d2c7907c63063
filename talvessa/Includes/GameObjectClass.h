// The map objects: the registry with its draw and update passes, and the
// eleven kinds (exit, four walls, four element items, player start, key).
#pragma once
#include <memory>
#include <string>

#include "Includes/ImageTypes.h"
#include "Includes/ObjectKinds.h"
#include "Includes/PlayerClass.h"
#include "Includes/VectorClass.h"
#include "framework/Stream.h"
#include "framework/TList.h"

class TGameObject;
using TGameObjectPtr = std::shared_ptr<TGameObject>;
class TExit;

// Every live map object, in insertion order; leaving it ends an object's part
// in the game.
extern fw::TList<TGameObjectPtr> tlAllObjects;
extern int iObjectKindCount;
extern std::string sObjectImagePath;

class TGameObject {
public:
    TVector2DPtr v2dMapPosition;
    int iOwnIdentNumber = 0;
    TDrawnImagePtr tdiDrawnImage;

    virtual ~TGameObject() = default;

    static void UpdateAll();
    static void INITAll();
    static void DrawAll();
    static std::shared_ptr<TExit> GetExit();
    // The start marker's own cell vector, or null.
    static TVector2DPtr GetPlayerStart();
    static void DeleteObject(const TVector2D& cell, int ident);
    static void SetNewObject(const TVector2D& cell, int ident);
    // Reads the rest of one object record; an unknown ident reads nothing.
    static void LoadObject(const fw::TStreamPtr& stream, int ident);
    static void DrawInEditor(const TVector2D& point, int ident);
    static void DestroyAll();

    virtual void Destroy();
    virtual void SaveToFile(const fw::TStreamPtr& stream) const;
    virtual void Update() {}
    virtual void Draw() {}

protected:
    // Of the objects with this one's ident only this one stays registered.
    void MakeSureIsOnlyOne();
    // Draws the drawable centred on the object's cell.
    void DrawOnCell() const;
    bool PlayerStandsHere() const;
    // Writes into the current map's collision layer at this object's cell,
    // when there is a map and the cell lies on it.
    void MarkCellCollision(int iValue) const;
    static bool PlayerHolds(bool TPlayer::*pbFlag);
    static void GivePlayer(bool TPlayer::*pbFlag);
    // The picture registered under the name; a name never registered ends
    // the program with a message naming it (the object would draw as nothing).
    static TLoadedImagePtr RegisteredImage(const std::string& sName);
};

// What all kinds share: creation from a cell and from a map record, and the
// editor preview. Kind supplies iIDENTNUMBER and may hide the two hooks
// Placed (default: one object of the kind per map) and LookUpImage
// (default: the picture registered as Kind::sImageName, which must be).
template <class Kind>
class TGameObjectKind : public TGameObject {
public:
    static std::shared_ptr<Kind> Create(const TVector2D& pv2dPos) {
        auto object = std::make_shared<Kind>();
        tlAllObjects.AddLast(object);
        object->v2dMapPosition = TVector2D::Create(pv2dPos.Get_X(), pv2dPos.Get_Y());
        object->iOwnIdentNumber = Kind::iIDENTNUMBER;
        Kind::Placed(*object);
        // The player start, which has no picture, keeps no drawable at all.
        if (const TLoadedImagePtr image = Kind::LookUpImage()) object->tdiDrawnImage = TDrawnImage::Create(image);
        return object;
    }

    static void LoadFromFile(const fw::TStreamPtr& sStream) {
        const int32_t x = fw::ReadInt(sStream);
        const int32_t y = fw::ReadInt(sStream);
        Create(TVector2D(static_cast<float>(x), static_cast<float>(y)));
    }

    static void DrawForEditor(const TVector2D& pv2dPosition) {
        if (const TLoadedImagePtr image = Kind::LookUpImage()) image->Draw(pv2dPosition);
    }

protected:
    static void Placed(Kind& object) { object.MakeSureIsOnlyOne(); }
    static TLoadedImagePtr LookUpImage() { return RegisteredImage(Kind::sImageName); }
    static void RegisterImage() { TLoadedImage::Create(sObjectImagePath + Kind::sImageName + ".png", Kind::sImageName); }
};

// --- Walls: block their cell until the player holds the element that clears them ---

template <class Kind>
class TWall : public TGameObjectKind<Kind> {
public:
    static void INIT() { TGameObjectKind<Kind>::RegisterImage(); }
    void Destroy() override {
        TGameObject::Destroy();
        this->MarkCellCollision(0);
    }
    // Holding the clearing element is enough, wherever the player stands.
    void Update() override {
        if (TGameObject::PlayerHolds(ElementFlag(talvessa::ClearedBy(Kind::iELEMENT)))) Destroy();
    }
    void Draw() override { this->DrawOnCell(); }

protected:
    friend class TGameObjectKind<Kind>;
    // Walls may repeat; each marks its cell as blocked.
    static void Placed(Kind& object) { object.MarkCellCollision(1); }
};

class TFireWall : public TWall<TFireWall> {
public:
    static constexpr talvessa::Element iELEMENT = talvessa::kFire;
    static constexpr int iIDENTNUMBER = talvessa::WallIdent(iELEMENT);
    static constexpr const char* sImageName = "FireWall";
};

class TWaterWall : public TWall<TWaterWall> {
public:
    static constexpr talvessa::Element iELEMENT = talvessa::kWater;
    static constexpr int iIDENTNUMBER = talvessa::WallIdent(iELEMENT);
    static constexpr const char* sImageName = "WaterWall";
};

class TEarthWall : public TWall<TEarthWall> {
public:
    static constexpr talvessa::Element iELEMENT = talvessa::kEarth;
    static constexpr int iIDENTNUMBER = talvessa::WallIdent(iELEMENT);
    static constexpr const char* sImageName = "EarthWall";
};

class TWindWall : public TWall<TWindWall> {
public:
    static constexpr talvessa::Element iELEMENT = talvessa::kWind;
    static constexpr int iIDENTNUMBER = talvessa::WallIdent(iELEMENT);
    static constexpr const char* sImageName = "WindWall";
};

// --- Exit: with the key, the next map of the pack ---

class TExit : public TGameObjectKind<TExit> {
public:
    static constexpr int iIDENTNUMBER = talvessa::kExit;
    static constexpr const char* sImageName = "ExitImage";
    // Never read: the key flag alone opens the exit.
    bool bIsOpen = false;

    static void INIT();
    using TGameObject::MakeSureIsOnlyOne;
    void Update() override;
    void Draw() override { DrawOnCell(); }
};

// --- Element items: taking one sets the player's flag ---

template <class Kind>
class TItem : public TGameObjectKind<Kind> {
public:
    static void Init() { TGameObjectKind<Kind>::RegisterImage(); }
    using TGameObject::MakeSureIsOnlyOne;
    void Update() override {
        if (!this->PlayerStandsHere()) return;
        this->Destroy();
        TGameObject::GivePlayer(ElementFlag(Kind::iELEMENT));
    }
    void Draw() override { this->DrawOnCell(); }
};

class TFireItem : public TItem<TFireItem> {
public:
    static constexpr talvessa::Element iELEMENT = talvessa::kFire;
    static constexpr int iIDENTNUMBER = talvessa::ItemIdent(iELEMENT);
    static constexpr const char* sImageName = "FireItem";
};

class TWaterItem : public TItem<TWaterItem> {
public:
    static constexpr talvessa::Element iELEMENT = talvessa::kWater;
    static constexpr int iIDENTNUMBER = talvessa::ItemIdent(iELEMENT);
    static constexpr const char* sImageName = "WaterItem";
};

class TEarthItem : public TItem<TEarthItem> {
public:
    static constexpr talvessa::Element iELEMENT = talvessa::kEarth;
    static constexpr int iIDENTNUMBER = talvessa::ItemIdent(iELEMENT);
    static constexpr const char* sImageName = "EarthItem";
};

class TWindItem : public TItem<TWindItem> {
public:
    static constexpr talvessa::Element iELEMENT = talvessa::kWind;
    static constexpr int iIDENTNUMBER = talvessa::ItemIdent(iELEMENT);
    static constexpr const char* sImageName = "WindItem";
};

// --- Player start: invisible; the player's start cell ---

class TPlayerStart : public TGameObjectKind<TPlayerStart> {
public:
    static constexpr int iIDENTNUMBER = talvessa::kPlayerStart;
    using TGameObject::MakeSureIsOnlyOne;
    static void DrawForEditor(const TVector2D& pv2dPosition);

protected:
    friend class TGameObjectKind<TPlayerStart>;
    static TLoadedImagePtr LookUpImage() { return nullptr; }
};

// --- Key: sets the key flag and shows the exit open ---

class TKey : public TGameObjectKind<TKey> {
public:
    static constexpr int iIDENTNUMBER = talvessa::kKey;
    static void INIT();
    using TGameObject::MakeSureIsOnlyOne;
    void Update() override;
    void Draw() override { DrawOnCell(); }

protected:
    friend class TGameObjectKind<TKey>;
    static TLoadedImagePtr LookUpImage() { return RegisteredImage("Key"); }
};
