// The 2D drawing calls: images and the built-in font, shapes, text and the
// drawing state. They cut pictures into frames (Draw2DAtlas.h) and hand
// frames and quads to the driver of Draw2DDriver.cpp, which batches them on
// shared texture pages.
#include "framework/Draw2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/Embedded.h"
#include "framework/sdl/Draw2DAtlas.h"
#include "framework/sdl/Draw2DDriver.h"

namespace fw {

class TImageFont {
public:
    TImagePtr glyphs;  // frame c - 32 holds the glyph of code c (32..127)
    int glyphWidth = 8;
    int glyphHeight = 16;
};

namespace {

// The drawing state that the driver does not read; the colour, alpha and
// blend mode that quads take are its pen.
struct DrawSettings {
    float alpha = 1;
    int clsRed = 0, clsGreen = 0, clsBlue = 0;
    bool autoMidHandle = false;
    TImageFontPtr builtinFont;
    TImageFontPtr font;
};

DrawSettings& Settings() {
    static DrawSettings settings;
    return settings;
}

// --- Images and the font --------------------------------------------------------

TImagePtr MakeImage(const TPixmapPtr& picture, int cellWidth, int cellHeight, int first, int count, int flags) {
    if (!picture) return nullptr;
    auto frames = draw2d::CutFrames(*picture, cellWidth, cellHeight, first, count);
    if (frames.empty()) return nullptr;
    if (flags == AUTOIMAGEFLAGS) flags = MASKEDIMAGE | FILTEREDIMAGE;
    if ((flags & MASKEDIMAGE) && !picture->hasAlpha)
        for (auto& frame : frames) draw2d::MaskBlack(*frame);
    auto image = std::make_shared<TImage>();
    image->width = cellWidth;
    image->height = cellHeight;
    image->flags = flags;
    image->pixmaps = std::move(frames);
    if (Settings().autoMidHandle) MidHandleImage(image);
    draw2d::PlaceFrames(*image);
    return image;
}

const TImageFontPtr& BuiltinFont() {
    DrawSettings& s = Settings();
    if (!s.builtinFont) {
        constexpr int kGlyphs = 96, kWidth = 8, kHeight = 16;
        auto strip = std::make_shared<TPixmap>();
        strip->width = kGlyphs * kWidth;
        strip->height = kHeight;
        strip->pixels.assign(static_cast<size_t>(strip->width) * kHeight * 4, 0);
        if (const unsigned char* bits = BuiltinFont8x16()) {
            for (int row = 0; row < kHeight; ++row)
                for (int glyph = 0; glyph < kGlyphs; ++glyph)
                    for (int bit = 0; bit < kWidth; ++bit)
                        if (bits[row * kGlyphs + glyph] & (1u << bit))
                            std::memset(strip->PixelPtr(glyph * kWidth + bit, row), 255, 4);
        }
        auto font = std::make_shared<TImageFont>();
        // Filtered so that text batches with the (filtered) images; text is
        // put on whole pixels, where filtering changes nothing.
        font->glyphs = MakeImage(strip, kWidth, kHeight, 0, kGlyphs, FILTEREDIMAGE);
        font->glyphs->handleX = font->glyphs->handleY = 0;
        s.builtinFont = font;
    }
    return s.builtinFont;
}

const TImageFontPtr& CurrentFont() {
    const DrawSettings& s = Settings();
    return s.font ? s.font : BuiltinFont();
}

// True when the box of a shape, a corner and a size of either sign, lies
// wholly outside the screen.
bool ShapeOffScreen(float x, float y, float width, float height) {
    const float right = x + width, bottom = y + height;
    return draw2d::OffScreen(std::min(x, right), std::min(y, bottom), std::max(x, right), std::max(y, bottom));
}

}  // namespace

// --- Images ---------------------------------------------------------------------

void AutoMidHandle(bool on) { Settings().autoMidHandle = on; }

TImagePtr LoadImage(const std::string& url, int flags) { return LoadImage(LoadPixmap(url), flags); }

TImagePtr LoadImage(const TPixmapPtr& pixmap, int flags) {
    if (!pixmap) return nullptr;
    return MakeImage(pixmap, pixmap->width, pixmap->height, 0, 1, flags);
}

TImagePtr LoadAnimImage(const std::string& url, int cellWidth, int cellHeight, int first, int count, int flags) {
    if (count < 1) return nullptr;
    return MakeImage(LoadPixmap(url), cellWidth, cellHeight, first, count, flags);
}

int ImageWidth(const TImagePtr& image) { return image ? image->width : 0; }
int ImageHeight(const TImagePtr& image) { return image ? image->height : 0; }

void MidHandleImage(const TImagePtr& image) {
    if (!image) return;
    image->handleX = image->width / 2.0f;
    image->handleY = image->height / 2.0f;
}

// --- Drawing --------------------------------------------------------------------

void DrawImage(const TImagePtr& image, float x, float y, int frame) {
    if (!draw2d::ScreenOpen() || !image) return;
    TImage& img = *image;
    // An image put together by hand gets its frames placed on first use.
    if (img.frames.size() != img.pixmaps.size()) draw2d::PlaceFrames(img);
    if (frame < 0 || static_cast<size_t>(frame) >= img.frames.size()) return;
    const TPixmap* pixmap = img.pixmaps[frame].get();
    if (!pixmap) return;
    draw2d::DrawFrame(img.frames[frame], x - img.handleX, y - img.handleY, static_cast<float>(pixmap->width),
                      static_cast<float>(pixmap->height));
}

void DrawRect(float x, float y, float width, float height) {
    if (!draw2d::ScreenOpen() || ShapeOffScreen(x, y, width, height)) return;
    const float right = x + width, bottom = y + height;
    draw2d::ShapeQuad(x, y, right, y, right, bottom, x, bottom);
}

void DrawOval(float x, float y, float width, float height) {
    if (!draw2d::ScreenOpen() || ShapeOffScreen(x, y, width, height)) return;
    const float rx = width / 2, ry = height / 2, cx = x + rx, cy = y + ry;
    // About one segment per three pixels of the rim, at least 32, always even:
    // each quad is the centre and two segments of the rim.
    const float rim = 3.14159265f * (std::fabs(rx) + std::fabs(ry));
    const int segments = std::clamp(static_cast<int>(rim / 3) / 2 * 2, 32, 512);
    const float step = 2 * 3.14159265f / segments;
    auto px = [&](int i) { return cx + rx * std::cos(step * i); };
    auto py = [&](int i) { return cy + ry * std::sin(step * i); };
    for (int i = 0; i < segments; i += 2)
        draw2d::ShapeQuad(cx, cy, px(i), py(i), px(i + 1), py(i + 1), px(i + 2), py(i + 2));
}

void DrawLine(float x1, float y1, float x2, float y2) {
    if (!draw2d::ScreenOpen()) return;
    // A quad one pixel wide through the pixel centres, reaching half a pixel
    // past both ends, so the pixels of both end points are covered.
    x1 += 0.5f, y1 += 0.5f, x2 += 0.5f, y2 += 0.5f;
    float dx = x2 - x1, dy = y2 - y1;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length > 0) {
        dx = dx / length * 0.5f;
        dy = dy / length * 0.5f;
    } else {
        dx = 0.5f;
        dy = 0;
    }
    // (dx, dy) runs along the line, (-dy, dx) across it; both half a pixel.
    draw2d::ShapeQuad(x1 - dx + dy, y1 - dy - dx, x2 + dx + dy, y2 + dy - dx, x2 + dx - dy, y2 + dy + dx, x1 - dx - dy,
                      y1 - dy + dx);
}

