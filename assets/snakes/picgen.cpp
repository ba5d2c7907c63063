// Draws the six pictures that snakes carries inside itself. Everything is
// computed from shapes, a hash-based noise and the built-in 8x16 font, so the
// same font gives the same bytes on every build.
//
// usage: snakes_picgen <gldrawtextfont.bin> <output folder>
//
// Where the game finds what (pixels, x/y of the top-left corner):
//
// land.png 80x80, 5x5 cells of 16:
//   (0,0) floor slab, (16,0) border block, (32,0) apple, (48,0) blue orb with
//   yellow chevrons, (64,0) grey ball; rows 1 to 4 transparent.
// Schlange.png 128x128, 8x8 cells of 16; row r is look r:
//   column 0 body part (its left edge faces the head), column 1 head (snout at
//   the right edge), column 2 tail end (tip at the left edge); columns 3 to 7
//   transparent. Grey, so that the snake's colour multiplies in.
// Partikel.png 256x64, cells of 32:
//   top row eight blood splats; bottom row (0,32) meat chunk, (32,32) spawn
//   ring; the rest transparent.
// GUI.png 256x128, cells of 128x32:
//   left column (0,0) "Start", (0,32) "Optionen", (0,64) "Ende",
//   (0,96) hover frame (transparent inside);
//   right column (128,0) tab "Grafik / Sound", (128,32) tab "Steuerung",
//   options-page pieces, each 32x32: (128,64) panel fill (stretch freely),
//   (128,96) back arrow, (160,96) top-left frame corner (mirror it with
//   negative sizes for the other three), (192,96) top frame edge (stretch
//   across; mirror vertically for the bottom), (224,96) left frame edge
//   (stretch down; mirror horizontally for the right). Corner and edges hold
//   the fill colour inside the frame line, so a 512x512 frame is the four
//   corners, four 448-long edges and a 448x448 fill.
// GuiText.png 256x256:
//   labels 128x32 at (0,0) "Sound Level:", (0,32) "Musik Level:",
//   (0,64) "Spielerzahl:", (0,96) "KI Zahl:", red and right-aligned;
//   16x16 icons (128,0) minus and (144,0) plus, light grey; the rest
//   transparent.
// Logo.png 128x64: the lettering "snakes" on a transparent ground.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "framework/Pixmap.h"
#include "framework/Text.h"

