// The pictures and settings files Talvessa loads, as the build leaves them.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kData = TALVESSA_DATA_DIR;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The decoded pixels plus the header's bit depth and colour type as stored, before any conversion.
struct Picture {
    int w = 0, h = 0;
    int bitDepth = 0, colorType = 0;
    std::vector<uint8_t> rgba;
    // Four bytes per pixel, rows from the top: in a 64-wide picture, (1, 2) starts at (2 * 64 + 1)
    // * 4 = 516.
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
};

Picture LoadPicture(const fs::path& path) {
    Picture p;
    const std::string bytes = ReadBytes(path);
    // The header as stored: the game's loader gets 8-bit RGBA as it is.
    if (bytes.size() < 33 || bytes.compare(1, 3, "PNG") != 0) return p;
    // Bytes 24 and 25 come after the signature (8 bytes), the chunk length and type (8) and the
    // width and height (8).
    p.bitDepth = static_cast<uint8_t>(bytes[24]);
    p.colorType = static_cast<uint8_t>(bytes[25]);
    png_image image;
    // libpng's simplified API needs a zeroed struct with the version set before it reads.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return p;
    // Asking for RGBA converts any stored format, so the header bytes read above are the only
    // check of what is actually stored.
    image.format = PNG_FORMAT_RGBA;
    p.rgba.resize(PNG_IMAGE_SIZE(image));
    // Width and height are set only on success, so any failure returns 0 by 0 and the size
    // assertions then fail.
    if (!png_image_finish_read(&image, nullptr, p.rgba.data(), 0, nullptr)) return p;
    p.w = static_cast<int>(image.width);
    p.h = static_cast<int>(image.height);
    return p;
}

enum class Ground { Opaque, Icon };

// The player's figure stops 10.5 pixels short of a blocked cell's edge, so it
// is about 20 pixels across; walls are blocks, items icons on clear ground.
const struct {
    const char* path;
    int w, h;
    // Opaque needs every pixel at alpha 255. Icon needs a clear top-left corner and more than an
    // eighth of the pixels clear.
    Ground ground;
} kPictures[] = {
    {"Map/TileSetInner.png", 64, 32, Ground::Opaque},   {"Player/Player.png", 20, 20, Ground::Icon},
    {"Player/Light.png", 128, 128, Ground::Icon},       {"Objects/ExitImage.png", 64, 32, Ground::Icon},
    {"Objects/FireWall.png", 32, 32, Ground::Opaque},   {"Objects/WaterWall.png", 32, 32, Ground::Opaque},
    {"Objects/EarthWall.png", 32, 32, Ground::Opaque},  {"Objects/WindWall.png", 32, 32, Ground::Opaque},
    {"Objects/FireItem.png", 32, 32, Ground::Icon},     {"Objects/WaterItem.png", 32, 32, Ground::Icon},
    {"Objects/EarthItem.png", 32, 32, Ground::Icon},    {"Objects/WindItem.png", 32, 32, Ground::Icon},
    {"Objects/Key.png", 32, 32, Ground::Icon},
};

TEST(Pictures, HaveTheirSizeFormatAndGround) {
    for (const auto& pic : kPictures) {
        SCOPED_TRACE(pic.path);
        const Picture p = LoadPicture(fs::path(kData) / "gfx" / pic.path);
        ASSERT_EQ(p.w, pic.w);
        ASSERT_EQ(p.h, pic.h);
        EXPECT_EQ(p.bitDepth, 8);
        EXPECT_EQ(p.colorType, PNG_COLOR_TYPE_RGBA);
        int clear = 0, solid = 0;
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x) {
                // Alpha is byte 3; pixels with an alpha between 0 and 255 count as neither clear
                // nor solid.
                clear += p.At(x, y)[3] == 0;
                solid += p.At(x, y)[3] == 255;
            }
        if (pic.ground == Ground::Opaque) {
            EXPECT_EQ(solid, p.w * p.h);
        } else {
            EXPECT_EQ(p.At(0, 0)[3], 0) << "corner not clear";
            // For 32 by 32 pictures, that means more than 128 clear pixels.
            EXPECT_GT(clear, p.w * p.h / 8);
        }
    }
}

// Averages (r + g + b) / 3 over columns x0 to x1 - 1 in every row.
double MeanBrightness(const Picture& p, int x0, int x1) {
    double sum = 0;
    for (int y = 0; y < p.h; ++y)
        for (int x = x0; x < x1; ++x) sum += (p.At(x, y)[0] + p.At(x, y)[1] + p.At(x, y)[2]) / 3.0;
    return sum / ((x1 - x0) * p.h);
}

