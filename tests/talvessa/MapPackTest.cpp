/*
 * Tests map packs. MapPacks.ini names one pack per line. TMapPack::INIT reads it and keeps only
 * names whose folder exists under Data/bin/Maps, and each pack lists its map files. GetMapPack
 * matches names exactly and returns the first match. GetMap logs a path before it loads that map.
 * A missing pack list, or a start pack that was not registered, ends the process with exit code 1.
 */
#include "Includes/GameObjectsProviderClass.h"
#include "Includes/MapPackClass.h"
#include "TestSupport.h"

namespace {

using MapPackTest = GameTest;

// Copies the pack's map list into a vector so it can be compared in one assertion.
std::vector<std::string> Names(const TMapPackPtr& pack) { return pack->tlUsedMapNames->ToArray(); }

TEST_F(MapPackTest, MapsAreSortedOrdinallyAndSelectedByTheirLastThreeLetters) {
    for (const char* name : {"2.mmp", "10.mmp", "a.mmp", "1.mmp", "B.mmp", "Map.MMP", "map.txt", "xmmp"})
        MapFile(1, 1).Save(std::string("Data/bin/Maps/Tutorial/") + name);
    WriteText(TMapPack::sMapPacksIniPath, "Tutorial\n");
    TMapPack::INIT();
    const TMapPackPtr pack = TMapPack::GetMapPack("Tutorial");
    ASSERT_NE(pack, nullptr);
    // Ordinal order puts digits before capitals and capitals before small letters, and "10" before
    // "2". Only names ending in a lower-case "mmp" are kept, with or without a dot, which drops
    // Map.MMP and map.txt and keeps xmmp.
    EXPECT_EQ(Names(pack), (std::vector<std::string>{"1.mmp", "10.mmp", "2.mmp", "B.mmp", "a.mmp", "xmmp"}));
}

TEST_F(MapPackTest, PackListWithCrLfAndRepeatedNames) {
    std::filesystem::create_directories("Data/bin/Maps/Tutorial");
    std::filesystem::create_directories("Data/bin/Maps/Extra");
    MapFile(1, 1).Save("Data/bin/Maps/Tutorial/1.mmp");
    // "Missing" has no folder and is dropped, the CR LF endings are stripped, and the repeated
    // "Tutorial" is registered twice.
    WriteText(TMapPack::sMapPacksIniPath, "Tutorial\r\nMissing\r\nExtra\r\nTutorial\r\n");
    TMapPack::INIT();
    std::vector<std::string> packs;
    for (const TMapPackPtr& pack : TMapPack::tlAllMapPacks) packs.push_back(pack->sName);
    EXPECT_EQ(packs, (std::vector<std::string>{"Tutorial", "Extra", "Tutorial"}));
    EXPECT_EQ(TMapPack::GetMapPack("Tutorial"), TMapPack::tlAllMapPacks.First());
    // The lookup is case-sensitive, unlike TLoadedImage::GetImage.
    EXPECT_EQ(TMapPack::GetMapPack("tutorial"), nullptr);
}

TEST_F(MapPackTest, GetMapLogsThePathBeforeLoading) {
    MapFile(1, 1).Save("Data/bin/Maps/Tutorial/1.mmp");
    // The folder's name ends in "mmp", so it is listed as a map; loading it then fails.
    std::filesystem::create_directories("Data/bin/Maps/Tutorial/2.mmp");  // listed, but no regular file
    WriteText(TMapPack::sMapPacksIniPath, "Tutorial\n");
    TMapPack::INIT();
    const TMapPackPtr pack = TMapPack::GetMapPack("Tutorial");

    struct Case {
        int number;
        bool loads;
        std::string output;
    };
    // Numbers inside the list log their path even when the load fails; numbers outside it log
    // nothing and return null.
    const Case cases[] = {
        {0, true, "DebugLog:Data/bin/Maps/Tutorial/1.mmp\n"},
        {1, false, "DebugLog:Data/bin/Maps/Tutorial/2.mmp\n"},
        {2, false, ""},
        {-1, false, ""},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStdout();
        const TGameMapPtr map = pack->GetMap(c.number);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.output) << c.number;
        EXPECT_EQ(map != nullptr, c.loads) << c.number;
    }
}

TEST_F(MapPackTest, MissingPackListIsAnOrderlyError) {
    EXPECT_EXIT(TMapPack::INIT(), ::testing::ExitedWithCode(1),
                "^Datei 'Data/bin/INIs/MapPacks.ini' existiert nicht. Bitte installieren Sie das Programm neu.\n$");
}

TEST_F(MapPackTest, StartPackMustBeRegistered) {
    std::filesystem::create_directories("Data/bin/Maps/Other");
    // "Tutorial" is listed but has no folder, so it is never registered, and
    // TGameObjectsProvider::INIT, which looks it up, ends the process.
    WriteText(TMapPack::sMapPacksIniPath, "Other\nTutorial\n");  // no Tutorial folder
    TMapPack::INIT();
    EXPECT_EXIT(TGameObjectsProvider::INIT(), ::testing::ExitedWithCode(1),
                "^Kartenpaket 'Tutorial' konnte nicht gefunden werden\n$");
}

TEST_F(MapPackTest, PackWithoutMapsIsWon) {
    std::filesystem::create_directories("Data/bin/Maps/Tutorial");
    WriteText(TMapPack::sMapPacksIniPath, "Tutorial\n");
    TMapPack::INIT();
    TGameObjectsProvider::INIT();
    // An empty pack is not an error; asking it for map 0 simply returns null.
    EXPECT_EQ(TGameObjectsProvider::CurrentMapPack->GetMap(0), nullptr);
}

}  // namespace