namespace {

// ---------------------------------------------------------------------------
// Colours and the canvas

struct Color {
    float r = 0, g = 0, b = 0, a = 0;  // 0..1, straight alpha
};

Color Rgb(int r, int g, int b, float a = 1.0f) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }
Color Grey(float v, float a = 1.0f) { return {v, v, v, a}; }
Color Mix(const Color& p, const Color& q, float t) {
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}
Color Scale(const Color& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
Color WithAlpha(Color c, float a) {
    c.a = a;
    return c;
}

// Source over destination, straight alpha.
Color Over(const Color& src, const Color& dst) {
    const float a = src.a + dst.a * (1 - src.a);
    if (a <= 0) return {};
    auto ch = [&](float s, float d) { return (s * src.a + d * dst.a * (1 - src.a)) / a; };
    return {ch(src.r, dst.r), ch(src.g, dst.g), ch(src.b, dst.b), a};
}

struct Canvas {
    int w, h;
    std::vector<Color> px;
    Canvas(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height) {}
    Color& At(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
    void Put(int x, int y, const Color& c) {
        if (x >= 0 && y >= 0 && x < w && y < h) At(x, y) = Over(c, At(x, y));
    }
};

// A shader gives the colour at a point of a cell (cell-local coordinates,
// pixel units, y down). Each pixel averages 4x4 samples, which smooths every
// edge; the result is laid over what the canvas holds.
using Shader = std::function<Color(float x, float y)>;

void Paint(Canvas& canvas, int x0, int y0, int w, int h, const Shader& shader) {
    constexpr int kSub = 4;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx) {
                    const Color c = shader(x + (sx + 0.5f) / kSub, y + (sy + 0.5f) / kSub);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            if (a <= 0) continue;
            canvas.Put(x0 + x, y0 + y, {r / a, g / a, b / a, a / (kSub * kSub)});
        }
}

// ---------------------------------------------------------------------------
// Shapes and noise

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Smooth(float e0, float e1, float v) {
    const float t = Clamp01((v - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
float Len(float x, float y) { return std::sqrt(x * x + y * y); }

// Distance from p to the segment a-b.
float SegDist(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float t = Clamp01(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy));
    return Len(px - ax - t * dx, py - ay - t * dy);
}

// Signed distance to a rounded rectangle (negative inside).
float RoundRect(float x, float y, float x0, float y0, float x1, float y1, float radius) {
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const float hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
    const float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
    return Len(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
}

uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}
float Hash01(uint32_t x, uint32_t y, uint32_t seed) { return (Hash(x, y, seed) & 0xffffff) / float(0x1000000); }

// Smooth value noise that repeats every `period` cells, so tiles built from
// it join without a seam.
float TiledNoise(float x, float y, int period, uint32_t seed) {
    const float fx = std::floor(x), fy = std::floor(y);
    const float tx = x - fx, ty = y - fy;
    auto at = [&](int ix, int iy) {
        ix = ((ix % period) + period) % period;
        iy = ((iy % period) + period) % period;
        return Hash01(static_cast<uint32_t>(ix), static_cast<uint32_t>(iy), seed);
    };
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * sx;
    const float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * sx;
    return top + (bottom - top) * sy;
}

// A lit sphere: base colour shaded by a light from the top left, with a
// highlight. Returns transparent outside the radius.
Color Sphere(float x, float y, float cx, float cy, float radius, const Color& base, float shine = 0.8f) {
    const float dx = (x - cx) / radius, dy = (y - cy) / radius;
    const float d2 = dx * dx + dy * dy;
    const float edge = Smooth(radius + 0.5f, radius - 0.5f, Len(x - cx, y - cy));
    if (edge <= 0) return {};
    const float nz = std::sqrt(std::max(0.0f, 1 - d2));
    const float lx = -0.5f, ly = -0.6f, lz = 0.62f;
    const float diffuse = std::max(0.0f, dx * lx + dy * ly + nz * lz);
    Color c = Scale(base, 0.35f + 0.75f * diffuse);
    const float highlight = std::pow(std::max(0.0f, diffuse), 24.0f) * shine;
    c = Mix(c, Grey(1), Clamp01(highlight));
    c.r = Clamp01(c.r);
    c.g = Clamp01(c.g);
    c.b = Clamp01(c.b);
    c.a = edge * base.a;
    return c;
}

// ---------------------------------------------------------------------------
// The built-in font: 16 rows of 96 bytes, bit n of byte j in row i is pixel
// (n, i) of the glyph with code 32 + j.

struct Font {
    std::vector<unsigned char> bits;
    bool On(int code, int x, int y) const {
        if (code < 32 || code > 127 || x < 0 || x > 7 || y < 0 || y > 15) return false;
        return (bits[static_cast<size_t>(y) * 96 + (code - 32)] >> x) & 1;
    }
    // Leftmost and rightmost columns with ink; false for an empty glyph.
    bool Ink(int code, int& left, int& right) const {
        left = 8;
        right = -1;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x)
                if (On(code, x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return right >= 0;
    }
    // Rows with ink over the whole text.
    void InkRows(const std::string& text, int& top, int& bottom) const {
        top = 16;
        bottom = -1;
        for (unsigned char c : text)
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 8; ++x)
                    if (On(c, x, y)) {
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
        if (bottom < 0) top = bottom = 0;
    }
};

// Text set into a coverage mask. Glyphs are magnified by whole factors, so a
// font pixel becomes an sx by sy block (2-pixel strokes at factor 2). The
// glyphs stand proportionally: each one takes its inked columns plus one
// column of space, a blank takes four columns.
struct TextLayout {
    std::string text;
    int sx = 1, sy = 1;
    int width = 0;          // in canvas pixels
    int top = 0, rows = 0;  // inked rows of the text (font rows)
    std::vector<int> left;  // per character: first font column drawn
    std::vector<int> pos;   // per character: canvas x offset
};

// rowsOf: the texts whose inked rows set the height, so that captions set
// side by side share one baseline (the text itself when empty).
TextLayout Layout(const Font& font, const std::string& text, int sx, int sy, const std::string& rowsOf = "") {
    TextLayout t;
    t.text = text;
    t.sx = sx;
    t.sy = sy;
    int bottom = 0;
    font.InkRows(rowsOf.empty() ? text : rowsOf, t.top, bottom);
    t.rows = bottom - t.top + 1;
    int x = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        int l = 0, r = 0;
        const bool ink = font.Ink(static_cast<unsigned char>(text[i]), l, r);
        t.left.push_back(ink ? l : 0);
        t.pos.push_back(x);
        x += ink ? (r - l + 1 + (i + 1 < text.size() ? 1 : 0)) * sx : 4 * sx;
    }
    t.width = x;
    return t;
}

// The largest magnification at which every text fits the width, so that a
// set of captions matches.
std::pair<int, int> CommonScale(const Font& font, const std::vector<std::string>& texts, int maxWidth,
                                std::initializer_list<std::pair<int, int>> scales) {
    std::pair<int, int> last{1, 1};
    for (auto scale : scales) {
        last = scale;
        bool fits = true;
        for (const std::string& text : texts) fits = fits && Layout(font, text, scale.first, scale.second).width <= maxWidth;
        if (fits) break;
    }
    return last;
}

struct Mask {
    int w, h;
    std::vector<float> v;
    Mask(int width, int height) : w(width), h(height), v(static_cast<size_t>(width) * height, 0.0f) {}
    float At(int x, int y) const { return (x < 0 || y < 0 || x >= w || y >= h) ? 0.0f : v[static_cast<size_t>(y) * w + x]; }
    void Set(int x, int y, float value) {
        if (x >= 0 && y >= 0 && x < w && y < h) v[static_cast<size_t>(y) * w + x] = value;
    }
};

// The text's inked rows start at canvas row y; x is the left edge.
void DrawText(Mask& mask, const Font& font, const TextLayout& t, int x, int y) {
    for (size_t i = 0; i < t.text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(t.text[i]);
        for (int fy = t.top; fy < t.top + t.rows; ++fy)
            for (int fx = t.left[i]; fx < 8; ++fx) {
                if (!font.On(c, fx, fy)) continue;
                for (int by = 0; by < t.sy; ++by)
                    for (int bx = 0; bx < t.sx; ++bx)
                        mask.Set(x + t.pos[i] + (fx - t.left[i]) * t.sx + bx, y + (fy - t.top) * t.sy + by, 1.0f);
            }
    }
}

// Every pixel within `radius` (a disc) of an inked pixel.
Mask Grow(const Mask& m, float radius) {
    Mask out(m.w, m.h);
    const int r = static_cast<int>(std::ceil(radius));
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            float best = 0;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx)
                    if (dx * dx + dy * dy <= radius * radius) best = std::max(best, m.At(x + dx, y + dy));
            out.v[static_cast<size_t>(y) * m.w + x] = best;
        }
    return out;
}

// Lays a mask onto the canvas at (x0, y0) in the colour the function gives
// for each mask pixel.
void Stamp(Canvas& canvas, const Mask& m, int x0, int y0, const std::function<Color(int x, int y)>& color,
           int dx = 0, int dy = 0) {
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            const float a = m.At(x - dx, y - dy);
            if (a <= 0) continue;
            Color c = color(x, y);
            c.a *= a;
            canvas.Put(x0 + x, y0 + y, c);
        }
}

