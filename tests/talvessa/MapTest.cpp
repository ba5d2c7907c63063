/*
 * Tests TGameMap: the byte layout that SaveMap writes, LoadMap on whole, short, oversized and flat
 * files, object records with unknown idents, and conversion between pixels and 32-pixel cells. It
 * also covers walkability, copying from a smaller array, drawing tiles with the collision overlay,
 * and editing cells. Map files are built with the MapFile helper and compared byte for byte.
 * Loading creates game objects in the global tlAllObjects list, so tests that load several files
 * clear it before each one. Drawing tests use a two-tile set installed as the provider's current
 * tile set.
 */
#include <cstdint>
#include <utility>

#include "Includes/GameObjectClass.h"
#include "Includes/GameObjectsProviderClass.h"
#include "Includes/MapClass.h"
#include "Includes/TileSetClass.h"
#include "TestSupport.h"
#include "framework/Draw2D.h"

namespace {

// Fixture that adds a small tile set, so drawing checks can tell the two tiles apart by their
// exact pixel colour.
class MapFileTest : public GameTest {
protected:
    // The game's tile set on a strip of two cells: tile 0 is 0xFF000001,
    // tile 1 0xFF000002 (WritePicture).
    static void UseTwoTiles() {
        WritePicture("tiles.png", 64, 32);
        // DrawMap takes its tiles from this provider-wide current set, so the set must be
        // installed before any map is drawn.
        TGameObjectsProvider::CurrentTileSet = TTileSet::Create("tiles.png", "TestSet", 2);
    }
};

const std::string kMapPath = "Data/bin/Maps/Tutorial/01.mmp";

// Counts pixels whose red, green or blue is nonzero and ignores alpha, so an opaque black frame
// counts 0.
int LitPixels(const fw::TPixmap& frame) {
    int lit = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) lit += (frame.ReadPixel(x, y) & 0xFFFFFFu) != 0;
    return lit;
}

TEST_F(MapFileTest, LayoutOfATwoByThreeMap) {
    const TGameMapPtr map = TGameMap::Create(TVector2D(2, 3));
    map->iaMapArray.At(1, 2, TGameMap::iCOLLISIONLAYER) = 7;
    map->SaveMap("map.mmp");
    const std::vector<unsigned char> bytes = FileBytes("map.mmp");
    // 2 x 3 cells times 3 layers times 4 bytes is 72, so 81 bytes leaves a 9-byte header.
    ASSERT_EQ(bytes.size(), 81u);
    // Bytes 29 to 32 hold the collision entry of cell (1, 2) as a little-endian 32-bit 7.
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 29, bytes.begin() + 33),
              (std::vector<unsigned char>{7, 0, 0, 0}));
}

TEST_F(MapFileTest, RoundTripThroughSaveMap) {
    RegisterGamePictures();
    MapFile file(3, 2);
    file.dark = 1;
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y) {
            file.At(0, x, y) = x == 2 ? 1 : 0;
            file.At(1, x, y) = x * 2 + y;
            file.At(2, x, y) = x + 10 * y;
        }
    for (int ident = 1; ident <= 11; ++ident) file.Object(ident, ident % 3, ident % 2);
    file.Object(2, 0, 0).Object(2, 2, 1);  // walls may repeat
    // The round trip holds only if LoadMap rebuilds every layer value, the dark flag and each
    // object record, repeats included, so that SaveMap writes the same bytes.
    file.Save("in.mmp");

    const TGameMapPtr map = TGameMap::LoadMap("in.mmp");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->bIsDark, 1);
    map->SaveMap("out.mmp");
    EXPECT_EQ(FileBytes("out.mmp"), FileBytes("in.mmp"));
}

TEST_F(MapFileTest, FileThatEndsEarlyIsAnOrderlyError) {
    MapFile file(2, 3);
    file.Object(6, 1, 1);
    // The whole file is the header, the layers, and one object record for ident 6.
    const std::vector<unsigned char> whole = file.Bytes();
    // Inside the header, inside the layers, inside an object record.
    for (size_t length : {size_t{5}, size_t{80}, whole.size() - 4}) {
        WriteBytes(kMapPath, std::vector<unsigned char>(whole.begin(), whole.begin() + length));
        EXPECT_EXIT(TGameMap::LoadMap(kMapPath), ::testing::ExitedWithCode(1),
                    "Error reading from stream: Data/bin/Maps/Tutorial/01.mmp")
            << length << " bytes";
    }
}

