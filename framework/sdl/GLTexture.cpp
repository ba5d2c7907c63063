// Textures from pixmaps for programs that draw with OpenGL themselves. The
// levels are made here rather than by the driver: old contexts have no
// mipmap generation of their own, and the result is then the same everywhere.
#include "framework/GLTexture.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "framework/sdl/GLTextureScale.h"

namespace fw {

namespace gltexture {

// The smallest power of two not below n: 100 gives 128, 128 stays 128, and n ≤ 1 gives 1. The cap
// at 1 << 30 keeps the shift from overflowing int.
int NextPowerOfTwo(int n) {
    int p = 1;
    while (p < n && p < (1 << 30)) p <<= 1;
    return p;
}

// The weights of each column and row are computed once and shared by all pixels. Pixel centres
// line up: widening 3 to 4 samples at 0 (clamped from -0.125), 0.625, 1.375 and 2.125. The last
// gives a = b = 2, so it reads the edge pixel alone.
std::vector<uint8_t> ScaleBilinear(const std::vector<uint8_t>& pixels, int width, int height, int newWidth,
                                   int newHeight) {
    struct Tap {
        int a, b;     // the two source columns (or rows)
        float t;      // weight of b
    };
    auto taps = [](int from, int to) {
        std::vector<Tap> result(to);
        const float scale = static_cast<float>(from) / to;
        for (int i = 0; i < to; ++i) {
            const float s = std::clamp((i + 0.5f) * scale - 0.5f, 0.0f, static_cast<float>(from - 1));
            const int a = static_cast<int>(s);
            result[i] = {a, std::min(a + 1, from - 1), s - a};
        }
        return result;
    };
    const auto xs = taps(width, newWidth), ys = taps(height, newHeight);
    std::vector<uint8_t> out(static_cast<size_t>(newWidth) * newHeight * 4);
    auto at = [&](int x, int y, int c) { return static_cast<float>(pixels[(static_cast<size_t>(y) * width + x) * 4 + c]); };
    uint8_t* to = out.data();
    for (const Tap& ty : ys)
        for (const Tap& tx : xs)
            for (int c = 0; c < 4; ++c) {
                const float top = at(tx.a, ty.a, c) + (at(tx.b, ty.a, c) - at(tx.a, ty.a, c)) * tx.t;
                const float bottom = at(tx.a, ty.b, c) + (at(tx.b, ty.b, c) - at(tx.a, ty.b, c)) * tx.t;
                *to++ = static_cast<uint8_t>(std::lround(top + (bottom - top) * ty.t));
            }
    return out;
}

// Averages 2x2 blocks with rounding: 10, 11, 20 and 21 give (62 + 2) / 4 = 16. An odd last row or
// column is dropped. A side of 1 stays 1 by reading its single pixel twice.
std::vector<uint8_t> HalveBox(const std::vector<uint8_t>& pixels, int width, int height) {
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
        for (int x = 0; x < w; ++x) {
            const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
            for (int c = 0; c < 4; ++c) {
                auto at = [&](int px, int py) { return pixels[(static_cast<size_t>(py) * width + px) * 4 + c]; };
                const int sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
                out[(static_cast<size_t>(y) * w + x) * 4 + c] = static_cast<uint8_t>((sum + 2) / 4);
            }
        }
    }
    return out;
}

}  // namespace gltexture

// Returns 0 for a missing or short pixmap, or when no texture name comes back. Sides are scaled up
// to powers of two, then each level halves the last until 1x1: 128x32 gives 8 levels, down through
// 4x1 and 2x1. The texture is left bound.
unsigned int GLTexFromPixmap(const TPixmapPtr& pixmap, int mipmap) {
    if (!pixmap || pixmap->width < 1 || pixmap->height < 1 ||
        pixmap->pixels.size() < static_cast<size_t>(pixmap->width) * pixmap->height * 4)
        return 0;
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0) return 0;
    glBindTexture(GL_TEXTURE_2D, name);

    int w = gltexture::NextPowerOfTwo(pixmap->width), h = gltexture::NextPowerOfTwo(pixmap->height);
    // Already a power of two on both sides: the pixels are uploaded as they are.
    std::vector<uint8_t> level = (w == pixmap->width && h == pixmap->height)
                                     ? pixmap->pixels
                                     : gltexture::ScaleBilinear(pixmap->pixels, pixmap->width, pixmap->height, w, h);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);  // RGBA rows are always whole words
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    if (mipmap) {
        for (int n = 1; w > 1 || h > 1; ++n) {
            level = gltexture::HalveBox(level, w, h);
            w = std::max(1, w / 2);
            h = std::max(1, h / 2);
            glTexImage2D(GL_TEXTURE_2D, n, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
        }
    }
    // Linear from the full-size level also where mipmaps exist (see the header).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return name;
}

}  // namespace fw
