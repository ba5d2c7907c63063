// The files carried inside the program, and the pictures' layout: the cells
// that the game draws hold a picture, the cells it calls empty are clear.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "PictureLayout.h"
#include "SnakesFiles.h"
#include "Startup.h"
#include "framework/Embedded.h"
#include "framework/Pixmap.h"

namespace {

std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// How much of the rectangle is covered, and whether anything is.
struct Coverage {
    int opaque = 0;   // alpha 128 and above
    int visible = 0;  // alpha above 0
    int area = 0;
};

Coverage Cover(const fw::TPixmap& pix, const layout::Cell& r) {
    Coverage c;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            const uint8_t a = pix.PixelPtr(x, y)[3];
            c.opaque += a >= 128;
            c.visible += a > 0;
            ++c.area;
        }
    return c;
}

fw::TPixmapPtr Embedded(const std::string& name) {
    const unsigned char* data = nullptr;
    std::size_t length = 0;
    if (!fw::EmbeddedFileData(name, data, length)) return nullptr;
    return fw::LoadPixmapPNG(data, length);
}

TEST(EmbeddedFiles, CarryTheBuiltFilesUnderTheGamesNames) {
    RegisterSnakesFiles();
    // All nine, named as the game opens them; the bytes are the built files'.
    const std::pair<const char*, const char*> files[] = {
        {"gfx\\land.png", "gfx/land.png"},         {"gfx\\Schlange.png", "gfx/Schlange.png"},
        {"gfx\\Partikel.png", "gfx/Partikel.png"}, {"gfx\\GUI.png", "gfx/GUI.png"},
        {"Sounds\\Music.ogg", "Sounds/Music.ogg"}, {"Sounds\\Drip.ogg", "Sounds/Drip.ogg"},
        {"Sounds\\Ouch.ogg", "Sounds/Ouch.ogg"},   {"gfx\\GuiText.png", "gfx/GuiText.png"},
        {"gfx\\Logo.png", "gfx/Logo.png"},
    };
    for (auto [name, file] : files) {
        SCOPED_TRACE(name);
        const unsigned char* data = nullptr;
        std::size_t length = 0;
        ASSERT_TRUE(fw::EmbeddedFileData(name, data, length));
        const std::vector<unsigned char> built = ReadBytes(std::string(SNAKES_ASSETS_DIR "/") + file);
        ASSERT_FALSE(built.empty());
        EXPECT_EQ(std::vector<unsigned char>(data, data + length), built);
        // Pictures: 8-bit RGBA, not interlaced (IHDR bit depth, colour type, interlace).
        if (std::string(file).ends_with(".png")) {
            ASSERT_GE(length, 29u);
            EXPECT_EQ(data[24], 8);
            EXPECT_EQ(data[25], 6);
            EXPECT_EQ(data[28], 0);
        }
    }
    // Exactly as written: a slash or another case is not the same file.
    const unsigned char* data = nullptr;
    std::size_t length = 0;
    EXPECT_FALSE(fw::EmbeddedFileData("gfx/land.png", data, length));
    EXPECT_FALSE(fw::EmbeddedFileData("gfx\\Land.png", data, length));
}

// A picture or sound that is not there, or is no picture or sound, ends the
// program with an error naming it: the game would otherwise draw a white box
// for the picture and play nothing for the sound.
TEST(EmbeddedFiles, ANameNotCarriedOrBytesThatDoNotDecodeEndTheProgramNamingTheFile) {
    static const unsigned char kNotAFile[] = "neither PNG nor Ogg";
    fw::EmbeddedFileAdd("gfx\\Broken.png", kNotAFile, sizeof kNotAFile);
    fw::EmbeddedFileAdd("Sounds\\Broken.ogg", kNotAFile, sizeof kNotAFile);
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[] { LoadEmbeddedPicture("gfx\\land.PNG"); }, "^No file 'gfx\\\\land.PNG' is embedded in the program\n$"},
        {[] { LoadEmbeddedSound("Sounds/Ouch.ogg", 0); }, "^No file 'Sounds/Ouch.ogg' is embedded in the program\n$"},
        {[] { LoadEmbeddedPicture("gfx\\Broken.png"); },
         "^The embedded file 'gfx\\\\Broken.png' cannot be decoded\n$"},
        {[] { LoadEmbeddedSound("Sounds\\Broken.ogg", 0); },
         "^The embedded file 'Sounds\\\\Broken.ogg' cannot be decoded\n$"},
    };
    for (const auto& [load, message] : cases) EXPECT_EXIT(load(), ::testing::ExitedWithCode(1), message) << message;
}

