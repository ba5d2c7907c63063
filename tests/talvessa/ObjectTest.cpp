#include <string>
#include <utility>

#include "Includes/GameObjectClass.h"
#include "Includes/GameObjectsProviderClass.h"
#include "Includes/MapClass.h"
#include "TestSupport.h"

namespace {

using P = TGameObjectsProvider;

class ObjectTest : public PlayTest {
protected:
    static std::vector<int> Idents() {
        std::vector<int> idents;
        for (const TGameObjectPtr& object : tlAllObjects) idents.push_back(object->iOwnIdentNumber);
        return idents;
    }

    static int Collision(int x, int y) { return P::CurrentMap->iaMapArray.At(x, y, TGameMap::iCOLLISIONLAYER); }

    // Loads raw object records as the map reader does.
    static void LoadRecords(const std::vector<int32_t>& records) {
        MapFile file(0, 0);
        file.records = records;
        file.Save("records.mmp");
        ASSERT_NE(TGameMap::LoadMap("records.mmp"), nullptr);
    }

    static void Frame() {
        TGameObject::DrawAll();
        TGameObject::UpdateAll();
    }
};

TEST_F(ObjectTest, OnePerMapKindsKeepTheNewest) {
    for (int ident : {1, 6, 7, 8, 9, 10, 11}) {
        TGameObject::DestroyAll();
        LoadRecords({ident, 1, 2, 2, 0, 0, ident, 3, 4});
        EXPECT_EQ(Idents(), (std::vector<int>{2, ident})) << ident;
        EXPECT_EQ(tlAllObjects.Last()->v2dMapPosition->Get_X(), 3.0f) << ident;
    }
    EXPECT_EQ(TGameObject::GetPlayerStart(), nullptr);
    TGameObject::DestroyAll();
    LoadRecords({10, 1, 1, 10, 4, 5});
    EXPECT_EQ(TGameObject::GetPlayerStart(), tlAllObjects.First()->v2dMapPosition);
    EXPECT_EQ(TGameObject::GetPlayerStart()->Get_Y(), 5.0f);
}

TEST_F(ObjectTest, OnlyKindsWithAPictureGetADrawable) {
    LoadRecords({10, 1, 1, 6, 2, 2});
    EXPECT_EQ(tlAllObjects.First()->tdiDrawnImage, nullptr);  // the invisible start marker
    EXPECT_NE(tlAllObjects.Last()->tdiDrawnImage->tiImage, nullptr);
}

TEST_F(ObjectTest, WallsRepeatAndMarkTheirCell) {
    LoadRecords({2, 0, 0, 2, 3, 3, 2, 3, 3, 5, 9, 9});  // the last one lies off the map
    EXPECT_EQ(Idents(), (std::vector<int>{2, 2, 2, 5}));
    EXPECT_EQ(Collision(0, 0), 1);
    EXPECT_EQ(Collision(3, 3), 1);
}

// Every kind but the player start looks its picture up when an object of it
// is made; one never registered would draw as nothing, so the game ends
// naming it. The names are the kinds' own (walls and items by element).
using PictureLookupTest = GameTest;

TEST_F(PictureLookupTest, AKindWhosePictureWasNeverRegisteredEndsTheGameNamingIt) {
    const std::pair<int, std::string> kinds[] = {
        {1, "ExitImage"}, {2, "FireWall"},  {3, "WaterWall"}, {4, "EarthWall"}, {5, "WindWall"},
        {6, "FireItem"},  {7, "WaterItem"}, {8, "EarthItem"}, {9, "WindItem"},  {11, "Key"},
    };
    for (const auto& [ident, picture] : kinds) {
        MapFile(1, 1).Object(ident, 0, 0).Save("one.mmp");
        EXPECT_EXIT(TGameMap::LoadMap("one.mmp"), ::testing::ExitedWithCode(1),
                    "^Bild '" + picture + "' wurde nicht registriert\n$")
            << ident;
    }
    MapFile(1, 1).Object(10, 0, 0).Save("start.mmp");
    ASSERT_NE(TGameMap::LoadMap("start.mmp"), nullptr);
    ASSERT_NE(TGameObject::GetPlayerStart(), nullptr) << "the start marker needs no picture";
}

struct CounterCase {
    int item;
    int wallGone;
};

TEST_F(ObjectTest, EachElementClearsExactlyItsCounterWalls) {
    const CounterCase cases[] = {{7, 2}, {8, 3}, {9, 4}, {6, 5}};  // water > fire > ... fire > wind
    for (const CounterCase& c : cases) {
        TGameObject::DestroyAll();
        P::CurrentPlayer->Reset();
        LoadRecords({c.item, 1, 1, 2, 2, 0, 3, 3, 0, 4, 4, 0, 5, 5, 0});
        Frame();
        std::vector<int> left;
        for (int wall = 2; wall <= 5; ++wall)
            if (wall != c.wallGone) left.push_back(wall);
        EXPECT_EQ(Idents(), left) << "item " << c.item;
        EXPECT_EQ(Collision(c.wallGone, 0), 0) << "item " << c.item;
    }
}

TEST_F(ObjectTest, WallsBeforeTheItemVanishOneFrameLater) {
    LoadRecords({2, 4, 4, 7, 1, 1, 2, 5, 5});
    P::CurrentMap->iaMapArray.At(4, 4, TGameMap::iCOLLISIONLAYER) = 3;  // cleared whatever it held
    Frame();
    EXPECT_TRUE(P::CurrentPlayer->bHasWater);
    EXPECT_EQ(Idents(), (std::vector<int>{2}));
    EXPECT_EQ(Collision(5, 5), 0);
    Frame();
    EXPECT_TRUE(tlAllObjects.IsEmpty());
    EXPECT_EQ(Collision(4, 4), 0);
}

TEST_F(ObjectTest, KeyOpensTheExitPicture) {
    LoadRecords({1, 3, 3, 11, 1, 1});
    const std::shared_ptr<TExit> exit = TGameObject::GetExit();
    EXPECT_EQ(exit->tdiDrawnImage->iActiveFrame, 0);
    Frame();
    EXPECT_TRUE(P::CurrentPlayer->bHasKey);
    EXPECT_EQ(exit->tdiDrawnImage->iActiveFrame, 1);
    Frame();
    EXPECT_EQ(exit->tdiDrawnImage->iActiveFrame, 1);
}

TEST_F(ObjectTest, KeyOnAMapWithoutExit) {
    LoadRecords({11, 1, 1});
    Frame();
    EXPECT_TRUE(P::CurrentPlayer->bHasKey);
    EXPECT_TRUE(tlAllObjects.IsEmpty());
}

// Two maps in a pack: the player walks onto the first map's exit with the key.
class LevelChangeTest : public ObjectTest {
protected:
    void SetUp() override {
        ObjectTest::SetUp();
        WriteText(TMapPack::sMapPacksIniPath, "Tutorial\n");
        MapFile(6, 6).Save("Data/bin/Maps/Tutorial/1.mmp");
        // New map: start on (3, 3) with a fire item on the same cell.
        MapFile(6, 6).Object(6, 3, 3).Object(10, 3, 3).Save("Data/bin/Maps/Tutorial/2.mmp");
        TMapPack::INIT();
        P::INIT();
        ::testing::internal::CaptureStdout();
        P::CurrentMap = P::CurrentMapPack->GetMap(0);
    }
    void TearDown() override {
        ::testing::internal::GetCapturedStdout();
        ObjectTest::TearDown();
    }
};

TEST_F(LevelChangeTest, PassEndsAtTheExit) {
    // Old map: the exit first; a water item after it lies on the new start cell.
    LoadRecords({1, 1, 1, 7, 3, 3});
    P::CurrentPlayer->bHasKey = true;
    TGameObject::UpdateAll();
    EXPECT_EQ(P::iCurrentMapNumber, 1);
    EXPECT_EQ(P::CurrentPlayer->v2dPositionMap->Get_X(), 3.0f);
    EXPECT_FALSE(P::CurrentPlayer->bHasWater);  // old objects after the exit: not updated
    EXPECT_FALSE(P::CurrentPlayer->bHasFire);   // new objects: not before the next frame
    EXPECT_EQ(Idents(), (std::vector<int>{6, 10}));
    TGameObject::UpdateAll();
    EXPECT_TRUE(P::CurrentPlayer->bHasFire);
}

TEST_F(LevelChangeTest, KeyOnTheExitCellDependsOnRecordOrder) {
    LoadRecords({11, 1, 1, 1, 1, 1});  // key before exit: same pass
    TGameObject::UpdateAll();
    EXPECT_EQ(P::iCurrentMapNumber, 1);

    P::iCurrentMapNumber = 0;
    TGameObject::DestroyAll();
    P::CurrentPlayer->SetPosition(TVector2D(1, 1));
    LoadRecords({1, 1, 1, 11, 1, 1});  // key after exit: one frame later
    TGameObject::UpdateAll();
    EXPECT_EQ(P::iCurrentMapNumber, 0);
    TGameObject::UpdateAll();
    EXPECT_EQ(P::iCurrentMapNumber, 1);
}

TEST_F(LevelChangeTest, LastMapLeavesNoMap) {
    P::iCurrentMapNumber = 1;
    LoadRecords({1, 1, 1});
    P::CurrentPlayer->SetPosition(TVector2D(1, 1));
    P::CurrentPlayer->bHasKey = true;
    TGameObject::UpdateAll();
    EXPECT_EQ(P::CurrentMap, nullptr);
    EXPECT_TRUE(tlAllObjects.IsEmpty());
    EXPECT_EQ(P::CurrentPlayer->v2dPositionReal->Get_X(), 48.0f);
}

}  // namespace
