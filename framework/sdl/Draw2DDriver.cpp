// The 2D driver's texture pages and batches on the screen's OpenGL (2.1
// compatibility) context; the drawing calls of Draw2D.cpp hand it their quads.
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
#include "framework/sdl/Draw2DDriver.h"

#include <GL/glew.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "framework/sdl/Draw2DAtlas.h"
#include "framework/sdl/Internal.h"

namespace fw {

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

    draw2d::Pen pen;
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
    const draw2d::Pen& pen = d.pen;
    const draw2d::Fill general = draw2d::BlendFill(pen.blend);
    const draw2d::Fill fill = opaqueTexels ? draw2d::OpaqueFill(pen.blend, pen.rgba[3]) : general;
    const bool tinted = pen.Tinted();
    const Batch& b = d.batch;
    if (page == b.page && (b.fill == fill || b.fill == general) && (b.tinted || !tinted) &&
        d.vertices.size() < kMaxBatchVertices)
        return;
    Flush();
    d.batch = Batch{page, fill, tinted};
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
    std::memcpy(v.rgba, D().pen.rgba, 4);
}

}  // namespace

namespace draw2d {

void PlaceFrames(TImage& image) {
    image.frames.clear();
    image.frames.reserve(image.pixmaps.size());
    for (const TPixmapPtr& pixmap : image.pixmaps)
        image.frames.push_back(pixmap ? PlaceFrame(*pixmap, IsFiltered(image.flags)) : TImage::FrameRef{});
}

bool ScreenOpen() { return D().open; }

Pen& CurrentPen() { return D().pen; }

bool OffScreen(float left, float top, float right, float bottom) {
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

// Shapes are filled from the white block of a page.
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

void ClearBeforeNextBatch(float red, float green, float blue) {
    Driver& d = D();
    // Whatever waits in the batch would be cleared away anyway; the clear
    // itself waits for the next batch (see Flush).
    d.vertices.clear();
    d.clearPending = true;
    d.clearColour[0] = red;
    d.clearColour[1] = green;
    d.clearColour[2] = blue;
}

}  // namespace draw2d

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
    ApplyFill(draw2d::BlendFill(d.pen.blend));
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

}  // namespace fw
