// The 2D driver on the screen's OpenGL (2.1 compatibility) context.
//
// Every frame of every image (and every glyph of the font) is copied into
// shared texture pages when it is loaded, and quads collect in one
// client-side vertex array that goes out with one glDrawArrays when the page
// or the blend mode changes, or when the frame is presented. Colour and alpha
// travel in the vertices, so they never break a batch. The pages keep their
// pixels, so images outlive the screen and are uploaded again on the next.
#include "framework/Draw2D.h"

#include <GL/gl.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "framework/Embedded.h"
#include "framework/sdl/Draw2DAtlas.h"
#include "framework/sdl/Internal.h"

namespace fw {

class TImageFont {
public:
    TImagePtr glyphs;  // frame c - 32 holds the glyph of code c (32..127)
    int glyphWidth = 8;
    int glyphHeight = 16;
};

// --- Pictures, frames and packing ------------------------------------------------

namespace draw2d {

std::vector<TPixmapPtr> CutFrames(const TPixmap& picture, int cellWidth, int cellHeight, int first, int count) {
    if (cellWidth < 1 || cellHeight < 1 || count < 1 || first < 0) return {};
    if (picture.width < 1 || picture.height < 1 ||
        picture.pixels.size() < static_cast<size_t>(picture.width) * picture.height * 4)
        return {};
    const int columns = picture.width / cellWidth;
    const int rows = picture.height / cellHeight;
    if (static_cast<int64_t>(first) + count > static_cast<int64_t>(columns) * rows) return {};

    std::vector<TPixmapPtr> frames;
    frames.reserve(count);
    const size_t rowBytes = static_cast<size_t>(cellWidth) * 4;
    for (int k = 0; k < count; ++k) {
        const int cell = first + k;
        const int left = (cell % columns) * cellWidth;
        const int top = (cell / columns) * cellHeight;
        auto frame = std::make_shared<TPixmap>();
        frame->width = cellWidth;
        frame->height = cellHeight;
        frame->hasAlpha = picture.hasAlpha;
        frame->pixels.resize(rowBytes * cellHeight);
        for (int y = 0; y < cellHeight; ++y)
            std::memcpy(frame->PixelPtr(0, y), picture.PixelPtr(left, top + y), rowBytes);
        frames.push_back(std::move(frame));
    }
    return frames;
}

void MaskBlack(TPixmap& frame) {
    for (size_t i = 0; i + 3 < frame.pixels.size(); i += 4) {
        uint8_t* p = &frame.pixels[i];
        if (p[0] == 0 && p[1] == 0 && p[2] == 0) p[3] = 0;
    }
    frame.hasAlpha = true;
}

bool ShelfPacker::Place(int width, int height, int& x, int& y) {
    if (width < 1 || height < 1 || width > width_ || height > height_) return false;
    Shelf* best = nullptr;
    for (Shelf& shelf : shelves_)
        if (shelf.height >= height && width_ - shelf.x >= width && (!best || shelf.height < best->height))
            best = &shelf;
    if (!best) {
        if (height_ - top_ < height) return false;
        shelves_.push_back({top_, height, 0});
        top_ += height;
        best = &shelves_.back();
    }
    x = best->x;
    y = best->y;
    best->x += width;
    return true;
}

void BlitWithBorder(std::vector<uint8_t>& page, int pageWidth, const TPixmap& frame, int x, int y) {
    const int w = frame.width, h = frame.height;
    for (int row = -1; row <= h; ++row) {
        const uint8_t* from = frame.PixelPtr(0, std::clamp(row, 0, h - 1));
        uint8_t* to = &page[(static_cast<size_t>(y + 1 + row) * pageWidth + x) * 4];
        std::memcpy(to, from, 4);
        std::memcpy(to + 4, from, static_cast<size_t>(w) * 4);
        std::memcpy(to + 4 + static_cast<size_t>(w) * 4, from + static_cast<size_t>(w - 1) * 4, 4);
    }
}

}  // namespace draw2d

namespace {

using draw2d::kPageSize;

// Rows of the white block that every page starts with; untextured shapes
// sample its middle texel, so they batch with the page's images.
constexpr int kWhiteBlock = 3;
// A batch this large goes out even without a page or blend change.
constexpr size_t kMaxBatchVertices = size_t{1} << 20;

struct Page {
    bool filtered = true;
    draw2d::ShelfPacker packer{kPageSize, kPageSize};
    std::vector<uint8_t> pixels;  // the rows in use, RGBA
    GLuint texture = 0;
    int generation = -1;  // screen that the texture belongs to
    int dirtyTop = INT_MAX;  // rows changed since the last upload
    int dirtyBottom = 0;
    float whiteU = 0, whiteV = 0;
};

struct Vertex {
    float x, y, u, v;
    uint8_t rgba[4];
};

struct Driver {
    std::vector<Page> pages;