TEST(Pictures, DrawnCellsHoldAPictureAndEmptyCellsAreClear) {
    RegisterSnakesFiles();
    for (const layout::Picture& p : layout::Pictures()) {
        SCOPED_TRACE(p.name);
        fw::TPixmapPtr pix = Embedded(p.name);
        ASSERT_TRUE(pix);
        ASSERT_EQ(pix->width, p.width);
        ASSERT_EQ(pix->height, p.height);
        for (const layout::Cell& r : p.drawn) {
            const Coverage c = Cover(*pix, r);
            EXPECT_GE(c.opaque * 8, c.area) << "drawn cell at " << r.x << "," << r.y;
        }
        for (const layout::Cell& r : p.empty) EXPECT_EQ(Cover(*pix, r).visible, 0) << "empty cell at " << r.x << "," << r.y;
    }
}

TEST(Pictures, LandAtlasRepeatsTheTilesLastRowBelowThem) {
    // The arena's tiles end on their cells' bottom edge, where linear
    // filtering also reads the row below: that row must be the tile's own.
    RegisterSnakesFiles();
    fw::TPixmapPtr pix = Embedded("gfx\\land.png");
    ASSERT_TRUE(pix);
    for (int x = 0; x < 80; ++x)
        for (int c = 0; c < 4; ++c) ASSERT_EQ(pix->PixelPtr(x, 16)[c], pix->PixelPtr(x, 15)[c]) << x << ", channel " << c;
    // The floor and the border block are opaque there.
    EXPECT_EQ(Cover(*pix, {0, 16, 32, 1}).opaque, 32);
}

TEST(Pictures, SnakeAtlasIsGreyAndShapedForTheWayPartsAreTurned) {
    RegisterSnakesFiles();
    fw::TPixmapPtr pix = Embedded("gfx\\Schlange.png");
    ASSERT_TRUE(pix);
    for (int look = 0; look < 8; ++look) {
        SCOPED_TRACE(look);
        const int top = 16 * look;
        int bright = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 48; ++x) {
                const uint8_t* p = pix->PixelPtr(x, top + y);
                if (p[3] == 0) continue;
                // Grey, so that the snake's colour multiplies in unchanged.
                ASSERT_EQ(p[0], p[1]);
                ASSERT_EQ(p[1], p[2]);
                bright += (x < 16 && p[0] >= 170);
            }
        // The body part is mostly light...
        EXPECT_GE(bright, 80);
        // ...and the same mirrored left to right, so either side may face the head.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x) {
                const uint8_t* l = pix->PixelPtr(x, top + y);
                const uint8_t* r = pix->PixelPtr(15 - x, top + y);
                ASSERT_NEAR(l[0], r[0], 2) << x << "," << y;
                ASSERT_NEAR(l[3], r[3], 2) << x << "," << y;
            }
        // The head's snout reaches the right edge of its cell; the tail's tip
        // lies at the left edge and its wide end at the right.
        EXPECT_GT(pix->PixelPtr(16 + 15, top + 8)[3], 128);
        EXPECT_LT(pix->PixelPtr(16 + 15, top + 1)[3], 64);
        EXPECT_GT(Cover(*pix, {32 + 9, top, 2, 16}).opaque, 3 * Cover(*pix, {32 + 1, top, 2, 16}).opaque);
        EXPECT_GT(Cover(*pix, {32, top + 7, 2, 2}).visible, 0);
    }
}

TEST(Pictures, ColoursThatTheMenuAndParticlesRelyOn) {
    RegisterSnakesFiles();
    // Labels red; the minus and plus icons light, so that red shows on them.
    fw::TPixmapPtr text = Embedded("gfx\\GuiText.png");
    ASSERT_TRUE(text);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const uint8_t* p = text->PixelPtr(x, y);
            if (p[3] < 255) continue;
            ASSERT_GT(p[0], p[1] + 40) << x << "," << y;
            ASSERT_GT(p[0], p[2] + 40) << x << "," << y;
        }
    for (int icon = 0; icon < 2; ++icon) {
        long sum = 0;
        int n = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const uint8_t* p = text->PixelPtr(128 + 16 * icon + x, y);
                if (p[3] < 255) continue;
                sum += p[0];
                ++n;
            }
        ASSERT_GT(n, 0);
        EXPECT_GT(sum / n, 150) << "icon " << icon;
    }
    // The spawn ring is light yellow, so that a player's colour shows on it.
    fw::TPixmapPtr particles = Embedded("gfx\\Partikel.png");
    ASSERT_TRUE(particles);
    const uint8_t* ring = particles->PixelPtr(32 + 16 + 10, 32 + 16);
    EXPECT_GT(ring[3], 200);
    EXPECT_GT(ring[0], 230);
    EXPECT_GT(ring[1], 220);
    EXPECT_LT(ring[2], ring[1]);
}

}  // namespace
