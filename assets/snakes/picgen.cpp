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
//   yellow chevrons, (64,0) grey ball; rows 1 to 4 transparent but for
//   their first pixel row, which repeats the last row of the cells above.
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
#include <string>
#include <vector>

#include "drawing/Canvas.h"
#include "drawing/Lettering.h"
#include "drawing/Noise.h"

using namespace gfx;

namespace {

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
    Color c = Shade(base, 0.35f + 0.75f * diffuse);
    const float highlight = std::pow(std::max(0.0f, diffuse), 24.0f) * shine;
    c = Mix(c, Grey(1), Clamp01(highlight));
    c.a = edge * base.a;
    return c;
}

// ---------------------------------------------------------------------------
// land.png

void DrawLand(Canvas& c) {
    // Floor: a pale stone slab with a soft grain. The grain repeats every 16
    // pixels, and the slab's rim is a little darker, so neighbouring slabs read
    // as laid tiles.
    c.DrawCell(0, 0, 16, 16, [](float x, float y) {
        const float grain = TiledNoise(x, y, 4, 16, 11, QuickHashUnit) * 0.6f + TiledNoise(x, y, 2, 16, 12, QuickHashUnit) * 0.4f;
        float v = 0.56f + (grain - 0.5f) * 0.12f;
        const float fleck = QuickHashUnit(static_cast<int>(x), static_cast<int>(y), 13);
        if (fleck > 0.93f) v -= 0.05f;
        const float rim = std::min(std::min(x, 16 - x), std::min(y, 16 - y));
        v -= 0.10f * Smooth(1.2f, 0.2f, rim);
        if (x < 1.2f || y < 1.2f) v += 0.03f;  // light catches the top-left rim
        return Grey(v);
    });

    // Border block: a raised, bevelled block with a riveted face, much lighter
    // and more contrasted than the floor.
    c.DrawCell(16, 0, 16, 16, [](float x, float y) {
        const float edge = std::min(std::min(x, 16 - x), std::min(y, 16 - y));
        if (edge < 0.9f) return Grey(0.30f);  // dark joint
        if (edge < 3.0f) return Grey(std::min(x, y) == edge ? 0.95f : 0.55f);  // bevel lit from the top left
        float v = 0.80f + (TiledNoise(x, y, 3, 18, 21, QuickHashUnit) - 0.5f) * 0.08f;
        // Four rivets near the corners of the face.
        for (float rx : {5.0f, 11.0f})
            for (float ry : {5.0f, 11.0f}) {
                const float d = Len(x - rx, y - ry);
                if (d < 1.3f) v = (x - rx + y - ry < 0) ? 0.97f : 0.55f;
            }
        return Grey(v);
    });

    // Apple: a red apple with a stem and a leaf.
    c.DrawCell(32, 0, 16, 16, [](float x, float y) {
        Color out;
        // Two overlapping lobes make the apple's shoulders.
        const float d = std::min(Len((x - 6.3f) / 1.0f, (y - 9.0f) / 1.05f), Len((x - 9.7f) / 1.0f, (y - 9.0f) / 1.05f));
        if (d < 5.8f) {
            const Color red = Rgb(214, 30, 36);
            out = Sphere(x, y, 8.0f, 9.3f, 6.4f, red, 0.9f);
            out.a = Smooth(5.8f, 5.2f, d);
        }
        const float stem = SegmentDistance({x, y}, {8.0f, 4.4f}, {8.9f, 1.4f});
        if (stem < 0.7f) out = Over(WithAlpha(Rgb(96, 60, 28), Smooth(0.7f, 0.4f, stem)), out);
        // Leaf: a lens between two circles.
        const float l1 = Len(x - 11.0f, y - 4.6f), l2 = Len(x - 9.6f, y - 1.6f);
        if (l1 < 2.4f && l2 < 2.4f) out = Over(Rgb(70, 170, 50), out);
        return out;
    });

    // Blue orb with two yellow chevrons.
    c.DrawCell(48, 0, 16, 16, [](float x, float y) {
        Color out = Sphere(x, y, 8, 8, 7.2f, Rgb(40, 90, 230), 1.0f);
        if (out.a <= 0) return out;
        for (float cy : {6.0f, 10.0f}) {
            const float d = std::min(SegmentDistance({x, y}, {4.6f, cy + 1.8f}, {8.0f, cy - 1.4f}), SegmentDistance({x, y}, {8.0f, cy - 1.4f}, {11.4f, cy + 1.8f}));
            if (d < 0.9f) out = Over(WithAlpha(Rgb(255, 220, 40), Smooth(0.9f, 0.5f, d) * out.a), out);
        }
        return out;
    });

    // Grey ball.
    c.DrawCell(64, 0, 16, 16, [](float x, float y) { return Sphere(x, y, 8, 8, 6.6f, Grey(0.62f), 0.7f); });

    // The arena's tiles end exactly on their cell's edges, so linear
    // filtering at a tile's last row reads the row below the cell as well.
    // The rows below hold nothing; their first row repeats the cells' last
    // row, so that a tile's bottom edge reads its own colour and not a clear
    // pixel, which would darken it and let the background through. The
    // right edges read the neighbouring cell, which is drawn: the floor's
    // the border block's joint, the block's the apple's cell.
    c.Copy(0, 15, 80, 1, 0, 16);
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
        c.DrawCell(0, row, 16, 16, [look](float x, float y) {
            const float d = Len(x - 8, y - 8);
            Color col = BodySurface(look, x, y, 8, 8, 7.6f, d);
            col.a = Smooth(7.9f, 7.3f, d);
            if (d > 7.0f) col = Shade(col, 0.82f);  // a darker rim separates overlapping parts
            return col;
        });
        // Head: a rounded egg, blunt at the back (left), with the snout at the
        // right edge, two eyes and two nostrils.
        c.DrawCell(16, row, 16, 16, [look](float x, float y) {
            const float ry = 7.4f - 1.9f * Smooth(8.0f, 16.0f, x);  // narrows towards the snout
            const float nx = (x - 8.0f) / 7.9f, ny = (y - 8.0f) / ry;
            const float e = std::pow(std::pow(std::fabs(nx), 2.4f) + std::pow(std::fabs(ny), 2.4f), 1 / 2.4f);
            if (e > 1.05f) return Color{};
            // The look's pattern covers the back of the head and fades out
            // before the face.
            Color col = BodySurface(look, x, y, 5.5f, 8, 7.6f, e * 7.6f);
            const Color plain = BodySurface(-1, x, y, 5.5f, 8, 7.6f, e * 7.6f);
            col = Mix(col, plain, Smooth(7.5f, 9.5f, x));
            if (e > 0.88f) col = Shade(col, 0.82f);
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
        c.DrawCell(32, row, 16, 16, [look](float x, float y) {
            const float cx = 9.6f, r = 6.2f;
            float half;  // half width at x
            if (x >= cx) half = std::sqrt(std::max(0.0f, r * r - (x - cx) * (x - cx)));
            else half = r * std::pow(Clamp01((x - 0.4f) / (cx - 0.4f)), 0.75f);
            const float ay = std::fabs(y - 8);
            if (ay > half + 0.6f) return Color{};
            Color col = BodySurface(look, x, y, cx, 8, r, ay / std::max(half, 0.01f) * r);
            if (ay > half - 0.8f) col = Shade(col, 0.82f);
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
        const int n = 4 + static_cast<int>(QuickHash(i, 0, seed) % 5);
        for (int k = 0; k < n; ++k) {
            const float ang = QuickHashUnit(k, 1, seed) * 6.2832f;
            const float dist = 8.5f + QuickHashUnit(k, 2, seed) * 5.5f;
            drops.push_back({16 + std::cos(ang) * dist, 16 + std::sin(ang) * dist, 0.9f + QuickHashUnit(k, 3, seed) * 1.5f});
        }
        const float phase = QuickHashUnit(i, 4, seed) * 6.2832f;
        const float lobes = 4.0f + static_cast<float>(QuickHash(i, 5, seed) % 4);
        const float size = 5.5f + QuickHashUnit(i, 6, seed) * 3.0f;
        c.DrawCell(i * 32, 0, 32, 32, [=](float x, float y) {
            const float dx = x - 16, dy = y - 16;
            const float ang = std::atan2(dy, dx);
            const float rim = size + 1.6f * std::sin(ang * lobes + phase) + 0.8f * std::sin(ang * (lobes + 3) - phase * 2);
            float cover = Smooth(rim + 0.5f, rim - 0.5f, Len(dx, dy));
            for (const Drop& d : drops) cover = std::max(cover, Smooth(d.r + 0.5f, d.r - 0.5f, Len(x - d.x, y - d.y)));
            if (cover <= 0) return Color{};
            const float shade = 0.75f + 0.25f * TiledNoise(x, y, 3, 192, seed, QuickHashUnit);
            Color col = Shade(Rgb(168, 14, 18), shade);
            col.a = cover * 0.95f;
            return col;
        });
    }
    // Meat chunk: a lumpy piece of flesh, darker at its rim, marbled with
    // pale streaks of fat.
    c.DrawCell(0, 32, 32, 32, [](float x, float y) {
        const float dx = x - 16, dy = y - 16;
        const float ang = std::atan2(dy, dx);
        const float rim = 9.2f + 1.1f * std::sin(ang * 2 + 0.4f) + 0.7f * std::sin(ang * 5 + 1.3f) + 0.4f * std::sin(ang * 7 + 2.0f);
        const float d = Len(dx, dy);
        if (d > rim + 0.6f) return Color{};
        const float depth = Clamp01(d / rim);
        Color col = Mix(Rgb(222, 74, 70), Rgb(120, 22, 30), depth * depth);
        col = Shade(col, 0.88f + 0.24f * TiledNoise(x, y, 2, 128, 77, QuickHashUnit));
        const float fat1 = std::fabs(dy + 0.45f * dx + 1.4f * std::sin(dx * 0.45f) - 2.0f);
        const float fat2 = std::fabs(dy - 0.3f * dx + 1.0f * std::sin(dx * 0.6f + 1.0f) + 5.0f);
        const float fat = std::max(Smooth(1.5f, 0.6f, fat1), 0.7f * Smooth(1.0f, 0.4f, fat2));
        col = Mix(col, Rgb(250, 226, 206), fat * (1 - depth * 0.5f));
        if (dx + dy < -rim * 0.5f && d > rim * 0.45f && d < rim * 0.8f) col = Mix(col, Grey(1), 0.15f);  // wet shine
        col.a = Smooth(rim + 0.5f, rim - 0.5f, d);
        return col;
    });
    // Spawn ring: a light yellow ring with a soft glow.
    c.DrawCell(32, 32, 32, 32, [](float x, float y) {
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
    c.DrawCell(x0, y0, 128, 32, [=](float x, float y) {
        const float d = BoxDistance(x, y, 1, 1, 127, 31, 7);
        if (d > 0.5f) return Color{};
        Color col = Mix(top, bottom, Clamp01((y - 2) / 28));
        if (y < 9) col = Mix(col, Grey(1), 0.10f * (9 - y) / 8);  // gloss on the upper part
        if (d > -2.0f) col = rim;
        else if (d > -3.0f) col = Shade(col, 0.7f);
        col.a = Smooth(0.5f, -0.5f, d);
        return col;
    });
}

// A tab: rounded top corners, square bottom.
void Tab(Canvas& c, int x0, int y0) {
    c.DrawCell(x0, y0, 128, 32, [](float x, float y) {
        const float d = BoxDistance(x, y, 2, 2, 126, 44, 9);  // the bottom edge lies below the cell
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
    const std::vector<TextLayout> captions = LayoutSet(font, {"Start", "Optionen", "Ende"}, 112, {{2, 2}, {1, 2}, {1, 1}});
    for (int i = 0; i < 3; ++i) {
        Button(c, 0, 32 * i, Rgb(72, 150, 76), Rgb(26, 82, 34), Rgb(170, 230, 160));
        Caption(c, font, captions[i], 0, 32 * i, 128, 32, kButtonText);
    }
    // Hover overlay: a bright frame with a glow inward, clear inside.
    c.DrawCell(0, 96, 128, 32, [](float x, float y) {
        const float d = BoxDistance(x, y, 1, 1, 127, 31, 7);
        if (d > 0.5f) return Color{};
        const float line = Smooth(0.5f, -0.5f, d) * Smooth(-2.6f, -2.0f, d);
        const float glow = Smooth(-7.0f, -2.0f, d) * 0.5f;
        Color col = Rgb(255, 246, 170);
        col.a = std::max(line, glow * Smooth(0.5f, -0.5f, d));
        return col;
    });
    // Tabs of the options page.
    const std::vector<TextLayout> tabs = LayoutSet(font, {"Grafik / Sound", "Steuerung"}, 116, {{2, 2}, {1, 2}, {1, 1}});
    for (int i = 0; i < 2; ++i) {
        Tab(c, 128, 32 * i);
        CaptionStyle style = kButtonText;
        style.outline = Rgb(20, 26, 40);
        Caption(c, font, tabs[i], 128, 32 * i + 2, 128, 30, style);
    }
    // Options-page pieces (see the table at the top).
    c.DrawCell(128, 64, 32, 32, [](float, float) { return kPanel; });
    c.DrawCell(128, 96, 32, 32, [](float x, float y) {  // back arrow in a disc
        const float d = Len(x - 16, y - 16);
        if (d > 14.5f) return Color{};
        Color col = Mix(Rgb(72, 150, 76), Rgb(26, 82, 34), Clamp01(y / 32));
        if (d > 12.5f) col = Rgb(170, 230, 160);
        const float shaft = SegmentDistance({x, y}, {10.0f, 16.0f}, {23.0f, 16.0f});
        const float head = std::min(SegmentDistance({x, y}, {9.0f, 16.0f}, {15.5f, 9.5f}), SegmentDistance({x, y}, {9.0f, 16.0f}, {15.5f, 22.5f}));
        const float arrow = std::min(shaft, head);
        col = Mix(col, Rgb(255, 255, 240), Smooth(2.2f, 1.4f, arrow));
        col.a = Smooth(14.5f, 13.5f, d);
        return col;
    });
    c.DrawCell(160, 96, 32, 32, [](float x, float y) {  // top-left corner
        // Frame outer edge: 4 pixels in, radius 12 at the corner.
        return FramePiece(BoxDistance(x, y, 4, 4, 80, 80, 12));
    });
    c.DrawCell(192, 96, 32, 32, [](float, float y) { return FramePiece(4 - y); });  // top edge
    c.DrawCell(224, 96, 32, 32, [](float x, float) { return FramePiece(4 - x); });  // left edge
}

void DrawGuiText(Canvas& c, const Font& font) {
    // Labels of the settings rows, right-aligned towards the minus button
    // that the menu draws just right of them.
    const std::vector<TextLayout> labels =
        LayoutSet(font, {"Sound Level:", "Musik Level:", "Spielerzahl:", "KI Zahl:"}, 120, {{2, 2}, {1, 2}, {1, 1}});
    const CaptionStyle red{Rgb(255, 92, 72), Rgb(200, 20, 20), Rgb(70, 0, 0), Rgb(0, 0, 0, 0), 2, 4};
    for (int k = 0; k < static_cast<int>(labels.size()); ++k) Caption(c, font, labels[k], 0, 32 * k, 128, 32, red);

    // Minus and plus: light round buttons with a dark sign.
    for (int i = 0; i < 2; ++i) {
        const bool plus = i == 1;
        c.DrawCell(128 + 16 * i, 0, 16, 16, [plus](float x, float y) {
            const float d = BoxDistance(x, y, 0.5f, 0.5f, 15.5f, 15.5f, 4);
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
    const TextLayout t = LayoutSet(font, {"snakes"}, 118, {{3, 3}, {2, 3}, {2, 2}, {1, 2}})[0];
    const int th = t.rows * t.sy;
    const int x = (128 - t.width) / 2;
    const int y = std::max(2, (52 - th) / 2);
    Mask mask(128, 64);
    DrawText(mask, font, t, x, y);
    const Mask rim = Grow(mask, 1.5f);
    c.Stamp(rim, 0, 0, [](int, int) { return Rgb(0, 0, 0, 0.7f); }, 2, 2);
    c.Stamp(rim, 0, 0, [](int, int) { return Rgb(10, 56, 18); });
    // The gradient runs over the small letters' height; ascenders stay light.
    int xTop = 0, xBottom = 0;
    font.InkRows("snaes", xTop, xBottom);
    const int g0 = y + (xTop - t.top) * t.sy, g1 = y + (xBottom - t.top + 1) * t.sy;
    c.Stamp(mask, 0, 0, [&](int, int py) {
        const float f = Clamp01((py - g0) / float(std::max(g1 - g0 - 1, 1)));
        return Mix(Rgb(236, 255, 150), Rgb(34, 160, 52), f);
    });

    const float base = std::min(61.0f, static_cast<float>(y + th + 6));
    c.DrawCell(0, 0, 128, 64, [&](float px, float py) {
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
    if (canvas.SavePng(path, 6)) return true;
    std::fprintf(stderr, "snakes_picgen: cannot write %s\n", path.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: snakes_picgen <gldrawtextfont.bin> <output folder>\n");
        return 2;
    }
    Font font;
    if (!ReadFont(argv[1], font)) {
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