TEST_F(MapFileTest, HeaderPromisingMoreThanTheFileHoldsAllocatesNothing) {
    MapFile(2, 2).Save("small.mmp");
    std::vector<unsigned char> bytes = FileBytes("small.mmp");
    // Bytes 0 to 3 and 4 to 7 become ff ff ff 3f, which is 0x3FFFFFFF, 1073741823, for both width
    // and height, while the file holds only 2x2 cells; the load must fail while reading rather
    // than on reserving memory.
    for (int i = 0; i < 8; ++i) bytes[i] = i % 4 == 3 ? 0x3f : 0xff;  // about 1e9 by 1e9 cells
    WriteBytes(kMapPath, bytes);
    EXPECT_EXIT(TGameMap::LoadMap(kMapPath), ::testing::ExitedWithCode(1), "Error reading from stream: .*01.mmp");
}

TEST_F(MapFileTest, SideOfZeroOrBelowHasNoCells) {
    RegisterGamePictures();
    OpenGameScreen(64, 64);
    UseTwoTiles();
    // Either side at 0 or below: no cells in either direction, so not even
    // the 2^31 columns of a nine-byte file are walked.
    const std::pair<int32_t, int32_t> sizes[] = {{0, 4}, {-3, 4}, {4, 0}, {INT32_MAX, 0}, {5, INT32_MIN}};
    for (const auto& [width, height] : sizes) {
        tlAllObjects.Clear();
        MapFile file(width, height);
        file.Object(6, 1, 1);  // the records start right after the header
        file.Save("flat.mmp");
        const TGameMapPtr map = TGameMap::LoadMap("flat.mmp");
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->iaMapArray.Width(), 0) << width << " x " << height;
        EXPECT_EQ(map->iaMapArray.Height(), 0) << width << " x " << height;
        EXPECT_FALSE(map->IsWalkable(TVector2D(0, 0)));
        EXPECT_EQ(tlAllObjects.Count(), 1u);
        fw::Cls();
        map->DrawMap(true);
        EXPECT_EQ(LitPixels(*DrawnFrame()), 0) << "no cell to draw";
    }
}

TEST_F(MapFileTest, UnknownIdentShiftsTheRestOfTheRecords) {
    RegisterGamePictures();
    for (int32_t unknown : {0, 12}) {
        tlAllObjects.Clear();
        MapFile file(1, 1);
        // After the unknown ident, reading goes on with the next number, so the following three
        // numbers form a fire item at (3, 4).
        file.records = {unknown, TFireItem::iIDENTNUMBER, 3, 4};
        file.Save("shift.mmp");
        ASSERT_NE(TGameMap::LoadMap("shift.mmp"), nullptr);
        ASSERT_EQ(tlAllObjects.Count(), 1u);
        const TGameObjectPtr item = tlAllObjects.First();
        EXPECT_EQ(item->iOwnIdentNumber, TFireItem::iIDENTNUMBER);
        EXPECT_EQ(item->v2dMapPosition->Get_X(), 3.0f);
        EXPECT_EQ(item->v2dMapPosition->Get_Y(), 4.0f);
    }
}

TEST_F(MapFileTest, NoRegularFileGivesNoMap) {
    std::filesystem::create_directories("folder.mmp");
    // A missing file or a folder returns null rather than ending the process, unlike a short file.
    EXPECT_EQ(TGameMap::LoadMap("missing.mmp"), nullptr);
    EXPECT_EQ(TGameMap::LoadMap("folder.mmp"), nullptr);
}

struct ConversionCase {
    float x, y;
    float cellX, cellY;
};

