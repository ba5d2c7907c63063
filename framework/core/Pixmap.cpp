#include "framework/Pixmap.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <new>

#include "framework/Stream.h"

namespace fw {

// ---------------------------------------------------------------------------
// TPixmap

TPixmapPtr TPixmap::Create(int width, int height, int /*format*/, int /*align*/) {
    // Only RGBA8888 is kept in memory; rows are packed, so alignment is moot.
    auto pixmap = std::make_shared<TPixmap>();
    pixmap->width = std::max(width, 0);
    pixmap->height = std::max(height, 0);
    pixmap->pixels.assign(static_cast<size_t>(pixmap->width) * pixmap->height * 4, 0);
    return pixmap;
}

uint32_t TPixmap::ReadPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const uint8_t* p = PixelPtr(x, y);
    return (static_cast<uint32_t>(p[3]) << 24) | (static_cast<uint32_t>(p[0]) << 16) |
           (static_cast<uint32_t>(p[1]) << 8) | p[2];
}

void TPixmap::WritePixel(int x, int y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = PixelPtr(x, y);
    p[0] = static_cast<uint8_t>(argb >> 16);
    p[1] = static_cast<uint8_t>(argb >> 8);
    p[2] = static_cast<uint8_t>(argb);
    p[3] = static_cast<uint8_t>(argb >> 24);
}

TPixmapPtr TPixmap::Window(int x, int y, int w, int h) const {
    TPixmapPtr out = Create(w, h);
    out->hasAlpha = hasAlpha;
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + out->width, width), y1 = std::min(y + out->height, height);
    for (int sy = y0; sy < y1; ++sy)
        if (x1 > x0) std::memcpy(out->PixelPtr(x0 - x, sy - y), PixelPtr(x0, sy), static_cast<size_t>(x1 - x0) * 4);
    return out;
}

// ---------------------------------------------------------------------------
// PNG

namespace {

// Larger pictures are refused rather than risking a huge allocation from a
// corrupt header.
constexpr png_uint_32 kMaxSide = 16384;

// Deflate packs at most 258 bytes into 2 bits, so no file is smaller than the
// raw bytes of its pixels / 1032.
constexpr uint64_t kMaxDeflateRatio = 1032;

// False when a file of fileSize bytes cannot hold the pixels its header
// claims, so that no picture is allocated for a header alone.
bool FileCanHold(png_structp png, png_infop info, size_t fileSize) {
    const uint64_t pixelBits = static_cast<uint64_t>(png_get_image_width(png, info)) *
                               png_get_image_height(png, info) * png_get_bit_depth(png, info) *
                               png_get_channels(png, info);
    return static_cast<uint64_t>(fileSize) * kMaxDeflateRatio >= pixelBits / 8;
}

struct MemoryReader {
    const unsigned char* data;
    size_t size;
    size_t pos;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (length > reader->size - reader->pos) png_error(png, "truncated PNG");
    std::memcpy(out, reader->data + reader->pos, length);
    reader->pos += length;
}

void WriteToMemory(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void FlushNothing(png_structp) {}

// Errors end the decode through the jump buffer; nothing is printed.
[[noreturn]] void OnPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnPngWarning(png_structp, png_const_charp) {}

// Owns the libpng structures, so they are freed on every way out.
struct PngRead {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngRead() { png_destroy_read_struct(&png, &info, nullptr); }
};

struct PngWrite {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngWrite() { png_destroy_write_struct(&png, &info); }
};

// The C++ objects that the decode fills live in the caller, so a longjmp out
// of libpng skips no destructor.
struct DecodeTarget {
    TPixmapPtr pixmap;
    std::vector<png_bytep> rows;
};

bool Decode(PngRead& r, MemoryReader& reader, DecodeTarget& target) {
    if (setjmp(png_jmpbuf(r.png))) return false;
    png_set_read_fn(r.png, &reader, ReadFromMemory);
    png_set_user_limits(r.png, kMaxSide, kMaxSide);
    png_read_info(r.png, r.info);
    if (!FileCanHold(r.png, r.info, reader.size)) return false;

    const png_uint_32 width = png_get_image_width(r.png, r.info);
    const png_uint_32 height = png_get_image_height(r.png, r.info);
    const int colorType = png_get_color_type(r.png, r.info);
    const bool hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(r.png, r.info, PNG_INFO_tRNS) != 0;

    // Every colour type and depth becomes 8-bit RGBA.
    png_set_expand(r.png);
    png_set_strip_16(r.png);
    png_set_gray_to_rgb(r.png);
    if (!hasAlpha) png_set_add_alpha(r.png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(r.png);
    png_read_update_info(r.png, r.info);
    if (png_get_rowbytes(r.png, r.info) != static_cast<png_size_t>(width) * 4) return false;

    target.pixmap = TPixmap::Create(static_cast<int>(width), static_cast<int>(height));
    target.pixmap->hasAlpha = hasAlpha;
    target.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) target.rows[y] = target.pixmap->PixelPtr(0, static_cast<int>(y));
    png_read_image(r.png, target.rows.data());
    png_read_end(r.png, nullptr);
    return true;
}

bool Encode(PngWrite& w, const TPixmap& pixmap, std::vector<png_bytep>& rows, std::vector<unsigned char>& out) {
    if (setjmp(png_jmpbuf(w.png))) return false;
    png_set_write_fn(w.png, &out, WriteToMemory, FlushNothing);
    // A fixed level and filter choice keep the bytes the same on every run.
    png_set_compression_level(w.png, 6);
    png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(pixmap.width), static_cast<png_uint_32>(pixmap.height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(w.png, w.info);
    png_write_image(w.png, rows.data());
    png_write_end(w.png, nullptr);
    return true;
}

}  // namespace

TPixmapPtr LoadPixmap(const std::string& url) {
    std::vector<unsigned char> bytes;
    if (!LoadBytes(url, bytes)) return nullptr;
    return LoadPixmapPNG(bytes.data(), bytes.size());
}

TPixmapPtr LoadPixmapPNG(const unsigned char* data, size_t size) {
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) return nullptr;
    PngRead r;
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (!r.png) return nullptr;
    r.info = png_create_info_struct(r.png);
    if (!r.info) return nullptr;
    MemoryReader reader{data, size, 0};
    DecodeTarget target;
    try {
        if (!Decode(r, reader, target)) return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return target.pixmap;
}

bool SavePixmapPNG(const TPixmap& pixmap, const std::string& path) {
    if (pixmap.width <= 0 || pixmap.height <= 0 ||
        pixmap.pixels.size() != static_cast<size_t>(pixmap.width) * pixmap.height * 4)
        return false;
    PngWrite w;
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (!w.png) return false;
    w.info = png_create_info_struct(w.png);
    if (!w.info) return false;
    std::vector<png_bytep> rows(static_cast<size_t>(pixmap.height));
    for (int y = 0; y < pixmap.height; ++y) rows[static_cast<size_t>(y)] = const_cast<png_bytep>(pixmap.PixelPtr(0, y));
    std::vector<unsigned char> bytes;
    if (!Encode(w, pixmap, rows, bytes)) return false;

    TStreamPtr file = WriteFile(path);
    if (!file) return false;
    file->WriteBytes(bytes.data(), static_cast<int64_t>(bytes.size()));
    return file->Close();
}

}  // namespace fw
