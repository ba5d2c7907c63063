/*
 * Keeps a static registry of map packs, each a subdirectory of the map directory whose file names
 * ending in mmp are collected and sorted when the pack is made. INIT reads pack names from the ini
 * file and creates a pack only for names that are existing directories. GetMapPack then finds a
 * pack by exact name, and GetMap loads a map by its position in the sorted list. AddMap and
 * RemoveMap write or delete a file under the same path rule as GetMap.
 */
#include "Includes/MapPackClass.h"

#include "Includes/INIParser.h"
#include "framework/Console.h"
#include "framework/Stream.h"
#include "framework/Text.h"

fw::TList<TMapPackPtr> TMapPack::tlAllMapPacks;
std::string TMapPack::sMapPacksIniPath = "Data/bin/INIs/MapPacks.ini";
std::string TMapPack::sMapDirectory = "Data/bin/Maps/";

TMapPackPtr TMapPack::Create(const std::string& psName) {
    auto pack = std::make_shared<TMapPack>();
    // The pack is registered before its list is filled; a second Create with the same name adds a
    // second pack, and GetMapPack returns the one added first.
    tlAllMapPacks.AddLast(pack);
    pack->sName = psName;
    pack->tlUsedMapNames = std::make_shared<fw::TList<std::string>>();
    // The list must exist before this, since ReadDirectory appends to it.
    pack->ReadDirectory();
    // Ordinal and case-sensitive: 10.mmp before 2.mmp, B.mmp before a.mmp.
    pack->tlUsedMapNames->Sort(fw::StringCompare);
    return pack;
}

void TMapPack::INIT() {
    const fw::TStreamPtr file = OpenINIFile(sMapPacksIniPath);
    while (!fw::Eof(file)) {
        const std::string sLine = fw::ReadLine(file);
        if (fw::FileType(sMapDirectory + sLine) == fw::FILETYPE_DIR) Create(sLine);
    }
    fw::CloseFile(file);
}

void TMapPack::ReadDirectory() {
    const fw::TDirectoryPtr dir = fw::ReadDir(sMapDirectory + sName);
    // When ReadDir gives null the list stays empty, so GetMap returns null for every number.
    if (!dir) return;
    for (std::string sEntry = fw::NextFile(dir); !sEntry.empty(); sEntry = fw::NextFile(dir))
        if (fw::Right(sEntry, 3) == "mmp") tlUsedMapNames->AddLast(sEntry);
    fw::CloseDir(dir);
}

void TMapPack::PrintAll() const {
    for (const std::string& sMapName : *tlUsedMapNames) fw::WriteDebugLog(sMapName);
}

TMapPackPtr TMapPack::GetMapPack(const std::string& psName) {
    for (const TMapPackPtr& pack : tlAllMapPacks)
        if (pack->sName == psName) return pack;
    return nullptr;
}

TGameMapPtr TMapPack::GetMap(int iNumber) const {
    // Widened to 64 bits so iNumber + 1 cannot overflow; with 3 names, numbers 0 to 2 pass and 3
    // returns null. A negative number passes this test but never meets the counter, so it reaches
    // the final null.
    if (static_cast<int64_t>(iNumber) + 1 > static_cast<int64_t>(tlUsedMapNames->Count())) return nullptr;
    int iCount = 0;
    for (const std::string& sMapName : *tlUsedMapNames) {
        if (iCount == iNumber) {
            const std::string sPath = MapPath(sMapName);
            // Logged before the load, also when no file is found there.
            fw::WriteDebugLog(sPath);
            return TGameMap::LoadMap(sPath);
        }
        ++iCount;
    }
    return nullptr;
}

void TMapPack::AddMap(const TGameMapPtr& pMap, const std::string& psName) {
    tlUsedMapNames->AddLast(psName);
    // The list is not sorted again, so the new name comes last in GetMap's numbering for this pack
    // object.
    pMap->SaveMap(MapPath(psName));
}

// Only the file is deleted; the name stays in tlUsedMapNames.
void TMapPack::RemoveMap(const std::string& psName) const { fw::DeleteFile(MapPath(psName)); }

// Pack name and map name are joined below sMapDirectory: pack A and 1.mmp give
// Data/bin/Maps/A/1.mmp.
std::string TMapPack::MapPath(const std::string& psMapName) const { return sMapDirectory + sName + "/" + psMapName; }