TEST(MapTest, PixelToCellTruncatesTowardZero) {
    // Each pixel is divided by 32 and truncated toward zero: -20 / 32 = -0.625 gives 0, 63.9 gives
    // 1, 64 gives 2, and -32.5 / 32 = -1.016 gives -1.
    const ConversionCase cases[] = {{-20, 40, 0, 1}, {63.9f, 64, 1, 2}, {-31.9f, -0.5f, 0, 0}, {-32.5f, 0, -1, 0}};
    for (const ConversionCase& c : cases) {
        const TVector2DPtr cell = TGameMap::CalculateMapPosition(TVector2D(c.x, c.y));
        EXPECT_EQ(cell->Get_X(), c.cellX) << c.x;
        EXPECT_EQ(cell->Get_Y(), c.cellY) << c.y;
    }
    // The reverse multiplies by 32: cell (3, 2) starts at pixel (96, 64).
    const TVector2DPtr real = TGameMap::CalculateRealPosition(TVector2D(3, 2));
    EXPECT_EQ(real->Get_X(), 96.0f);
    EXPECT_EQ(real->Get_Y(), 64.0f);
}

TEST(MapTest, WalkableOnlyInsideAndWithCollisionZero) {
    const TGameMapPtr map = TGameMap::Create(TVector2D(3, 3));
    map->iaMapArray.At(1, 1, TGameMap::iCOLLISIONLAYER) = 2;
    EXPECT_TRUE(map->IsWalkable(TVector2D(0, 0)));
    EXPECT_FALSE(map->IsWalkable(TVector2D(1, 1)));
    // A cell on any side just outside the 3x3 grid is never walkable.
    for (const TVector2D& outside : {TVector2D(-1, 0), TVector2D(3, 0), TVector2D(0, 3), TVector2D(0, -1)})
        EXPECT_FALSE(map->IsWalkable(outside));
}

TEST(MapTest, FillingFromASmallerArrayCopiesOnlyTheCellsItHolds) {
    const TGameMapPtr map = TGameMap::Create(TVector2D(3, 2));
    TMapArray source(2, 1, TGameMap::iLAYERCOUNT);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y) map->iaMapArray.At(x, y, TGameMap::iTILELAYER) = 9;
    for (int x = 0; x < 2; ++x) source.At(x, 0, TGameMap::iTILELAYER) = 5;
    // The source is 2 x 1, so only cells (0, 0) and (1, 0) take its 5; the rest keep their 9.
    map->FillFromOtherArray(source);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y)
            EXPECT_EQ(map->iaMapArray.At(x, y, TGameMap::iTILELAYER), x < 2 && y < 1 ? 5 : 9) << x << ", " << y;
}

using MapDrawTest = MapFileTest;

// Cell (x, y) is drawn with its tile over exactly its 32x32 pixels; the
// overlay darkens or lightens only collision entries of exactly 1.
TEST_F(MapDrawTest, TileOfEachCellAndTheOverlayOnCollisionOne) {
    OpenGameScreen(96, 64);
    UseTwoTiles();
    const TGameMapPtr map = TGameMap::Create(TVector2D(3, 2));
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y) {
            map->iaMapArray.At(x, y, TGameMap::iTILELAYER) = (x + y) % 2;
            // Only the middle column holds collision 1, so only it gets the overlay, while column
            // 2 with value 2 does not.
            map->iaMapArray.At(x, y, TGameMap::iCOLLISIONLAYER) = x;  // columns of 0, 1 and 2
        }
    // Tiles alternate like a chessboard: cells whose x + y is even show tile 0.
    auto tile = [](int x, int y) { return 0xFF000001u + (x + y) % 2; };
    auto expectTiles = [&](const fw::TPixmap& frame, bool overlay, const char* what) {
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 2; ++y)
                for (auto [px, py] : {std::pair{0, 0}, std::pair{16, 16}, std::pair{31, 31}}) {
                    // The corners and the centre of each 32-pixel cell are checked, so no tile may
                    // spill into its neighbour.
                    const uint32_t pixel = frame.ReadPixel(x * 32 + px, y * 32 + py);
                    if (overlay && x == 1) {
                        // Half of the white colour over the tile.
                        for (int shift : {16, 8, 0})
                            EXPECT_NEAR(static_cast<int>((pixel >> shift) & 255), 128, 1) << what << x << "," << y;
                    } else {
                        EXPECT_EQ(pixel, tile(x, y)) << what << x << "," << y << " at " << px << "," << py;
                    }
                }
    };

    map->DrawMap(false);
    const fw::TPixmapPtr tiles = DrawnFrame();
    expectTiles(*tiles, false, "tiles ");

    fw::Cls();
    map->bIsDark = 1;
    map->DrawMap(false);
    EXPECT_EQ(DrawnFrame()->pixels, tiles->pixels) << "the dark flag changes nothing on the screen";

    fw::Cls();
    map->DrawMap(true);
    expectTiles(*DrawnFrame(), true, "overlay ");

    // Tiles and overlay take the current colour; the map leaves it white.
    fw::SetColor(200, 0, 100);
    map->DrawMap(true);
    int r = 0, g = 0, b = 0;
    fw::GetColor(r, g, b);
    EXPECT_EQ(r + g + b, 3 * 255) << "drawing the map leaves the colour white";
    EXPECT_EQ(fw::GetAlpha(), 1.0f);
}