    bool open = false;  // a 2D screen is current
    int generation = -1;
    float width = 0, height = 0;

    std::vector<Vertex> vertices;
    int batchPage = -1;
    int batchBlend = MASKBLEND;
    int appliedBlend = -1;

    uint8_t rgba[4] = {255, 255, 255, 255};
    float alpha = 1;
    int blend = MASKBLEND;
    int clsRed = 0, clsGreen = 0, clsBlue = 0;
    bool autoMidHandle = false;

    TImageFontPtr builtinFont;
    TImageFontPtr font;
};

Driver& D() {
    static Driver driver;
    return driver;
}

// --- Pages ----------------------------------------------------------------------

void GrowRows(Page& page, int rows) {
    const size_t bytes = static_cast<size_t>(rows) * page.packer.Width() * 4;
    if (page.pixels.size() < bytes) page.pixels.resize(bytes);
}

void MarkDirty(Page& page, int top, int bottom) {
    page.dirtyTop = std::min(page.dirtyTop, top);
    page.dirtyBottom = std::max(page.dirtyBottom, bottom);
}

int NewPage(bool filtered, int width, int height) {
    Driver& d = D();
    d.pages.emplace_back();
    Page& page = d.pages.back();
    page.filtered = filtered;
    page.packer = draw2d::ShelfPacker(width, height);
    int x = 0, y = 0;
    page.packer.Place(kWhiteBlock, kWhiteBlock, x, y);
    GrowRows(page, y + kWhiteBlock);
    for (int row = y; row < y + kWhiteBlock; ++row)
        std::memset(&page.pixels[(static_cast<size_t>(row) * width + x) * 4], 255, kWhiteBlock * 4);
    MarkDirty(page, y, y + kWhiteBlock);
    page.whiteU = (x + kWhiteBlock * 0.5f) / width;
    page.whiteV = (y + kWhiteBlock * 0.5f) / height;
    return static_cast<int>(d.pages.size()) - 1;
}

TImage::FrameRef PlaceFrame(const TPixmap& frame, bool filtered) {
    TImage::FrameRef ref;
    if (frame.width < 1 || frame.height < 1 ||
        frame.pixels.size() < static_cast<size_t>(frame.width) * frame.height * 4)
        return ref;
    Driver& d = D();
    const int w = frame.width + 2, h = frame.height + 2;
    int x = 0, y = 0, index = -1;
    for (size_t i = 0; i < d.pages.size() && index < 0; ++i)
        if (d.pages[i].filtered == filtered && d.pages[i].packer.Place(w, h, x, y)) index = static_cast<int>(i);
    if (index < 0) {
        const bool ownPage = w > kPageSize || h > kPageSize - kWhiteBlock;
        index = ownPage ? NewPage(filtered, std::max(w, kWhiteBlock), h + kWhiteBlock)
                        : NewPage(filtered, kPageSize, kPageSize);
        d.pages[index].packer.Place(w, h, x, y);
    }
    Page& page = d.pages[index];
    GrowRows(page, y + h);
    draw2d::BlitWithBorder(page.pixels, page.packer.Width(), frame, x, y);
    MarkDirty(page, y, y + h);
    const float pw = static_cast<float>(page.packer.Width()), ph = static_cast<float>(page.packer.Height());
    ref.page = index;
    ref.u0 = (x + 1) / pw;
    ref.v0 = (y + 1) / ph;
    ref.u1 = (x + 1 + frame.width) / pw;
    ref.v1 = (y + 1 + frame.height) / ph;
    return ref;
}

bool IsFiltered(int flags) { return (flags & (FILTEREDIMAGE | MIPMAPPEDIMAGE)) != 0; }

void PlaceFrames(TImage& image) {
    image.frames.clear();
    image.frames.reserve(image.pixmaps.size());
    for (const TPixmapPtr& pixmap : image.pixmaps)
        image.frames.push_back(pixmap ? PlaceFrame(*pixmap, IsFiltered(image.flags)) : TImage::FrameRef{});
}

// Binds the page's texture, making it (on a new screen) and sending the rows
// that changed since the last upload.
void BindPage(Page& page) {
    const int generation = internal::ContextGeneration();
    const int w = page.packer.Width(), h = page.packer.Height();
    if (page.texture == 0 || page.generation != generation) {
        glGenTextures(1, &page.texture);
        page.generation = generation;
        glBindTexture(GL_TEXTURE_2D, page.texture);
        const GLint filter = page.filtered ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        page.dirtyTop = 0;
        page.dirtyBottom = page.packer.UsedHeight();
    } else {
        glBindTexture(GL_TEXTURE_2D, page.texture);
    }
    if (page.dirtyTop < page.dirtyBottom) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, page.dirtyTop, w, page.dirtyBottom - page.dirtyTop, GL_RGBA,
                        GL_UNSIGNED_BYTE, &page.pixels[static_cast<size_t>(page.dirtyTop) * w * 4]);
    }
    page.dirtyTop = INT_MAX;
    page.dirtyBottom = 0;
}