// Floor is light, rock clearly darker but not black like the screen outside
// the map, and floors repeat without a visible seam.
TEST(Pictures, TilesAreDistinctAndFloorIsSeamless) {
    const Picture p = LoadPicture(fs::path(kData) / "gfx/Map/TileSetInner.png");
    ASSERT_EQ(p.w, 64);
    // The left 32 columns are the floor tile and the right 32 the rock.
    const double floor = MeanBrightness(p, 0, 32), rock = MeanBrightness(p, 32, 64);
    EXPECT_GT(floor, 170);
    EXPECT_GT(rock, 40);
    EXPECT_GT(floor - rock, 80);

    auto diff = [&](int xa, int ya, int xb, int yb) {
        int d = 0;
        // Sums the absolute differences over red, green and blue.
        for (int c = 0; c < 3; ++c) d += std::abs(p.At(xa, ya)[c] - p.At(xb, yb)[c]);
        return d;
    };
    // Across the wrap the colours change no more than between neighbours
    // inside the tile.
    double inner = 0, wrap = 0;
    for (int i = 0; i < 32; ++i) {
        // Each row and each column adds 31 neighbour pairs, giving 2 * 32 * 31 = 1984 pairs in
        // all.
        for (int j = 0; j + 1 < 32; ++j) inner += diff(j, i, j + 1, i) + diff(i, j, i, j + 1);
        // The wrap pairs the last column with the first and the last row with the first: 64 pairs.
        wrap += diff(31, i, 0, i) + diff(i, 31, i, 0);
    }
    // Compares the average difference per pair, not the totals.
    EXPECT_LE(wrap / 64, inner / (2 * 32 * 31));
}

TEST(Pictures, ExitFramesDiffer) {
    const Picture p = LoadPicture(fs::path(kData) / "gfx/Objects/ExitImage.png");
    ASSERT_EQ(p.w, 64);
    int differing = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) differing += std::memcmp(p.At(x, y), p.At(x + 32, y), 4) != 0;
    // More than 100 of the 1024 pixels must differ.
    EXPECT_GT(differing, 100);
}

// Two runs of the generator give the same bytes as the build's pictures.
TEST(Pictures, GeneratorIsDeterministic) {
    const fs::path scratch = TALVESSA_TEST_SCRATCH;
    for (const char* run : {"a", "b"}) {
        // Removing the folder first stops files left by an earlier run from passing the test.
        fs::remove_all(scratch / run);
        // Both paths are quoted so that spaces in them survive the shell.
        const std::string cmd = std::string("\"") + TALVESSA_GFXGEN + "\" \"" + (scratch / run).string() + "\"";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    for (const auto& pic : kPictures) {
        const std::string built = ReadBytes(fs::path(kData) / "gfx" / pic.path);
        ASSERT_FALSE(built.empty()) << pic.path;
        EXPECT_EQ(ReadBytes(scratch / "a" / pic.path), built) << pic.path;
        EXPECT_EQ(ReadBytes(scratch / "b" / pic.path), built) << pic.path;
    }
}

TEST(SettingsFiles, AreCopiedByteForByteWithCrLfLines) {
    for (const char* name : {"Graphics.ini", "MapPacks.ini"}) {
        SCOPED_TRACE(name);
        const std::string built = ReadBytes(fs::path(kData) / "bin/INIs" / name);
        // The built file is compared against the source copy, so any change to its line ends in
        // the build fails.
        EXPECT_EQ(built, ReadBytes(fs::path(TALVESSA_DATA_SOURCES) / "ini" / name));
        ASSERT_FALSE(built.empty());
        EXPECT_EQ(built.back(), '\n');
        for (size_t i = 0; i < built.size(); ++i) {
            if (built[i] == '\n') {
                // i > 0 guards the look-back; a '\n' at byte 0 counts as bare.
                EXPECT_TRUE(i > 0 && built[i - 1] == '\r') << "bare LF at byte " << i;
            }
        }
    }
    EXPECT_EQ(ReadBytes(fs::path(kData) / "bin/INIs/MapPacks.ini"), "Tutorial\r\n");
}

// Each key stands in its section as "key=value".
TEST(SettingsFiles, GraphicsIniHoldsTheResolutionTable) {
    std::ifstream in(fs::path(kData) / "bin/INIs/Graphics.ini", std::ios::binary);
    std::string line, section;
    std::vector<std::string> found;
    while (std::getline(in, line)) {
        // getline splits on '\n' only, so the '\r' of each CRLF line is dropped here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[') section = line;
        else if (!line.empty()) found.push_back(section + line);
    }
    const std::vector<std::string> expected = {
        "[Maininfos]Maxsolutions=6",
        "[Possible Solutions]X1=640",  "[Possible Solutions]Y1=480",  "[Possible Solutions]X2=800",
        "[Possible Solutions]Y2=600",  "[Possible Solutions]X3=1024", "[Possible Solutions]Y3=768",
        "[Possible Solutions]X4=1280", "[Possible Solutions]Y4=720",  "[Possible Solutions]X5=1280",
        "[Possible Solutions]Y5=1024", "[Possible Solutions]X6=1920", "[Possible Solutions]Y6=1080",
        "[Standard]XSolution=1024",    "[Standard]YSolution=768",     "[Standard]Fullscreen=0",
    };
    // The whole list is compared, so a wrong order, an extra key or a missing key all fail.
    EXPECT_EQ(found, expected);
}

}  // namespace