TEST(MapTest, EditingCells) {
    const TGameMapPtr map = TGameMap::Create(TVector2D(3, 3));
    const TVector2D cell(1, 1);
    map->iaMapArray.At(1, 1, TGameMap::iCOLLISIONLAYER) = 2;
    // A collision of 2 toggles to 0, and 0 toggles to 1.
    map->ChangeCollision(cell);
    EXPECT_EQ(map->iaMapArray.At(1, 1, TGameMap::iCOLLISIONLAYER), 0);
    map->ChangeCollision(cell);
    EXPECT_EQ(map->iaMapArray.At(1, 1, TGameMap::iCOLLISIONLAYER), 1);
    map->ChangeTile(TVector2D(2, 2), 1);
    EXPECT_EQ(map->iaMapArray.At(2, 2, TGameMap::iTILELAYER), 1);
    // After tile 1 is set, cell (2, 2) is no longer walkable.
    EXPECT_FALSE(map->IsWalkable(TVector2D(2, 2)));
}

using MapEditTest = GameTest;

TEST_F(MapEditTest, ChangeTileValueEditsOnlyCellsInsideTheMap) {
    RegisterGamePictures();
    const TGameMapPtr map = TGameMap::Create(TVector2D(3, 3));
    TGameObjectsProvider::CurrentMap = map;
    map->iaMapArray.At(0, 0, TGameMap::iCOLLISIONLAYER) = 2;
    map->iaMapArray.At(2, 1, TGameMap::iTILELAYER) = 1;
    const TMapArray before = map->iaMapArray;

    for (const TVector2D& outside : {TVector2D(3, 0), TVector2D(-1, 1), TVector2D(0, 3), TVector2D(1, -1)})
        for (int layer = 0; layer <= 3; ++layer) map->ChangeTileValue(layer, outside, 1, TFireItem::iIDENTNUMBER);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            for (int layer = 0; layer < 3; ++layer)
                EXPECT_EQ(map->iaMapArray.At(x, y, layer), before.At(x, y, layer)) << x << "," << y << " layer " << layer;
    EXPECT_EQ(tlAllObjects.Count(), 0u) << "no object made outside the map";

    // The same calls inside the map: layer 0 toggles, layer 1 sets tile and
    // collision, layer 2 places an object, any other layer does nothing.
    map->ChangeTileValue(0, TVector2D(0, 0), 7, 7);
    map->ChangeTileValue(1, TVector2D(1, 0), 1, 7);
    map->ChangeTileValue(2, TVector2D(2, 0), 1, TFireItem::iIDENTNUMBER);
    map->ChangeTileValue(3, TVector2D(0, 2), 1, 1);
    // The collision of 2 toggles to 0, whatever the 7s passed with it.
    EXPECT_EQ(map->iaMapArray.At(0, 0, TGameMap::iCOLLISIONLAYER), 0);
    EXPECT_EQ(map->iaMapArray.At(1, 0, TGameMap::iTILELAYER), 1);
    EXPECT_EQ(map->iaMapArray.At(1, 0, TGameMap::iCOLLISIONLAYER), 1);
    EXPECT_EQ(map->iaMapArray.At(2, 0, TGameMap::iOBJECTLAYER), TFireItem::iIDENTNUMBER);
    ASSERT_EQ(tlAllObjects.Count(), 1u);
    EXPECT_EQ(tlAllObjects.First()->iOwnIdentNumber, TFireItem::iIDENTNUMBER);
    // Layer 3 leaves all three layers of (0, 2) at 0.
    for (int layer = 0; layer < 3; ++layer) EXPECT_EQ(map->iaMapArray.At(0, 2, layer), 0) << layer;
}

}  // namespace
