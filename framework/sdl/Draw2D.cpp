// The 2D driver on the screen's OpenGL (2.1 compatibility) context.
//
// Every frame of every image (and every glyph of the font) is copied into
// shared texture pages when it is loaded, and quads collect in one
// client-side vertex array that goes out with one glDrawArrays when the page
// or the way of filling changes, or when the frame is presented. Colour and
// alpha travel in the vertices, so they rarely break a batch. The pages keep
// their pixels, so images outlive the screen and are uploaded again on the
// next.
//
// Software rasterisers (Mesa's llvmpipe) fill axis-aligned quads several
// times faster when the fragment shader only fetches from a BGRA texture,
// without colour clamping, and faster still without blending. So quads in
// opaque white (the common case) are drawn with a shader that only fetches
// texels, the pages are uploaded as BGRA, opaque frames sit on pages of
// their own and are drawn without blending where that gives the same
// pixels, and a clear whose pixels the first batch overwrites anyway is
// left out. Tinted quads keep fixed-function texturing: llvmpipe's fast
// path reads a colour varying wrongly (Mesa 22), the slow one does not.
#include "framework/Draw2D.h"

#include <GL/glew.h>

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

bool IsOpaque(const TPixmap& frame) {
    const size_t bytes = static_cast<size_t>(frame.width) * frame.height * 4;
    if (frame.pixels.size() < bytes) return false;
    for (size_t i = 3; i < bytes; i += 4)
        if (frame.pixels[i] != 255) return false;
    return true;
}

void CopyAsBgra(const uint8_t* rgba, size_t pixels, uint8_t* bgra) {
    for (size_t i = 0; i < pixels * 4; i += 4) {
        bgra[i] = rgba[i + 2];
        bgra[i + 1] = rgba[i + 1];
        bgra[i + 2] = rgba[i];
        bgra[i + 3] = rgba[i + 3];
    }
}

Fill BlendFill(int blend) {
    switch (blend) {
        case MASKBLEND: return Fill::kMask;
        case ALPHABLEND: return Fill::kAlpha;
        case LIGHTBLEND: return Fill::kLight;
        case SHADEBLEND: return Fill::kShade;
        default: return Fill::kOverwrite;
    }
}

Fill OpaqueFill(int blend, uint8_t alpha) {
    // Texel alpha 1 times the quad's alpha: blending keeps nothing of the
    // screen at 255, and the mask's test (above 0.5) passes from 128 on.
    if ((blend == ALPHABLEND && alpha == 255) || (blend == MASKBLEND && alpha >= 128)) return Fill::kOverwrite;
    return BlendFill(blend);
}

void ScreenCoverage::Reset(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    rects_.clear();
}

void ScreenCoverage::Add(int left, int top, int right, int bottom) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, width_);
    bottom = std::min(bottom, height_);
    if (left < right && top < bottom) rects_.push_back({left, top, right, bottom});
}

namespace {

// Marks the edges in `index` (one entry a pixel and one past the last), then
// numbers them: afterwards index[e] is the grid line at edge e. Returns the
// number of grid lines.
int NumberEdges(std::vector<int>& index) {
    int lines = 0;
    for (int& entry : index)
        if (entry) entry = lines++;
    return lines;
}

}  // namespace