// --- Batching -------------------------------------------------------------------

void ApplyBlend(int blend) {
    Driver& d = D();
    if (d.appliedBlend == blend) return;
    d.appliedBlend = blend;
    if (blend == MASKBLEND) {
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0.5f);
    } else {
        glDisable(GL_ALPHA_TEST);
    }
    switch (blend) {
        case ALPHABLEND:
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case LIGHTBLEND:
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            break;
        case SHADEBLEND:
            glEnable(GL_BLEND);
            glBlendFunc(GL_DST_COLOR, GL_ZERO);
            break;
        default:  // MASKBLEND, SOLIDBLEND
            glDisable(GL_BLEND);
            break;
    }
}

void Flush() {
    Driver& d = D();
    if (d.vertices.empty()) return;
    // Quads of a screen that is gone are dropped.
    if (!d.open || d.batchPage < 0 || d.generation != internal::ContextGeneration()) {
        d.vertices.clear();
        return;
    }
    glEnable(GL_TEXTURE_2D);
    BindPage(d.pages[d.batchPage]);
    ApplyBlend(d.batchBlend);
    const Vertex* v = d.vertices.data();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, sizeof(Vertex), &v->x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &v->u);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), v->rgba);
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(d.vertices.size()));
    d.vertices.clear();
}

// Makes the batch take quads textured from this page in the current blend.
inline void UsePage(int page) {
    Driver& d = D();
    if (page != d.batchPage || d.blend != d.batchBlend || d.vertices.size() >= kMaxBatchVertices) {
        Flush();
        d.batchPage = page;
        d.batchBlend = d.blend;
    }
}

// Untextured shapes take the white block of the batch's page.
int ShapePage() {
    Driver& d = D();
    if (d.batchPage >= 0) return d.batchPage;
    for (size_t i = 0; i < d.pages.size(); ++i)
        if (d.pages[i].filtered) return static_cast<int>(i);
    return NewPage(true, kPageSize, kPageSize);
}

