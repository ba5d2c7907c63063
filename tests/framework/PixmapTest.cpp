/*
 * Checks fw::TPixmap, its PNG loader and its saver, and how they react to bad input. Pixels are
 * written and read as ARGB words, while the byte buffer holds them as R, G, B, A. Windows copy a
 * rectangle and leave clear whatever falls outside the pixmap. One-row PNGs in every colour type
 * are made by libpng itself through Encode, then decoded and compared. Saved files must be
 * byte-identical and are reloaded from disk and from the embedded files; broken, truncated or
 * oversized input must give null, while very tightly compressed valid pictures must still load.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>

#include <csetjmp>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "framework/Embedded.h"
#include "framework/Pixmap.h"

namespace {

TEST(Pixmap, PixelsAndWindows) {
    // Three by two pixels at four bytes each make the 24 bytes checked below.
    auto pix = fw::TPixmap::Create(3, 2);
    EXPECT_EQ(pix->pixels, std::vector<uint8_t>(24, 0));  // starts transparent black
    pix->WritePixel(0, 0, 0xFFFFFFFFu);
    pix->WritePixel(2, 1, 0x80102030u);
    pix->WritePixel(-1, 0, 0xFFFFFFFFu);  // outside: ignored
    pix->WritePixel(3, 0, 0xFFFFFFFFu);
    EXPECT_EQ(pix->ReadPixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(pix->ReadPixel(2, 1), 0x80102030u);
    // The word 0x80102030 lands in memory as 0x10, 0x20, 0x30, 0x80, so the buffer order is R, G,
    // B, A and not the word's A, R, G, B.
    const uint8_t* p = pix->PixelPtr(2, 1);
    EXPECT_EQ((std::vector<uint8_t>{p[0], p[1], p[2], p[3]}), (std::vector<uint8_t>{0x10, 0x20, 0x30, 0x80}));
    // A read outside the pixmap, here y = 2 on a height of 2, gives 0 instead of failing.
    EXPECT_EQ(pix->ReadPixel(0, 2), 0u);
    EXPECT_EQ(pix->ReadPixel(-5, -5), 0u);

    // A window reaching past the pixmap copies what overlaps and is clear elsewhere.
    auto win = pix->Window(1, 0, 3, 3);
    ASSERT_EQ(win->width, 3);
    ASSERT_EQ(win->height, 3);
    // Window pixel (1, 1) is pixmap pixel (1+1, 0+1) = (2, 1); window pixel (2, 1) maps to x = 3,
    // past the width of 3, so it stays clear.
    EXPECT_EQ(win->ReadPixel(1, 1), 0x80102030u);
    EXPECT_EQ(win->ReadPixel(2, 1), 0u);
    EXPECT_EQ(win->ReadPixel(0, 2), 0u);
    // With the origin at (-1, -1), window pixel (1, 1) is pixmap pixel (0, 0), and window pixel
    // (0, 0) lies outside the pixmap.
    auto left = pix->Window(-1, -1, 2, 2);
    EXPECT_EQ(left->ReadPixel(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(left->ReadPixel(0, 0), 0u);
}

// Encodes a one-row picture in any PNG layout with libpng itself.
struct PngLayout {
    const char* label;
    int colorType;
    int bitDepth;
    // For depths below 8 the pixels are packed into bytes high bits first, as PNG stores them.
    std::vector<uint8_t> row;          // raw bytes of the single row
    int width;
    // Handed to PLTE when not empty; the index values in row refer to these entries.
    std::vector<png_color> palette;
    std::vector<uint8_t> paletteAlpha; // tRNS for palettes
    bool rgbKey = false;               // tRNS colour key (10, 20, 30) for RGB
    // With PNG_INTERLACE_ADAM7 the row is handed to libpng once for each pass.
    int interlace = PNG_INTERLACE_NONE;
};

// libpng write callback: png_get_io_ptr returns the vector given to png_set_write_fn, and each
// block libpng produces is appended to it.
void Append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

bool EncodeInto(const PngLayout& layout, std::vector<unsigned char>& out, png_structp png, png_infop info) {
    // libpng reports an error by jumping back here, where setjmp then returns nonzero, so any
    // failure while encoding makes EncodeInto return false.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, &out, Append, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(layout.width), 1, layout.bitDepth, layout.colorType, layout.interlace,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!layout.palette.empty())
        png_set_PLTE(png, info, layout.palette.data(), static_cast<int>(layout.palette.size()));
    if (!layout.paletteAlpha.empty())
        png_set_tRNS(png, info, layout.paletteAlpha.data(), static_cast<int>(layout.paletteAlpha.size()), nullptr);
    // A colour-key tRNS makes every RGB pixel equal to (10, 20, 30) transparent; the "rgb8 colour
    // key" case relies on its first pixel having exactly that colour.
    if (layout.rgbKey) {
        png_color_16 key{};
        key.red = 10;
        key.green = 20;
        key.blue = 30;
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_write_info(png, info);
    // png_set_interlace_handling returns the number of passes, 1 without interlacing and 7 for
    // Adam7; the full row goes in on each pass and libpng takes the pixels that belong to it.
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass) png_write_row(png, layout.row.data());
    png_write_end(png, info);
    return true;
}

std::vector<unsigned char> Encode(const PngLayout& layout) {
    // Null error arguments keep libpng's default handler, which jumps to the buffer that
    // EncodeInto sets with setjmp.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<unsigned char> out;
    const bool ok = EncodeInto(layout, out, png, info);
    // The write structs are destroyed on both paths, and a failed encode becomes an empty vector,
    // which the tests treat as a failure.
    png_destroy_write_struct(&png, &info);
    if (!ok) out.clear();
    return out;
}

TEST(Pixmap, DecodesEveryLayoutToRgba) {
    // The expected words follow from the row bytes: gray1 byte 0x80 holds bit 1 then bit 0, white
    // then black; gray alpha (50, 200) gives 0xC8323232; palette index 1 picks (4, 5, 6); the
    // 4-bit row 0x01 holds index 0, which has alpha 128, then index 1, which has no tRNS entry and
    // stays opaque; in the 16-bit case alpha 0x8000 comes out as 0x80.
    const struct {
        PngLayout layout;
        bool hasAlpha;
        uint32_t first, second;  // ARGB of the first two pixels
    } cases[] = {
        {{"rgb8", PNG_COLOR_TYPE_RGB, 8, {10, 20, 30, 40, 50, 60}, 2, {}, {}}, false, 0xFF0A141E, 0xFF28323C},
        {{"rgb8 colour key", PNG_COLOR_TYPE_RGB, 8, {10, 20, 30, 40, 50, 60}, 2, {}, {}, true}, true, 0x000A141E,
         0xFF28323C},
        {{"gray8", PNG_COLOR_TYPE_GRAY, 8, {100, 7}, 2, {}, {}}, false, 0xFF646464, 0xFF070707},
        {{"gray1", PNG_COLOR_TYPE_GRAY, 1, {0x80}, 2, {}, {}}, false, 0xFFFFFFFF, 0xFF000000},
        {{"gray alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, {50, 200, 0, 0}, 2, {}, {}}, true, 0xC8323232, 0x00000000},
        {{"palette", PNG_COLOR_TYPE_PALETTE, 8, {1, 0}, 2, {{1, 2, 3}, {4, 5, 6}}, {}}, false, 0xFF040506,
         0xFF010203},
        {{"palette tRNS", PNG_COLOR_TYPE_PALETTE, 4, {0x01}, 2, {{1, 2, 3}, {4, 5, 6}}, {128}}, true, 0x80010203,
         0xFF040506},
        {{"rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16, {0xFF, 0xFF, 0, 0, 0, 0, 0x80, 0x00, 0, 0, 0, 0, 0, 0, 0, 0}, 2, {},
          {}},
         true, 0x80FF0000, 0x00000000},
        {{"rgba8 interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, {1, 2, 3, 4, 5, 6, 7, 8}, 2, {}, {}, false,
          PNG_INTERLACE_ADAM7},
         true, 0x04010203, 0x08050607},
    };
    for (const auto& c : cases) {
        const std::vector<unsigned char> png = Encode(c.layout);
        // ASSERT ends the whole test at the first layout that libpng refuses to encode, instead of
        // feeding an empty buffer to the loader.
        ASSERT_FALSE(png.empty()) << c.layout.label;
        auto pix = fw::LoadPixmapPNG(png.data(), png.size());
        ASSERT_NE(pix, nullptr) << c.layout.label;
        EXPECT_EQ(pix->width, 2) << c.layout.label;
        EXPECT_EQ(pix->height, 1) << c.layout.label;
        // Both tRNS cases expect hasAlpha, so a tRNS chunk counts as alpha even without an alpha
        // channel.
        EXPECT_EQ(pix->hasAlpha, c.hasAlpha) << c.layout.label;
        EXPECT_EQ(pix->ReadPixel(0, 0), c.first) << c.layout.label;
        EXPECT_EQ(pix->ReadPixel(1, 0), c.second) << c.layout.label;
    }
}

// Bitwise CRC-32 in the reflected form that PNG chunk checksums use; 0u - (crc & 1u) is all ones
// when the low bit is set and zero otherwise, so the polynomial is XORed in only then.
uint32_t Crc32(const unsigned char* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Reads the whole file as raw bytes; a missing file gives an empty vector.
std::vector<unsigned char> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Pixmap, SaveAndLoadRoundTrip) {
    // The process id in the name gives each process its own folder.
    const std::string dir = ::testing::TempDir() + "fw_core_png_" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    auto pix = fw::TPixmap::Create(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) pix->WritePixel(x, y, 0x01000000u * static_cast<uint32_t>(x * 60) + 0x10203u * static_cast<uint32_t>(y * 5 + x));
    const std::string a = dir + "/a.png", b = dir + "/b.png";
    ASSERT_TRUE(fw::SavePixmapPNG(*pix, a));
    ASSERT_TRUE(fw::SavePixmapPNG(*pix, b));

    const std::vector<unsigned char> bytes = FileBytes(a);
    // Two saves of the same pixmap must match byte for byte; the tIME check below rules out a
    // timestamp chunk.
    EXPECT_EQ(bytes, FileBytes(b));  // same pixels, same bytes
    // The 8-byte signature and the 25-byte IHDR chunk make 33 bytes; IHDR data starts at offset 16
    // with width and height, so offset 24 is the bit depth, 25 the colour type and 28 the
    // interlace method.
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(bytes[24], 8);  // bit depth
    EXPECT_EQ(bytes[25], 6);  // RGBA
    EXPECT_EQ(bytes[28], 0);  // not interlaced
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()).find("tIME"), std::string::npos);

    auto loaded = fw::LoadPixmap(a);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->width, 5);
    EXPECT_EQ(loaded->height, 3);
    EXPECT_TRUE(loaded->hasAlpha);
    // The RGBA bytes come back unchanged, alpha included, so nothing is lost by the save at 8 bits
    // per channel.
    EXPECT_EQ(loaded->pixels, pix->pixels);

    // The same picture through the embedded files.
    static std::vector<unsigned char> embedded;
    embedded = bytes;
    fw::EmbeddedFileAdd("gfx\\round.png", embedded.data(), embedded.size());
    // The incbin:: prefix makes LoadPixmap read the name registered above instead of a file on
    // disk.
    auto fromIncbin = fw::LoadPixmap("incbin::gfx\\round.png");
    ASSERT_NE(fromIncbin, nullptr);
    EXPECT_EQ(fromIncbin->pixels, pix->pixels);

    EXPECT_EQ(fw::LoadPixmap(dir + "/missing.png"), nullptr);
    // An empty pixmap and a path in a missing folder both make the save return false.
    EXPECT_FALSE(fw::SavePixmapPNG(*fw::TPixmap::Create(0, 0), dir + "/empty.png"));
    EXPECT_FALSE(fw::SavePixmapPNG(*pix, dir + "/no/such/folder.png"));
    std::filesystem::remove_all(dir);
}

TEST(Pixmap, BrokenDataGivesNull) {
    PngLayout layout{"rgb8", PNG_COLOR_TYPE_RGB, 8, {10, 20, 30, 40, 50, 60}, 2, {}, {}};
    const std::vector<unsigned char> good = Encode(layout);
    ASSERT_NE(fw::LoadPixmapPNG(good.data(), good.size()), nullptr);

    std::vector<std::vector<unsigned char>> broken;
    broken.push_back({'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g', '!'});
    broken.push_back(std::vector<unsigned char>(good.begin(), good.begin() + 8));  // signature only
    // Cuts at 20 (inside the IHDR data), at 33 (just after IHDR), 20 bytes before the end, and one
    // byte before the end, which drops the last byte of the final checksum.
    for (size_t cut : {20ul, 33ul, good.size() - 20, good.size() - 1})            // truncated
        broken.push_back(std::vector<unsigned char>(good.begin(), good.begin() + static_cast<long>(cut)));
    auto badCrc = good;
    badCrc[29] ^= 0xFF;  // the IHDR checksum
    broken.push_back(badCrc);
    auto badSize = good;
    // Offsets 16 to 19 are the big-endian width, now 0x7F7F7F7F; the CRC covers the chunk type and
    // data, offsets 12 to 28 (17 bytes), and is written big-endian at 29 to 32, so only the width
    // is wrong.
    badSize[16] = badSize[17] = badSize[18] = badSize[19] = 0x7F;  // absurd width, checksum fixed below
    const uint32_t crc = Crc32(badSize.data() + 12, 17);
    for (int i = 0; i < 4; ++i) badSize[29 + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
    broken.push_back(badSize);
    auto noise = good;
    // From offset 41, where the data of the chunk after IHDR starts, up to the 12-byte IEND chunk
    // at the end, every byte is replaced by i*37 cut to a byte.
    for (size_t i = 41; i < noise.size() - 12; ++i) noise[i] = static_cast<unsigned char>(i * 37);
    broken.push_back(noise);

    for (size_t i = 0; i < broken.size(); ++i)
        EXPECT_EQ(fw::LoadPixmapPNG(broken[i].data(), broken[i].size()), nullptr) << "case " << i;
    // A null pointer with size 0 must give null as well.
    EXPECT_EQ(fw::LoadPixmapPNG(nullptr, 0), nullptr);
}

// The peak memory of this process so far, in KiB.
long PeakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss never falls, so the difference of two readings is how far the call in between
    // raised the peak.
    return usage.ru_maxrss;
}

// A header claiming 16384x16384 RGBA in a 142-byte file: refused before a
// 1 GiB picture is allocated and cleared.
TEST(Pixmap, HeaderClaimingMoreThanTheFileHoldsIsRefusedUnallocated) {
    const std::vector<unsigned char> bytes = FileBytes(std::string(REGRESSIONS_DIR) + "/png/claims-16384x16384.png");
    ASSERT_EQ(bytes.size(), 142u);
    const long before = PeakKiB();
    EXPECT_EQ(fw::LoadPixmapPNG(bytes.data(), bytes.size()), nullptr);
    // 64*1024 KiB is 64 MiB, far below the 16384*16384*4 = 1,073,741,824 bytes that the header
    // claims.
    EXPECT_LT(PeakKiB() - before, 64 * 1024);
}

// A picture of one colour (all bytes 0) packed as tightly as deflate can.
std::vector<unsigned char> EncodeBlank(int width, int height, int colorType, int bitDepth) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<unsigned char> out;
    // Eight bytes per pixel is enough for the widest row here, 16-bit RGBA, and all-zero bytes
    // make every pixel the same.
    std::vector<unsigned char> row(static_cast<size_t>(width) * 8, 0);
    // A one-entry palette for the palette case; index 0 in the zero row points to it.
    png_color colour{9, 8, 7};
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_write_fn(png, &out, Append, nullptr);
        // Level 9 makes deflate pack the blank rows as tightly as it can.
        png_set_compression_level(png, 9);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), bitDepth, colorType,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, &colour, 1);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) png_write_row(png, row.data());
        png_write_end(png, info);
    } else {
        out.clear();
    }
    png_destroy_write_struct(&png, &info);
    return out;
}

// The file holds little more than its stored pixel bytes / 1032 and still
// loads; the 1-bit picture is far smaller than its RGBA bytes / 1032, so only
// a bound on the stored bytes lets it through.
TEST(Pixmap, TightlyPackedPicturesOfEverySizeLoad) {
    const struct {
        int width, height, colorType, bitDepth;
    } cases[] = {
        {4096, 4096, PNG_COLOR_TYPE_GRAY, 1},     {1024, 1024, PNG_COLOR_TYPE_RGB_ALPHA, 8},
        {512, 512, PNG_COLOR_TYPE_RGB_ALPHA, 16}, {16384, 1, PNG_COLOR_TYPE_GRAY, 8},
        {1, 16384, PNG_COLOR_TYPE_PALETTE, 1},
    };
    // For 4096x4096 at 1 bit each stored row is 4096/8 = 512 bytes plus one filter byte, 2,101,248
    // bytes in all, against 67,108,864 bytes as RGBA.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " depth " + std::to_string(c.bitDepth));
        const std::vector<unsigned char> png = EncodeBlank(c.width, c.height, c.colorType, c.bitDepth);
        ASSERT_FALSE(png.empty());
        auto pix = fw::LoadPixmapPNG(png.data(), png.size());
        ASSERT_NE(pix, nullptr) << png.size() << " bytes";
        EXPECT_EQ(pix->width, c.width);
        EXPECT_EQ(pix->height, c.height);
    }
}

}  // namespace