bool ScreenCoverage::Full() {
    if (width_ == 0 || height_ == 0) return true;
    // Past these the test would cost more than the clear it may save.
    constexpr size_t kMaxCells = size_t{1} << 16, kMaxMarks = size_t{1} << 20;
    column_.assign(width_ + 1, 0);
    row_.assign(height_ + 1, 0);
    column_[0] = column_[width_] = row_[0] = row_[height_] = 1;
    for (const Rect& r : rects_) {
        column_[r.left] = column_[r.right] = 1;
        row_[r.top] = row_[r.bottom] = 1;
    }
    const size_t columns = NumberEdges(column_) - 1, rows = NumberEdges(row_) - 1;
    if (columns * rows > kMaxCells) return false;
    cells_.assign(columns * rows, 0);
    size_t marks = 0;
    for (const Rect& r : rects_) {
        const int x0 = column_[r.left], x1 = column_[r.right];
        const int y0 = row_[r.top], y1 = row_[r.bottom];
        marks += static_cast<size_t>(x1 - x0) * (y1 - y0);
        if (marks > kMaxMarks) return false;
        for (int y = y0; y < y1; ++y) std::fill(&cells_[y * columns + x0], &cells_[y * columns + x1], 1);
    }
    return std::find(cells_.begin(), cells_.end(), 0) == cells_.end();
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
    bool opaque = false;  // every frame on it has alpha 255 throughout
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

// What the quads of one batch share.
struct Batch {
    int page = -1;
    draw2d::Fill fill = draw2d::Fill::kMask;
    bool tinted = true;  // the colour is not opaque white: texels times colour
};

// The shader of untinted quads: texels alone, fetched with plain texture
// coordinates, which software rasterisers turn into row copies (fixed-
// function texturing divides by q and takes their slow path).
constexpr const char* kVertexShader = R"(#version 110
varying vec2 texel;
void main() {
    gl_Position = ftransform();
    texel = gl_MultiTexCoord0.xy;
}
)";
constexpr const char* kPlainShader = R"(#version 110
uniform sampler2D page;
varying vec2 texel;
void main() { gl_FragColor = texture2D(page, texel); }
)";

struct Driver {
    std::vector<Page> pages;

    bool open = false;  // a 2D screen is current
    int generation = -1;
    float width = 0, height = 0;

    std::vector<Vertex> vertices;
    Batch batch;
    int appliedFill = -1;
    int appliedProgram = -1;  // -1: not known; 0: fixed-function texturing
    GLuint plainProgram = 0;  // 0 where shaders are missing: all quads fixed-function

    // Cls waits for the first batch: when that batch overwrites every pixel,
    // the clear is left out.
    bool clearPending = false;
    float clearColour[3] = {0, 0, 0};  // as it was at the Cls
    draw2d::ScreenCoverage coverage;

    uint8_t rgba[4] = {255, 255, 255, 255};
    bool tinted = false;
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

int NewPage(bool filtered, bool opaque, int width, int height) {
    Driver& d = D();
    d.pages.emplace_back();
    Page& page = d.pages.back();
    page.filtered = filtered;
    page.opaque = opaque;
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
    const bool opaque = draw2d::IsOpaque(frame);
    const int w = frame.width + 2, h = frame.height + 2;
    int x = 0, y = 0, index = -1;
    for (size_t i = 0; i < d.pages.size() && index < 0; ++i)
        if (d.pages[i].filtered == filtered && d.pages[i].opaque == opaque && d.pages[i].packer.Place(w, h, x, y))
            index = static_cast<int>(i);
    if (index < 0) {
        const bool ownPage = w > kPageSize || h > kPageSize - kWhiteBlock;
        index = ownPage ? NewPage(filtered, opaque, std::max(w, kWhiteBlock), h + kWhiteBlock)
                        : NewPage(filtered, opaque, kPageSize, kPageSize);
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
        // Unsized RGBA with BGRA data: the driver keeps the texels as BGRA.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        page.dirtyTop = 0;
        page.dirtyBottom = page.packer.UsedHeight();
    } else {
        glBindTexture(GL_TEXTURE_2D, page.texture);
    }
    if (page.dirtyTop < page.dirtyBottom) {
        const size_t pixels = static_cast<size_t>(page.dirtyBottom - page.dirtyTop) * w;
        std::vector<uint8_t> bgra(pixels * 4);
        draw2d::CopyAsBgra(&page.pixels[static_cast<size_t>(page.dirtyTop) * w * 4], pixels, bgra.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, page.dirtyTop, w, page.dirtyBottom - page.dirtyTop, GL_BGRA,
                        GL_UNSIGNED_BYTE, bgra.data());
    }
    page.dirtyTop = INT_MAX;
    page.dirtyBottom = 0;
}

// --- Batching -------------------------------------------------------------------

void ApplyFill(draw2d::Fill fill) {
    using draw2d::Fill;
    Driver& d = D();
    if (d.appliedFill == static_cast<int>(fill)) return;
    d.appliedFill = static_cast<int>(fill);
    if (fill == Fill::kMask) {
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0.5f);
    } else {
        glDisable(GL_ALPHA_TEST);
    }
    switch (fill) {
        case Fill::kAlpha:
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case Fill::kLight:
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            break;
        case Fill::kShade:
            glEnable(GL_BLEND);
            glBlendFunc(GL_DST_COLOR, GL_ZERO);
            break;
        default:  // kOverwrite, kMask
            glDisable(GL_BLEND);
            break;
    }
}