// A caption: fill, a one-pixel outline and an optional drop shadow, laid
// into the box (x0, y0, w, h) with the given horizontal alignment
// (0 left, 1 centre, 2 right, `pad` pixels from the edge).
struct CaptionStyle {
    Color top, bottom;  // fill, a vertical gradient over the inked rows
    Color outline;
    Color shadow;       // alpha 0: none
    int align = 1;
    int pad = 0;
};

void Caption(Canvas& canvas, const Font& font, const TextLayout& t, int x0, int y0, int w, int h,
             const CaptionStyle& style) {
    Mask mask(w, h);
    const int th = t.rows * t.sy;
    const int x = style.align == 0 ? style.pad : style.align == 2 ? w - style.pad - t.width : (w - t.width) / 2;
    const int y = (h - th) / 2;
    DrawText(mask, font, t, x, y);
    const Mask outline = Grow(mask, 1.0f);
    if (style.shadow.a > 0) Stamp(canvas, outline, x0, y0, [&](int, int) { return style.shadow; }, 1, 1);
    Stamp(canvas, outline, x0, y0, [&](int, int) { return style.outline; });
    Stamp(canvas, mask, x0, y0, [&](int, int py) {
        return Mix(style.top, style.bottom, Clamp01((py - y) / float(std::max(th - 1, 1))));
    });
}

// ---------------------------------------------------------------------------
// land.png

