/*
 * Implements the fixtures and file helpers declared in TestSupport.h. GameTest::SetUp moves each
 * test into its own new temporary folder and clears the game's global lists and provider pointers.
 * TearDown closes the graphics, lifts injected keys, returns to the old folder and deletes the
 * temporary one. PlayTest adds the registered pictures, a 6 by 6 map and a player on top of that.
 * MapFile builds a map file in memory as little-endian ints and writes it through WriteBytes,
 * which the text helper also uses.
 */
#include "TestSupport.h"
#include "tests/talvessa/GamePictures.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "Includes/GameObjectClass.h"
#include "Includes/GameObjectsProviderClass.h"
#include "Includes/ImageTypes.h"
#include "Includes/INIWriter.h"
#include "Includes/MapPackClass.h"
#include "Includes/PlayerClass.h"
#include "framework/Draw2D.h"
#include "framework/Graphics.h"
#include "framework/Pixmap.h"
#include "framework/sdl/Internal.h"

namespace fs = std::filesystem;

void GameTest::SetUp() {
    oldDir_ = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "talvessa_test_XXXXXX").string();
    // mkdtemp creates the folder and replaces the XXXXXX in place, so pattern then holds the real
    // name; null means no folder could be made.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    // Working inside the folder puts every relative path the game reads or writes in this fresh
    // location.
    fs::current_path(dir_);

    // Clearing the shared lists and provider pointers keeps the objects, images and maps of one
    // test out of the next.
    tlAllObjects.Clear();
    tlLoadedImages.Clear();
    tlInputLines.Clear();
    TMapPack::tlAllMapPacks.Clear();
    TGameObjectsProvider::CurrentMap = nullptr;
    TGameObjectsProvider::CurrentPlayer = nullptr;
    TGameObjectsProvider::CurrentTileSet = nullptr;
    TGameObjectsProvider::CurrentMapPack = nullptr;
    TGameObjectsProvider::iCurrentMapNumber = 0;
}

void GameTest::TearDown() {
    fw::EndGraphics();
    for (int key : {37, 38, 39, 40}) fw::internal::InjectKey(key, false);
    // The test leaves the temporary folder before removing it, because it is still the working
    // directory.
    fs::current_path(oldDir_);
    fs::remove_all(dir_);
}

void GameTest::WriteText(const std::string& path, const std::string& text) {
    WriteBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
}

std::string GameTest::ReadText(const std::string& path) {
    const std::vector<unsigned char> bytes = FileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

void GameTest::WritePicture(const std::string& path, int w, int h) {
    const fw::TPixmapPtr pixmap = fw::TPixmap::Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixmap->WritePixel(x, y, 0xFF000000u + (y / 32) * (w / 32) + x / 32 + 1);
    if (fs::path(path).has_parent_path()) fs::create_directories(fs::path(path).parent_path());
    ASSERT_TRUE(fw::SavePixmapPNG(*pixmap, path));
}

void GameTest::RegisterGamePictures() {
    // The pictures are written before TPlayer::Init and TGameObject::INITAll, so the files exist
    // when those look them up.
    for (const char* path : talvessa_test::kSquarePictures) WritePicture(path, 32, 32);
    WritePicture(talvessa_test::kExitPicture, 64, 32);
    TPlayer::Init();
    TGameObject::INITAll();
}

void GameTest::OpenGameScreen(int w, int h) {
    fw::AutoMidHandle(true);
    fw::Graphics(w, h);
    fw::SetBlend(fw::ALPHABLEND);
    fw::SetColor(255, 255, 255);
    fw::SetAlpha(1);
    fw::SetClsColor(0, 0, 0);
    fw::Cls();
}

fw::TPixmapPtr GameTest::DrawnFrame() {
    // Flushes queued 2D drawing first, so the read-back holds everything drawn so far.
    fw::internal::Draw2DFlush();
    return fw::internal::ReadBackBuffer();
}

void PlayTest::SetUp() {
    GameTest::SetUp();
    RegisterGamePictures();
    TGameObjectsProvider::CurrentMap = TGameMap::Create(TVector2D(6, 6));
    TGameObjectsProvider::CurrentPlayer = TPlayer::Create(TVector2D(1, 1));
}

MapFile::MapFile(int32_t width, int32_t height) : w(width), h(height) {
    // A zero or negative size leaves the layers empty, so MapFile(0, 0) holds nothing but object
    // records.
    if (w > 0 && h > 0) layers.assign(static_cast<size_t>(3) * w * h, 0);
}

// x is the outer index and y the inner one. On a 6 by 6 map, layer 1, x 2, y 3 lands at (1 * 6 +
// 2) * 6 + 3 = 51.
int32_t& MapFile::At(int layer, int x, int y) { return layers[(static_cast<size_t>(layer) * w + x) * h + y]; }

MapFile& MapFile::Object(int ident, int x, int y) {
    records.insert(records.end(), {ident, x, y});
    return *this;
}

std::vector<unsigned char> MapFile::Bytes() const {
    std::vector<unsigned char> out;
    auto put = [&](int32_t v) {
        // Writes the low byte first: 258 becomes 02 01 00 00.
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * i)));
    };
    put(w);
    put(h);
    // The dark flag is a single byte between the size and the layers.
    out.push_back(dark);
    for (int32_t v : layers) put(v);
    for (int32_t v : records) put(v);
    return out;
}

void MapFile::Save(const std::string& path) const { WriteBytes(path, Bytes()); }

std::vector<unsigned char> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    if (fs::path(path).has_parent_path()) fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