// Tinted quads (and every quad where shaders are missing) are textured by
// the fixed function: texels times the vertex colour.
void UseProgram(bool tinted) {
    Driver& d = D();
    if (d.plainProgram == 0) return;  // never left fixed-function texturing
    const GLuint program = tinted ? 0 : d.plainProgram;
    if (d.appliedProgram == static_cast<int>(program)) return;
    d.appliedProgram = static_cast<int>(program);
    glUseProgram(program);
}

GLuint CompileShader(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    if (shader == 0) return 0;
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// The untinted quads' shader, where the context has shaders. Without it the
// fixed-function texturing draws the same pixels, only slower.
void MakeProgram() {
    Driver& d = D();
    d.plainProgram = 0;
    if (!GLEW_VERSION_2_0) return;
    const GLuint vertex = CompileShader(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = vertex ? CompileShader(GL_FRAGMENT_SHADER, kPlainShader) : 0;
    if (fragment) {
        const GLuint program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok == GL_TRUE) d.plainProgram = program;
        else glDeleteProgram(program);
    }
    if (vertex) glDeleteShader(vertex);  // freed with the program
    if (fragment) glDeleteShader(fragment);
    if (d.plainProgram == 0) return;
    // Clamping the shader's colour output is left to the 8-bit screen: a
    // texel lies in 0..1 anyway, and a clamp in the shader keeps software
    // rasterisers off their fast path.
    if (GLEW_VERSION_3_0) glClampColor(GL_CLAMP_FRAGMENT_COLOR, GL_FALSE);
    else if (GLEW_ARB_color_buffer_float) glClampColorARB(GL_CLAMP_FRAGMENT_COLOR_ARB, GL_FALSE);
}

// True when the batch is whole-pixel rectangles that cover every pixel of
// the screen. Oval and line quads and quads between pixels do not count.
bool BatchCoversScreen() {
    Driver& d = D();
    const int width = static_cast<int>(d.width), height = static_cast<int>(d.height);
    const Vertex* v = d.vertices.data();
    const size_t n = d.vertices.size();
    auto whole = [](float f) { return std::floor(f) == f && std::fabs(f) < 1e8f; };
    auto rectangle = [&](const Vertex* q) {
        return q[0].y == q[1].y && q[1].x == q[2].x && q[2].y == q[3].y && q[3].x == q[0].x && whole(q[0].x) &&
               whole(q[0].y) && whole(q[2].x) && whole(q[2].y);
    };
    // First the area, which rules out most batches at once.
    const auto pixel = [](float f) { return static_cast<int>(std::clamp(f, -1.0f, 1e7f)); };
    int64_t area = 0;
    d.coverage.Reset(width, height);
    for (size_t i = 0; i + 3 < n; i += 4) {
        if (!rectangle(v + i)) continue;
        const int left = std::max(pixel(std::min(v[i].x, v[i + 2].x)), 0);
        const int right = std::min(pixel(std::max(v[i].x, v[i + 2].x)), width);
        const int top = std::max(pixel(std::min(v[i].y, v[i + 2].y)), 0);
        const int bottom = std::min(pixel(std::max(v[i].y, v[i + 2].y)), height);
        if (left >= right || top >= bottom) continue;
        area += static_cast<int64_t>(right - left) * (bottom - top);
        d.coverage.Add(left, top, right, bottom);
    }
    if (area < static_cast<int64_t>(width) * height) return false;
    return d.coverage.Full();
}

void ClearNow() {
    Driver& d = D();
    d.clearPending = false;
    glClearColor(d.clearColour[0], d.clearColour[1], d.clearColour[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void Flush() {
    Driver& d = D();
    if (d.vertices.empty()) return;
    // Quads of a screen that is gone are dropped.
    if (!d.open || d.batch.page < 0 || d.generation != internal::ContextGeneration()) {
        d.vertices.clear();
        return;
    }
    // The clear waits for the first batch after Cls: when that batch replaces
    // every pixel of the screen, clearing first would only double the fill.
    bool replacesClear = false;
    if (d.clearPending) {
        replacesClear = d.batch.fill == draw2d::Fill::kOverwrite && BatchCoversScreen();
        if (replacesClear) d.clearPending = false;
        else ClearNow();
    }
    glEnable(GL_TEXTURE_2D);
    BindPage(d.pages[d.batch.page]);
    ApplyFill(d.batch.fill);
    UseProgram(d.batch.tinted);
    const Vertex* v = d.vertices.data();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, sizeof(Vertex), &v->x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &v->u);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), v->rgba);
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(d.vertices.size()));
    // The frame's background goes to the rasteriser at once: a software
    // rasteriser fills it while the game prepares the rest of the frame.
    if (replacesClear) glFlush();
    d.vertices.clear();
}