void DrawLand(Canvas& c) {
    // Floor: a pale stone slab with a soft grain. The grain repeats every 16
    // pixels, and the slab's rim is a little darker, so neighbouring slabs read
    // as laid tiles and the sampler's blending at the cell edge disappears in
    // the joint.
    Paint(c, 0, 0, 16, 16, [](float x, float y) {
        const float grain = TiledNoise(x / 4, y / 4, 4, 11) * 0.6f + TiledNoise(x / 2, y / 2, 8, 12) * 0.4f;
        float v = 0.56f + (grain - 0.5f) * 0.12f;
        const float fleck = Hash01(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 13);
        if (fleck > 0.93f) v -= 0.05f;
        const float rim = std::min(std::min(x, 16 - x), std::min(y, 16 - y));
        v -= 0.10f * Smooth(1.2f, 0.2f, rim);
        if (x < 1.2f || y < 1.2f) v += 0.03f;  // light catches the top-left rim
        return Grey(v);
    });

    // Border block: a raised, bevelled block with a riveted face, much lighter
    // and more contrasted than the floor.
    Paint(c, 16, 0, 16, 16, [](float x, float y) {
        const float edge = std::min(std::min(x, 16 - x), std::min(y, 16 - y));
        if (edge < 0.9f) return Grey(0.30f);  // dark joint
        if (edge < 3.0f) return Grey(std::min(x, y) == edge ? 0.95f : 0.55f);  // bevel lit from the top left
        float v = 0.80f + (TiledNoise(x / 3, y / 3, 6, 21) - 0.5f) * 0.08f;
        // Four rivets near the corners of the face.
        for (float rx : {5.0f, 11.0f})
            for (float ry : {5.0f, 11.0f}) {
                const float d = Len(x - rx, y - ry);
                if (d < 1.3f) v = (x - rx + y - ry < 0) ? 0.97f : 0.55f;
            }
        return Grey(v);
    });

    // Apple: a red apple with a stem and a leaf.
    Paint(c, 32, 0, 16, 16, [](float x, float y) {
        Color out;
        // Two overlapping lobes make the apple's shoulders.
        const float d = std::min(Len((x - 6.3f) / 1.0f, (y - 9.0f) / 1.05f), Len((x - 9.7f) / 1.0f, (y - 9.0f) / 1.05f));
        if (d < 5.8f) {
            const Color red = Rgb(214, 30, 36);
            out = Sphere(x, y, 8.0f, 9.3f, 6.4f, red, 0.9f);
            out.a = Smooth(5.8f, 5.2f, d);
        }
        const float stem = SegDist(x, y, 8.0f, 4.4f, 8.9f, 1.4f);
        if (stem < 0.7f) out = Over(WithAlpha(Rgb(96, 60, 28), Smooth(0.7f, 0.4f, stem)), out);
        // Leaf: a lens between two circles.
        const float l1 = Len(x - 11.0f, y - 4.6f), l2 = Len(x - 9.6f, y - 1.6f);
        if (l1 < 2.4f && l2 < 2.4f) out = Over(Rgb(70, 170, 50), out);
        return out;
    });

    // Blue orb with two yellow chevrons.
    Paint(c, 48, 0, 16, 16, [](float x, float y) {
        Color out = Sphere(x, y, 8, 8, 7.2f, Rgb(40, 90, 230), 1.0f);
        if (out.a <= 0) return out;
        for (float cy : {6.0f, 10.0f}) {
            const float d = std::min(SegDist(x, y, 4.6f, cy + 1.8f, 8.0f, cy - 1.4f), SegDist(x, y, 8.0f, cy - 1.4f, 11.4f, cy + 1.8f));
            if (d < 0.9f) out = Over(WithAlpha(Rgb(255, 220, 40), Smooth(0.9f, 0.5f, d) * out.a), out);
        }
        return out;
    });

    // Grey ball.
    Paint(c, 64, 0, 16, 16, [](float x, float y) { return Sphere(x, y, 8, 8, 6.6f, Grey(0.62f), 0.7f); });
}

// ---------------------------------------------------------------------------
// Schlange.png

// The look's pattern on a body-like shape: 1 where a dark line runs. Local
// coordinates: cx, cy the centre of the disc, x along the body (+x away from
// the head for parts), y across it. Every pattern is mirror-symmetric in x.
float LookPattern(int look, float x, float y, float cx, float cy, float radius) {
    const float dx = x - cx, dy = y - cy;
    const float ax = std::fabs(dx), ay = std::fabs(dy);
    auto line = [](float d, float half) { return Smooth(half + 0.5f, half - 0.3f, d); };
    switch (look) {
        case 0:  // back stripe
            return line(ay, 0.9f);
        case 1:  // two side stripes
            return line(std::fabs(ay - radius * 0.5f), 0.7f);
        case 2:  // a ring across the body
            return line(ax, 1.0f);
        case 3:  // diamond
            return line(std::fabs(ax + ay - radius * 0.62f), 0.7f);
        case 4:  // spots
            return std::max(line(Len(dx, dy), 1.7f), line(Len(ax - radius * 0.55f, ay - radius * 0.55f), 1.0f));
        case 5:  // ring and dot
            return std::max(line(std::fabs(Len(dx, dy) - radius * 0.58f), 0.6f), line(Len(dx, dy), 1.0f));
        case 6:  // net of diagonals
        {
            const float u = std::fmod(std::fabs(dx + dy) + 100.0f, 4.6f), v = std::fmod(std::fabs(dx - dy) + 100.0f, 4.6f);
            return std::max(line(std::fabs(u - 2.3f), 0.45f), line(std::fabs(v - 2.3f), 0.45f));
        }
        case 7:  // bars across the sides, like bands
            return (ay > radius * 0.35f) ? line(std::fabs(std::fmod(ax + 100.0f, 4.0f) - 2.0f), 0.6f) : 0.0f;
        default:  // no pattern
            return 0.0f;
    }
}

// Grey scale body surface: round shading 170..255, pattern lines ~120.
Color BodySurface(int look, float x, float y, float cx, float cy, float radius, float dist) {
    const float depth = Clamp01(dist / radius);
    float v = 1.0f - 0.30f * depth * depth;
    v -= 0.05f * Clamp01((y - cy) / radius);  // a touch darker on the lower side
    const float p = LookPattern(look, x, y, cx, cy, radius);
    v = v * (1 - p) + 0.47f * p;
    return Grey(std::clamp(v, 0.0f, 1.0f));
}

