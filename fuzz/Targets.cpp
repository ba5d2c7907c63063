#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ConfigFile.h"
#include "Harness.h"
#include "Includes/GameObjectClass.h"
#include "Includes/GameObjectsProviderClass.h"
#include "Includes/GraphicsAdministration.h"
#include "Includes/INIParser.h"
#include "Includes/INIWriter.h"
#include "Includes/MapPackClass.h"
#include "Includes/PlayerClass.h"
#include "Settings.h"
#include "Startup.h"
#include "framework/Numbers.h"
#include "framework/Pixmap.h"
#include "framework/SoundData.h"
#include "framework/Text.h"
#include "framework/sdl/Internal.h"
#include "tests/talvessa/GamePictures.h"

namespace fs = std::filesystem;

namespace fuzz {

namespace {

void WriteInput(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    Check(static_cast<bool>(out), "cannot write the input into the scratch folder");
}

void WritePicture(const std::string& path, int width, int height) {
    fs::create_directories(fs::path(path).parent_path());
    Check(fw::SavePixmapPNG(*fw::TPixmap::Create(width, height), path), "cannot write a picture");
}

// Talvessa's pictures (blank), registered as start-up registers them, and a
// pack "Fuzz" whose one map is the input. Once per process.
void PrepareTalvessa() {
    static bool prepared = false;
    if (prepared) return;
    prepared = true;
    for (const char* path : talvessa_test::kSquarePictures) WritePicture(path, 32, 32);
    WritePicture(talvessa_test::kExitPicture, 64, 32);
    TPlayer::Init();
    TGameObject::INITAll();
    fs::create_directories(TMapPack::sMapDirectory + "Fuzz");
    fs::create_directories(TMapPack::sMapDirectory + "Tutorial");
    fs::create_directories(fs::path(TMyGraphics::sGraphicsIniPath).parent_path());
    WriteInput(TMapPack::sMapDirectory + "Fuzz/0.mmp", nullptr, 0);
    TGameObjectsProvider::CurrentMapPack = TMapPack::Create("Fuzz");
}

// Talvessa's map file: loaded as map 0 of its pack, the player placed on its
// start, one step of the player and one pass over the objects (which may
// take the exit to the next map, of which the pack has none).
void MapFile(const uint8_t* data, size_t size) {
    using P = TGameObjectsProvider;
    PrepareTalvessa();
    WriteInput(TMapPack::sMapDirectory + "Fuzz/0.mmp", data, size);
    tlAllObjects.Clear();
    P::iCurrentMapNumber = 0;
    P::CurrentMap = nullptr;
    P::CurrentPlayer = TPlayer::Create(TVector2D(1.0f, 1.0f));
    P::CurrentMap = P::CurrentMapPack->GetMap(0);
    P::SetPlayerPosition();
    if (!P::CurrentMap) return;
    P::CurrentPlayer->Move();
    TGameObject::UpdateAll();
}

// Talvessa's INI files: the input as the pack list and as Graphics.ini, read
// as start-up reads them, then the three keys the settings write, read again.
void IniFile(const uint8_t* data, size_t size) {
    PrepareTalvessa();
    const std::string& ini = TMyGraphics::sGraphicsIniPath;
    WriteInput(TMapPack::sMapPacksIniPath, data, size);
    WriteInput(ini, data, size);
    TMapPack::tlAllMapPacks.Clear();
    TMapPack::INIT();
    TMapPack::GetMapPack("Tutorial");

    const int64_t rows = fw::StringToInt(SearchInFile("Maininfos", "Maxsolutions", ini));
    for (int64_t r = 1; r <= rows; ++r) {
        for (std::string key : {"X", "Y"}) {
            key += std::to_string(r);
            fw::StringToInt(SearchInFile("Possible Solutions", key, ini));
        }
    }
    for (const char* key : {"YSolution", "XSolution", "Fullscreen"}) SearchInFile("Standard", key, ini);
    WriteCompleteFile("Standard", "XSolution", "1024", ini);
    WriteCompleteFile("Standard", "YSolution", "768", ini);
    WriteCompleteFile("Standard", "Fullscreen", "0", ini);
    for (const char* key : {"XSolution", "YSolution", "Fullscreen"}) SearchInFile("Standard", key, ini);
}

// snakes' Config.ini: read, the settings taken as start-up and the menu take
// them, the key names looked up, written back, read again: the same sections
// and pairs must come back.
void ConfigIni(const uint8_t* data, size_t size) {
    WriteInput(kSettingsFile, data, size);
    ConfigFilePtr cfg = ConfigFile::LoadConfig(kSettingsFile);
    const std::map<std::string, ConfigFile::Pairs> read = *cfg->Data;
    ReadSettings(*cfg);
    ReloadSettings(cfg);
    for (int player = 0; player < 2; ++player) ReadPlayerKeys(*cfg, player);
    cfg->changed = 1;
    ConfigFile::Close(cfg);
    ConfigFilePtr again = ConfigFile::LoadConfig(kSettingsFile);
    Check(*again->Data == read, "Config.ini does not read back as it was written");
}

void Png(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes = WithPngChecksums(data, size);
    const fw::TPixmapPtr pixmap = fw::LoadPixmapPNG(bytes.data(), bytes.size());
    if (!pixmap) return;
    Check(pixmap->width > 0 && pixmap->height > 0 &&
              pixmap->pixels.size() == static_cast<size_t>(pixmap->width) * pixmap->height * 4,
          "a decoded picture's pixels do not match its size");
}

void Ogg(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes = WithOggChecksums(data, size);
    const fw::TSoundDataPtr sound = fw::DecodeOggVorbis(bytes.data(), bytes.size());
    if (!sound) return;
    Check((sound->channels == 1 || sound->channels == 2) && sound->rate > 0 && !sound->samples.empty() &&
              sound->samples.size() % static_cast<size_t>(sound->channels) == 0,
          "a decoded sound is not whole frames of one or two channels");
}

// The scripted mode's script: parsed, then every event delivered.
void Script(const uint8_t* data, size_t size) {
    fw::internal::StartScript(std::string(reinterpret_cast<const char*>(data), size));
    while (fw::internal::ScriptDeliverNextEvent()) {
    }
}

}  // namespace

const std::vector<Target>& Targets() {
    static const std::vector<Target> targets = {
        {"map", MapFile}, {"ini", IniFile}, {"config", ConfigIni}, {"png", Png}, {"ogg", Ogg}, {"script", Script},
    };
    return targets;
}

const Target* FindTarget(const std::string& name) {
    for (const Target& target : Targets())
        if (name == target.name) return &target;
    return nullptr;
}

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

}  // namespace fuzz