inline Vertex* AddVertices(size_t count) {
    Driver& d = D();
    const size_t n = d.vertices.size();
    d.vertices.resize(n + count);
    return &d.vertices[n];
}

inline void SetVertex(Vertex& v, float x, float y, float u, float tv) {
    v.x = x;
    v.y = y;
    v.u = u;
    v.v = tv;
    std::memcpy(v.rgba, D().rgba, 4);
}

// True when the box lies wholly outside the screen.
inline bool OffScreen(float left, float top, float right, float bottom) {
    const Driver& d = D();
    return right <= 0 || bottom <= 0 || left >= d.width || top >= d.height;
}

void DrawFrame(const TImage::FrameRef& f, float left, float top, float width, float height) {
    Driver& d = D();
    if (f.page < 0 || static_cast<size_t>(f.page) >= d.pages.size()) return;
    const float right = left + width, bottom = top + height;
    if (OffScreen(left, top, right, bottom)) return;
    UsePage(f.page);
    Vertex* v = AddVertices(4);
    SetVertex(v[0], left, top, f.u0, f.v0);
    SetVertex(v[1], right, top, f.u1, f.v0);
    SetVertex(v[2], right, bottom, f.u1, f.v1);
    SetVertex(v[3], left, bottom, f.u0, f.v1);
}

// A quad of any four corners, filled from the page's white block.
void ShapeQuad(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3) {
    const int index = ShapePage();
    UsePage(index);
    const Page& page = D().pages[index];
    const float u = page.whiteU, v = page.whiteV;
    Vertex* q = AddVertices(4);
    SetVertex(q[0], x0, y0, u, v);
    SetVertex(q[1], x1, y1, u, v);
    SetVertex(q[2], x2, y2, u, v);
    SetVertex(q[3], x3, y3, u, v);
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
    if (D().autoMidHandle) MidHandleImage(image);
    PlaceFrames(*image);
    return image;
}

const TImageFontPtr& BuiltinFont() {
    Driver& d = D();
    if (!d.builtinFont) {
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
        d.builtinFont = font;
    }
    return d.builtinFont;
}

const TImageFontPtr& CurrentFont() {
    Driver& d = D();
    return d.font ? d.font : BuiltinFont();
}

}  // namespace

// --- Hooks of the screen --------------------------------------------------------

namespace internal {

void Draw2DOpened(int width, int height) {
    Driver& d = D();
    d.open = true;
    d.generation = ContextGeneration();
    d.width = static_cast<float>(width);
    d.height = static_cast<float>(height);
    d.vertices.clear();
    d.batchPage = -1;
    d.appliedBlend = -1;

    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    ApplyBlend(d.blend);
}

void Draw2DFlush() { Flush(); }

void Draw2DClosed() {
    Driver& d = D();
    const int generation = ContextGeneration();
    for (Page& page : d.pages) {
        if (page.texture != 0 && page.generation == generation) glDeleteTextures(1, &page.texture);
        page.texture = 0;
        page.generation = -1;
    }
    d.vertices.clear();
    d.batchPage = -1;
    d.open = false;
}

}  // namespace internal

// --- Images ---------------------------------------------------------------------

void AutoMidHandle(bool on) { D().autoMidHandle = on; }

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
    if (!D().open || !image) return;
    TImage& img = *image;
    // An image put together by hand gets its frames placed on first use.
    if (img.frames.size() != img.pixmaps.size()) PlaceFrames(img);
    if (frame < 0 || static_cast<size_t>(frame) >= img.frames.size()) return;
    const TPixmap* pixmap = img.pixmaps[frame].get();
    if (!pixmap) return;
    DrawFrame(img.frames[frame], x - img.handleX, y - img.handleY, static_cast<float>(pixmap->width),
              static_cast<float>(pixmap->height));
}

void DrawRect(float x, float y, float width, float height) {
    if (!D().open) return;
    const float right = x + width, bottom = y + height;
    if (OffScreen(std::min(x, right), std::min(y, bottom), std::max(x, right), std::max(y, bottom))) return;
    ShapeQuad(x, y, right, y, right, bottom, x, bottom);
}