void DrawSnake(Canvas& c) {
    for (int look = 0; look < 8; ++look) {
        const int row = look * 16;
        // Body part: a disc filling the cell.
        Paint(c, 0, row, 16, 16, [look](float x, float y) {
            const float d = Len(x - 8, y - 8);
            Color col = BodySurface(look, x, y, 8, 8, 7.6f, d);
            col.a = Smooth(7.9f, 7.3f, d);
            if (d > 7.0f) col = Scale(col, 0.82f);  // a darker rim separates overlapping parts
            return col;
        });
        // Head: a rounded egg, blunt at the back (left), with the snout at the
        // right edge, two eyes and two nostrils.
        Paint(c, 16, row, 16, 16, [look](float x, float y) {
            const float ry = 7.4f - 1.9f * Smooth(8.0f, 16.0f, x);  // narrows towards the snout
            const float nx = (x - 8.0f) / 7.9f, ny = (y - 8.0f) / ry;
            const float e = std::pow(std::pow(std::fabs(nx), 2.4f) + std::pow(std::fabs(ny), 2.4f), 1 / 2.4f);
            if (e > 1.05f) return Color{};
            // The look's pattern covers the back of the head and fades out
            // before the face.
            Color col = BodySurface(look, x, y, 5.5f, 8, 7.6f, e * 7.6f);
            const Color plain = BodySurface(-1, x, y, 5.5f, 8, 7.6f, e * 7.6f);
            col = Mix(col, plain, Smooth(7.5f, 9.5f, x));
            if (e > 0.88f) col = Scale(col, 0.82f);
            col.a = Smooth(1.03f, 0.95f, e);
            for (float ey : {4.6f, 11.4f}) {
                const float de = Len((x - 10.8f) / 1.25f, y - ey);
                col = Mix(col, Grey(0.10f), Smooth(1.7f, 1.2f, de));
                if (Len(x - 11.4f, y - ey + 0.4f) < 0.55f) col = Grey(0.96f);  // glint
            }
            for (float ny2 : {6.9f, 9.1f}) col = Mix(col, Grey(0.40f), Smooth(0.7f, 0.4f, Len(x - 14.6f, y - ny2)));
            return col;
        });
        // Tail end: a drop whose wide, round end lies at the right edge and
        // whose tip reaches the left edge.
        Paint(c, 32, row, 16, 16, [look](float x, float y) {
            const float cx = 9.6f, r = 6.2f;
            float half;  // half width at x
            if (x >= cx) half = std::sqrt(std::max(0.0f, r * r - (x - cx) * (x - cx)));
            else half = r * std::pow(Clamp01((x - 0.4f) / (cx - 0.4f)), 0.75f);
            const float ay = std::fabs(y - 8);
            if (ay > half + 0.6f) return Color{};
            Color col = BodySurface(look, x, y, cx, 8, r, ay / std::max(half, 0.01f) * r);
            if (ay > half - 0.8f) col = Scale(col, 0.82f);
            col.a = Smooth(half + 0.5f, half - 0.4f, ay);
            return col;
        });
    }
}

// ---------------------------------------------------------------------------
// Partikel.png

