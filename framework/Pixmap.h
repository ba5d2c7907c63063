// Pictures in memory (RGBA, 8 bits a channel) and PNG reading and writing.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fw {

constexpr int PF_RGBA8888 = 4;

class TPixmap;
using TPixmapPtr = std::shared_ptr<TPixmap>;

class TPixmap {
public:
    int width = 0;
    int height = 0;
    // True when the picture came with an alpha channel; pictures without one
    // are masked (black is transparent) when they become images.
    bool hasAlpha = true;
    std::vector<uint8_t> pixels;  // rows top to bottom, 4 bytes a pixel: R, G, B, A

    // A new pixmap; its pixels start cleared (transparent black).
    static TPixmapPtr Create(int width, int height, int format = PF_RGBA8888, int align = 4);
    // ARGB as one 32-bit value: -1 (0xFFFFFFFF) is opaque white.
    uint32_t ReadPixel(int x, int y) const;
    void WritePixel(int x, int y, uint32_t argb);
    // A copy of a rectangle; parts outside the pixmap are transparent.
    TPixmapPtr Window(int x, int y, int w, int h) const;
    uint8_t* PixelPtr(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* PixelPtr(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Decodes a PNG from a file or an "incbin::" name; null when it cannot be
// opened or decoded.
TPixmapPtr LoadPixmap(const std::string& url);
TPixmapPtr LoadPixmapPNG(const unsigned char* data, size_t size);
// Writes an 8-bit RGBA PNG, not interlaced, byte-for-byte the same for the
// same pixels. False on failure.
bool SavePixmapPNG(const TPixmap& pixmap, const std::string& path);

}  // namespace fw