void DrawText(const std::string& text, float x, float y) {
    if (!draw2d::ScreenOpen()) return;
    const TImageFont& font = *CurrentFont();
    const TImage& glyphs = *font.glyphs;
    float left = std::floor(x + 0.5f);
    const float top = std::floor(y + 0.5f);
    const float w = static_cast<float>(font.glyphWidth), h = static_cast<float>(font.glyphHeight);
    for (const unsigned char c : text) {
        if (c >= 32 && c - 32u < glyphs.frames.size()) draw2d::DrawFrame(glyphs.frames[c - 32], left, top, w, h);
        left += w;
    }
}

int TextWidth(const std::string& text) { return CurrentFont()->glyphWidth * static_cast<int>(text.size()); }

int TextHeight(const std::string& /*text*/) { return CurrentFont()->glyphHeight; }

// --- Drawing state --------------------------------------------------------------

void SetColor(int red, int green, int blue) {
    uint8_t* rgba = draw2d::CurrentPen().rgba;
    rgba[0] = static_cast<uint8_t>(std::clamp(red, 0, 255));
    rgba[1] = static_cast<uint8_t>(std::clamp(green, 0, 255));
    rgba[2] = static_cast<uint8_t>(std::clamp(blue, 0, 255));
}

void GetColor(int& red, int& green, int& blue) {
    const uint8_t* rgba = draw2d::CurrentPen().rgba;
    red = rgba[0];
    green = rgba[1];
    blue = rgba[2];
}

void SetAlpha(float alpha) {
    DrawSettings& s = Settings();
    s.alpha = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
    draw2d::CurrentPen().rgba[3] = static_cast<uint8_t>(std::lround(s.alpha * 255));
}

float GetAlpha() { return Settings().alpha; }

void SetBlend(int blend) {
    if (blend >= MASKBLEND && blend <= SHADEBLEND) draw2d::CurrentPen().blend = blend;
}

int GetBlend() { return draw2d::CurrentPen().blend; }

void SetClsColor(int red, int green, int blue) {
    DrawSettings& s = Settings();
    s.clsRed = std::clamp(red, 0, 255);
    s.clsGreen = std::clamp(green, 0, 255);
    s.clsBlue = std::clamp(blue, 0, 255);
}

void Cls() {
    if (!draw2d::ScreenOpen()) return;
    const DrawSettings& s = Settings();
    draw2d::ClearBeforeNextBatch(s.clsRed / 255.0f, s.clsGreen / 255.0f, s.clsBlue / 255.0f);
}

TImageFontPtr GetImageFont() { return CurrentFont(); }

void SetImageFont(const TImageFontPtr& font) { Settings().font = font; }

}  // namespace fw