void DrawParticles(Canvas& c) {
    // Blood splats: a central blob with a ragged rim and a few droplets,
    // different for each of the eight cells.
    for (int i = 0; i < 8; ++i) {
        const uint32_t seed = 100 + i;
        struct Drop {
            float x, y, r;
        };
        std::vector<Drop> drops;
        const int n = 4 + static_cast<int>(Hash(i, 0, seed) % 5);
        for (int k = 0; k < n; ++k) {
            const float ang = Hash01(k, 1, seed) * 6.2832f;
            const float dist = 8.5f + Hash01(k, 2, seed) * 5.5f;
            drops.push_back({16 + std::cos(ang) * dist, 16 + std::sin(ang) * dist, 0.9f + Hash01(k, 3, seed) * 1.5f});
        }
        const float phase = Hash01(i, 4, seed) * 6.2832f;
        const float lobes = 4.0f + static_cast<float>(Hash(i, 5, seed) % 4);
        const float size = 5.5f + Hash01(i, 6, seed) * 3.0f;
        Paint(c, i * 32, 0, 32, 32, [=](float x, float y) {
            const float dx = x - 16, dy = y - 16;
            const float ang = std::atan2(dy, dx);
            const float rim = size + 1.6f * std::sin(ang * lobes + phase) + 0.8f * std::sin(ang * (lobes + 3) - phase * 2);
            float cover = Smooth(rim + 0.5f, rim - 0.5f, Len(dx, dy));
            for (const Drop& d : drops) cover = std::max(cover, Smooth(d.r + 0.5f, d.r - 0.5f, Len(x - d.x, y - d.y)));
            if (cover <= 0) return Color{};
            const float shade = 0.75f + 0.25f * TiledNoise(x / 3, y / 3, 64, seed);
            Color col = Scale(Rgb(168, 14, 18), shade);
            col.a = cover * 0.95f;
            return col;
        });
    }
    // Meat chunk: a lumpy piece of flesh, darker at its rim, marbled with
    // pale streaks of fat.
    Paint(c, 0, 32, 32, 32, [](float x, float y) {
        const float dx = x - 16, dy = y - 16;
        const float ang = std::atan2(dy, dx);
        const float rim = 9.2f + 1.1f * std::sin(ang * 2 + 0.4f) + 0.7f * std::sin(ang * 5 + 1.3f) + 0.4f * std::sin(ang * 7 + 2.0f);
        const float d = Len(dx, dy);
        if (d > rim + 0.6f) return Color{};
        const float depth = Clamp01(d / rim);
        Color col = Mix(Rgb(222, 74, 70), Rgb(120, 22, 30), depth * depth);
        col = Scale(col, 0.88f + 0.24f * TiledNoise(x / 2, y / 2, 64, 77));
        const float fat1 = std::fabs(dy + 0.45f * dx + 1.4f * std::sin(dx * 0.45f) - 2.0f);
        const float fat2 = std::fabs(dy - 0.3f * dx + 1.0f * std::sin(dx * 0.6f + 1.0f) + 5.0f);
        const float fat = std::max(Smooth(1.5f, 0.6f, fat1), 0.7f * Smooth(1.0f, 0.4f, fat2));
        col = Mix(col, Rgb(250, 226, 206), fat * (1 - depth * 0.5f));
        if (dx + dy < -rim * 0.5f && d > rim * 0.45f && d < rim * 0.8f) col = Mix(col, Grey(1), 0.15f);  // wet shine
        col.a = Smooth(rim + 0.5f, rim - 0.5f, d);
        return col;
    });
    // Spawn ring: a light yellow ring with a soft glow.
    Paint(c, 32, 32, 32, 32, [](float x, float y) {
        const float d = std::fabs(Len(x - 16, y - 16) - 10.5f);
        const float core = Smooth(2.0f, 1.0f, d);
        const float glow = Smooth(5.0f, 1.0f, d) * 0.45f;
        Color col = Mix(Rgb(255, 236, 130), Rgb(255, 252, 220), core);
        col.a = std::max(core, glow);
        return col;
    });
}

// ---------------------------------------------------------------------------
// GUI.png and GuiText.png

const CaptionStyle kButtonText{Rgb(255, 255, 240), Rgb(214, 236, 200), Rgb(16, 48, 20), Rgb(0, 0, 0, 0.6f), 1, 0};

// A bevelled, rounded button with a vertical gradient.
void Button(Canvas& c, int x0, int y0, const Color& top, const Color& bottom, const Color& rim) {
    Paint(c, x0, y0, 128, 32, [=](float x, float y) {
        const float d = RoundRect(x, y, 1, 1, 127, 31, 7);
        if (d > 0.5f) return Color{};
        Color col = Mix(top, bottom, Clamp01((y - 2) / 28));
        if (y < 9) col = Mix(col, Grey(1), 0.10f * (9 - y) / 8);  // gloss on the upper part
        if (d > -2.0f) col = rim;
        else if (d > -3.0f) col = Scale(col, 0.7f);
        col.a = Smooth(0.5f, -0.5f, d);
        return col;
    });
}

// A tab: rounded top corners, square bottom.
void Tab(Canvas& c, int x0, int y0) {
    Paint(c, x0, y0, 128, 32, [](float x, float y) {
        const float d = RoundRect(x, y, 2, 2, 126, 44, 9);  // the bottom edge lies below the cell
        if (d > 0.5f) return Color{};
        Color col = Mix(Rgb(84, 100, 128), Rgb(40, 50, 70), Clamp01((y - 2) / 30));
        if (d > -2.0f) col = Rgb(176, 196, 226);
        col.a = Smooth(0.5f, -0.5f, d);
        return col;
    });
}

// The frame of the options page: a light line 3 pixels wide, 4 pixels in
// from the outside, round at the corners; the panel colour inside it.
const Color kPanel = Rgb(22, 34, 28, 0.92f);
const Color kFrameLine = Rgb(186, 222, 170);

Color FramePiece(float d) {  // d: signed distance to the frame's outer edge
    if (d > 0.5f) return {};
    const float a = Smooth(0.5f, -0.5f, d);
    if (d > -1.0f) return WithAlpha(Rgb(30, 70, 36), a);  // dark outer edge
    if (d > -4.0f) return WithAlpha(kFrameLine, 1.0f);
    if (d > -5.0f) return WithAlpha(Rgb(30, 70, 36), 1.0f);
    return kPanel;
}

