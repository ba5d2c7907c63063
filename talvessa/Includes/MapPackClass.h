// TMapPack: a directory of map files played one after the other in sorted
// name order.
#pragma once
#include <memory>
#include <string>

#include "Includes/MapClass.h"
#include "framework/TList.h"

class TMapPack;
using TMapPackPtr = std::shared_ptr<TMapPack>;

class TMapPack {
public:
    static fw::TList<TMapPackPtr> tlAllMapPacks;
    static std::string sMapPacksIniPath;
    static std::string sMapDirectory;

    std::string sName;
    std::shared_ptr<fw::TList<std::string>> tlUsedMapNames;

    static TMapPackPtr Create(const std::string& psName);
    // Registers a pack for every line of MapPacks.ini naming an existing
    // directory. A missing MapPacks.ini ends the program.
    static void INIT();
    void ReadDirectory();
    void PrintAll() const;
    static TMapPackPtr GetMapPack(const std::string& psName);
    // Map number iNumber (0-based) of the sorted names; null past the end.
    TGameMapPtr GetMap(int iNumber) const;
    void AddMap(const TGameMapPtr& pMap, const std::string& psName);
    void RemoveMap(const std::string& psName) const;

private:
    std::string MapPath(const std::string& psMapName) const;
};