// Makes the batch take quads textured from this page in the current blend
// mode and colour. Quads whose texels are all opaque are drawn without
// blending where that gives the same pixels; they also join a batch that
// blends, and white quads join a tinted batch, so they break no batch.
inline void UseBatch(int page, bool opaqueTexels) {
    Driver& d = D();
    const draw2d::Fill general = draw2d::BlendFill(d.blend);
    const draw2d::Fill fill = opaqueTexels ? draw2d::OpaqueFill(d.blend, d.rgba[3]) : general;
    const Batch& b = d.batch;
    if (page == b.page && (b.fill == fill || b.fill == general) && (b.tinted || !d.tinted) &&
        d.vertices.size() < kMaxBatchVertices)
        return;
    Flush();
    d.batch = Batch{page, fill, d.tinted};
}

// Untextured shapes take the white block of the batch's page.
int ShapePage() {
    Driver& d = D();
    if (d.batch.page >= 0) return d.batch.page;
    for (size_t i = 0; i < d.pages.size(); ++i)
        if (d.pages[i].filtered) return static_cast<int>(i);
    return NewPage(true, true, kPageSize, kPageSize);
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
    UseBatch(f.page, d.pages[f.page].opaque);
    Vertex* v = AddVertices(4);
    SetVertex(v[0], left, top, f.u0, f.v0);
    SetVertex(v[1], right, top, f.u1, f.v0);
    SetVertex(v[2], right, bottom, f.u1, f.v1);
    SetVertex(v[3], left, bottom, f.u0, f.v1);
}

// A quad of any four corners, filled from the page's white block.
void ShapeQuad(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3) {
    const int index = ShapePage();
    UseBatch(index, true);  // the white block is opaque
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
    d.batch = Batch{};
    d.appliedFill = -1;
    d.appliedProgram = -1;
    d.clearPending = false;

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
    MakeProgram();
    ApplyFill(draw2d::BlendFill(d.blend));
}

void Draw2DFlush() {
    Flush();
    if (D().clearPending) ClearNow();
}

void Draw2DClosed() {
    Driver& d = D();
    const int generation = ContextGeneration();
    for (Page& page : d.pages) {
        if (page.texture != 0 && page.generation == generation) glDeleteTextures(1, &page.texture);
        page.texture = 0;
        page.generation = -1;
    }
    if (d.plainProgram != 0 && d.generation == generation) glDeleteProgram(d.plainProgram);
    d.plainProgram = 0;
    d.vertices.clear();
    d.batch = Batch{};
    d.clearPending = false;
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

namespace {
void UpdateTinted() {
    const uint8_t* rgba = D().rgba;
    D().tinted = (rgba[0] & rgba[1] & rgba[2] & rgba[3]) != 255;
}
}  // namespace

void SetColor(int red, int green, int blue) {
    uint8_t* rgba = D().rgba;
    rgba[0] = static_cast<uint8_t>(std::clamp(red, 0, 255));
    rgba[1] = static_cast<uint8_t>(std::clamp(green, 0, 255));
    rgba[2] = static_cast<uint8_t>(std::clamp(blue, 0, 255));
    UpdateTinted();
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
    UpdateTinted();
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
    // Whatever waits in the batch would be cleared away anyway; the clear
    // itself waits for the next batch (see Flush).
    d.vertices.clear();
    d.clearPending = true;
    d.clearColour[0] = d.clsRed / 255.0f;
    d.clearColour[1] = d.clsGreen / 255.0f;
    d.clearColour[2] = d.clsBlue / 255.0f;
}

TImageFontPtr GetImageFont() { return CurrentFont(); }

void SetImageFont(const TImageFontPtr& font) { D().font = font; }

}  // namespace fw