void DrawGui(Canvas& c, const Font& font) {
    // Buttons, captioned all at the same magnification: the largest at
    // which every caption fits.
    const std::vector<std::string> captions = {"Start", "Optionen", "Ende"};
    const auto [bx, by] = CommonScale(font, captions, 112, {{2, 2}, {1, 2}, {1, 1}});
    for (int i = 0; i < 3; ++i) {
        Button(c, 0, 32 * i, Rgb(72, 150, 76), Rgb(26, 82, 34), Rgb(170, 230, 160));
        Caption(c, font, Layout(font, captions[i], bx, by, fw::StringJoin(captions, "")), 0, 32 * i, 128, 32, kButtonText);
    }
    // Hover overlay: a bright frame with a glow inward, clear inside.
    Paint(c, 0, 96, 128, 32, [](float x, float y) {
        const float d = RoundRect(x, y, 1, 1, 127, 31, 7);
        if (d > 0.5f) return Color{};
        const float line = Smooth(0.5f, -0.5f, d) * Smooth(-2.6f, -2.0f, d);
        const float glow = Smooth(-7.0f, -2.0f, d) * 0.5f;
        Color col = Rgb(255, 246, 170);
        col.a = std::max(line, glow * Smooth(0.5f, -0.5f, d));
        return col;
    });
    // Tabs of the options page.
    const std::vector<std::string> tabs = {"Grafik / Sound", "Steuerung"};
    const auto [tx, ty] = CommonScale(font, tabs, 116, {{2, 2}, {1, 2}, {1, 1}});
    for (int i = 0; i < 2; ++i) {
        Tab(c, 128, 32 * i);
        CaptionStyle style = kButtonText;
        style.outline = Rgb(20, 26, 40);
        Caption(c, font, Layout(font, tabs[i], tx, ty, fw::StringJoin(tabs, "")), 128, 32 * i + 2, 128, 30, style);
    }
    // Options-page pieces (see the table at the top).
    Paint(c, 128, 64, 32, 32, [](float, float) { return kPanel; });
    Paint(c, 128, 96, 32, 32, [](float x, float y) {  // back arrow in a disc
        const float d = Len(x - 16, y - 16);
        if (d > 14.5f) return Color{};
        Color col = Mix(Rgb(72, 150, 76), Rgb(26, 82, 34), Clamp01(y / 32));
        if (d > 12.5f) col = Rgb(170, 230, 160);
        const float shaft = SegDist(x, y, 10.0f, 16.0f, 23.0f, 16.0f);
        const float head = std::min(SegDist(x, y, 9.0f, 16.0f, 15.5f, 9.5f), SegDist(x, y, 9.0f, 16.0f, 15.5f, 22.5f));
        const float arrow = std::min(shaft, head);
        col = Mix(col, Rgb(255, 255, 240), Smooth(2.2f, 1.4f, arrow));
        col.a = Smooth(14.5f, 13.5f, d);
        return col;
    });
    Paint(c, 160, 96, 32, 32, [](float x, float y) {  // top-left corner
        // Frame outer edge: 4 pixels in, radius 12 at the corner.
        return FramePiece(RoundRect(x, y, 4, 4, 80, 80, 12));
    });
    Paint(c, 192, 96, 32, 32, [](float, float y) { return FramePiece(4 - y); });  // top edge
    Paint(c, 224, 96, 32, 32, [](float x, float) { return FramePiece(4 - x); });  // left edge
}

void DrawGuiText(Canvas& c, const Font& font) {
    // Labels of the settings rows, right-aligned towards the minus button
    // that the menu draws just right of them.
    const std::vector<std::string> labels = {"Sound Level:", "Musik Level:", "Spielerzahl:", "KI Zahl:"};
    const CaptionStyle red{Rgb(255, 92, 72), Rgb(200, 20, 20), Rgb(70, 0, 0), Rgb(0, 0, 0, 0), 2, 4};
    const auto [sx, sy] = CommonScale(font, labels, 120, {{2, 2}, {1, 2}, {1, 1}});
    for (int k = 0; k < 4; ++k)
        Caption(c, font, Layout(font, labels[k], sx, sy, fw::StringJoin(labels, "")), 0, 32 * k, 128, 32, red);

    // Minus and plus: light round buttons with a dark sign.
    for (int i = 0; i < 2; ++i) {
        const bool plus = i == 1;
        Paint(c, 128 + 16 * i, 0, 16, 16, [plus](float x, float y) {
            const float d = RoundRect(x, y, 0.5f, 0.5f, 15.5f, 15.5f, 4);
            if (d > 0.5f) return Color{};
            Color col = Mix(Grey(0.98f), Grey(0.76f), Clamp01(y / 16));
            if (d > -1.0f) col = Grey(0.62f);
            const float bar = std::max(std::fabs(y - 8) - 1.1f, std::fabs(x - 8) - 4.6f);
            float sign = Smooth(0.5f, -0.5f, bar);
            if (plus) sign = std::max(sign, Smooth(0.5f, -0.5f, std::max(std::fabs(x - 8) - 1.1f, std::fabs(y - 8) - 4.6f)));
            col = Mix(col, Grey(0.22f), sign);
            col.a = Smooth(0.5f, -0.5f, d);
            return col;
        });
    }
}