void DrawOval(float x, float y, float width, float height) {
    if (!D().open) return;
    const float right = x + width, bottom = y + height;
    if (OffScreen(std::min(x, right), std::min(y, bottom), std::max(x, right), std::max(y, bottom))) return;
    const float rx = width / 2, ry = height / 2, cx = x + rx, cy = y + ry;
    // About one segment per three pixels of the rim, at least 32, always even:
    // each quad is the centre and two segments of the rim.
    const float rim = 3.14159265f * (std::fabs(rx) + std::fabs(ry));
    const int segments = std::clamp(static_cast<int>(rim / 3) / 2 * 2, 32, 512);
    const float step = 2 * 3.14159265f / segments;
    auto px = [&](int i) { return cx + rx * std::cos(step * i); };
    auto py = [&](int i) { return cy + ry * std::sin(step * i); };
    for (int i = 0; i < segments; i += 2)
        ShapeQuad(cx, cy, px(i), py(i), px(i + 1), py(i + 1), px(i + 2), py(i + 2));
}

void DrawLine(float x1, float y1, float x2, float y2) {
    if (!D().open) return;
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
    ShapeQuad(x1 - dx + dy, y1 - dy - dx, x2 + dx + dy, y2 + dy - dx, x2 + dx - dy, y2 + dy + dx, x1 - dx - dy,
              y1 - dy + dx);
}

void DrawText(const std::string& text, float x, float y) {
    if (!D().open) return;
    const TImageFont& font = *CurrentFont();
    const TImage& glyphs = *font.glyphs;
    float left = std::floor(x + 0.5f);
    const float top = std::floor(y + 0.5f);
    const float w = static_cast<float>(font.glyphWidth), h = static_cast<float>(font.glyphHeight);
    for (const unsigned char c : text) {
        if (c >= 32 && c - 32u < glyphs.frames.size()) DrawFrame(glyphs.frames[c - 32], left, top, w, h);
        left += w;
    }
}

int TextWidth(const std::string& text) { return CurrentFont()->glyphWidth * static_cast<int>(text.size()); }

int TextHeight(const std::string& /*text*/) { return CurrentFont()->glyphHeight; }

// --- Drawing state --------------------------------------------------------------

void SetColor(int red, int green, int blue) {
    uint8_t* rgba = D().rgba;
    rgba[0] = static_cast<uint8_t>(std::clamp(red, 0, 255));
    rgba[1] = static_cast<uint8_t>(std::clamp(green, 0, 255));
    rgba[2] = static_cast<uint8_t>(std::clamp(blue, 0, 255));
}

void GetColor(int& red, int& green, int& blue) {
    const uint8_t* rgba = D().rgba;
    red = rgba[0];
    green = rgba[1];
    blue = rgba[2];
}

void SetAlpha(float alpha) {
    Driver& d = D();
    d.alpha = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
    d.rgba[3] = static_cast<uint8_t>(std::lround(d.alpha * 255));
}

float GetAlpha() { return D().alpha; }

void SetBlend(int blend) {
    if (blend >= MASKBLEND && blend <= SHADEBLEND) D().blend = blend;
}

int GetBlend() { return D().blend; }

void SetClsColor(int red, int green, int blue) {
    Driver& d = D();
    d.clsRed = std::clamp(red, 0, 255);
    d.clsGreen = std::clamp(green, 0, 255);
    d.clsBlue = std::clamp(blue, 0, 255);
}

void Cls() {
    Driver& d = D();
    if (!d.open) return;
    // Whatever waits in the batch would be cleared away anyway.
    d.vertices.clear();
    glClearColor(d.clsRed / 255.0f, d.clsGreen / 255.0f, d.clsBlue / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

TImageFontPtr GetImageFont() { return CurrentFont(); }

void SetImageFont(const TImageFontPtr& font) { D().font = font; }

}  // namespace fw