// ---------------------------------------------------------------------------
// Logo.png

void DrawLogo(Canvas& c, const Font& font) {
    // The lettering as large as it fits, with a gradient from a light
    // yellow-green to green, a dark rim and a shadow; a thin snake line with
    // a head underlines it.
    const auto [sx, sy] = CommonScale(font, {"snakes"}, 118, {{3, 3}, {2, 3}, {2, 2}, {1, 2}});
    const TextLayout t = Layout(font, "snakes", sx, sy);
    const int th = t.rows * t.sy;
    const int x = (128 - t.width) / 2;
    const int y = std::max(2, (52 - th) / 2);
    Mask mask(128, 64);
    DrawText(mask, font, t, x, y);
    const Mask rim = Grow(mask, 1.5f);
    Stamp(c, rim, 0, 0, [](int, int) { return Rgb(0, 0, 0, 0.7f); }, 2, 2);
    Stamp(c, rim, 0, 0, [](int, int) { return Rgb(10, 56, 18); });
    // The gradient runs over the small letters' height; ascenders stay light.
    int xTop = 0, xBottom = 0;
    font.InkRows("snaes", xTop, xBottom);
    const int g0 = y + (xTop - t.top) * t.sy, g1 = y + (xBottom - t.top + 1) * t.sy;
    Stamp(c, mask, 0, 0, [&](int, int py) {
        const float f = Clamp01((py - g0) / float(std::max(g1 - g0 - 1, 1)));
        return Mix(Rgb(236, 255, 150), Rgb(34, 160, 52), f);
    });

    const float base = std::min(61.0f, static_cast<float>(y + th + 6));
    Paint(c, 0, 0, 128, 64, [&](float px, float py) {
        if (px < x - 2 || px > x + t.width + 6) return Color{};
        const float wave = base + 1.8f * std::sin((px - x) * 0.25f);
        const float body = std::fabs(py - wave) - 1.6f * Clamp01((px - x + 2) / 30.0f);
        const float head = Len((px - (x + t.width + 3)) / 1.4f, py - (base + 1.8f * std::sin((t.width + 3) * 0.25f)));
        const float d = std::min(body, head - 2.0f);
        Color col = Rgb(120, 220, 90);
        col.a = Smooth(0.6f, -0.4f, d);
        return col;
    });
}

// ---------------------------------------------------------------------------

bool Save(const Canvas& canvas, const std::string& path) {
    auto pix = fw::TPixmap::Create(canvas.w, canvas.h);
    for (int y = 0; y < canvas.h; ++y)
        for (int x = 0; x < canvas.w; ++x) {
            const Color& c = canvas.px[static_cast<size_t>(y) * canvas.w + x];
            uint8_t* p = pix->PixelPtr(x, y);
            const float a = Clamp01(c.a);
            const int alpha = static_cast<int>(std::lround(a * 255));
            // Fully clear pixels are stored as transparent black.
            if (alpha == 0) continue;
            p[0] = static_cast<uint8_t>(std::lround(Clamp01(c.r) * 255));
            p[1] = static_cast<uint8_t>(std::lround(Clamp01(c.g) * 255));
            p[2] = static_cast<uint8_t>(std::lround(Clamp01(c.b) * 255));
            p[3] = static_cast<uint8_t>(alpha);
        }
    if (!fw::SavePixmapPNG(*pix, path)) {
        std::fprintf(stderr, "snakes_picgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: snakes_picgen <gldrawtextfont.bin> <output folder>\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    Font font{std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>())};
    if (font.bits.size() != 16 * 96) {
        std::fprintf(stderr, "snakes_picgen: %s is not a 1536-byte font\n", argv[1]);
        return 1;
    }
    const std::string out = argv[2];

    Canvas land(80, 80), snake(128, 128), particles(256, 64), gui(256, 128), guiText(256, 256), logo(128, 64);
    DrawLand(land);
    DrawSnake(snake);
    DrawParticles(particles);
    DrawGui(gui, font);
    DrawGuiText(guiText, font);
    DrawLogo(logo, font);
    const bool ok = Save(land, out + "/land.png") && Save(snake, out + "/Schlange.png") &&
                    Save(particles, out + "/Partikel.png") && Save(gui, out + "/GUI.png") &&
                    Save(guiText, out + "/GuiText.png") && Save(logo, out + "/Logo.png");
    return ok ? 0 : 1;
}
