// Draws every picture Talvessa loads. Same output on every run: the only
// variation comes from fixed-seed hashes.
// usage: talvessa_gfxgen <gfx dir>   (writes Map/, Player/ and Objects/ in it)
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "drawing/Canvas.h"
#include "drawing/Noise.h"

using namespace gfx;

namespace {

// Edge of a map tile in pixels. The tile set and exit strips are two tiles wide; walls, items and
// the key are one tile square.
constexpr int kTile = 32;
constexpr float kPi = 3.14159265358979f;

// One colour family per element, shared by its wall and its item so that
// the counter rule can be learned by sight.
struct ElementColors {
    // dark is used for outlines and wall grounds and mid for bodies; light and glow are
    // highlights, and glow is the palest of the four in every family.
    Color dark, mid, light, glow;
};
const ElementColors kFire{Rgb(110, 18, 8), Rgb(214, 62, 24), Rgb(255, 150, 40), Rgb(255, 228, 120)};
const ElementColors kWater{Rgb(14, 40, 110), Rgb(36, 104, 210), Rgb(110, 176, 250), Rgb(214, 238, 255)};
const ElementColors kEarth{Rgb(60, 36, 16), Rgb(128, 84, 44), Rgb(176, 128, 76), Rgb(214, 176, 122)};
const ElementColors kWind{Rgb(40, 110, 128), Rgb(120, 200, 216), Rgb(184, 238, 246), Rgb(246, 255, 255)};

float Fract(float v) { return v - std::floor(v); }

// Distance from v to the nearest multiple of `step` shifted by `offset`.
float DistToLines(float v, float step, float offset) {
    // t is the place within one period, from 0 to 1; the nearer of its two ends, scaled back by
    // step, is the distance. Example: v = 13, step 16, offset 0 gives t = 0.8125 and a distance of
    // 0.1875 * 16 = 3.
    const float t = Fract((v - offset) / step);
    return std::min(t, 1 - t) * step;
}

// Pale square flagstones, four to a cell, repeating every tile so floors
// show no seams.
Color FloorPixel(float x, float y) {
    // Grout lines run every 16 px both ways, so there are two stones per axis, and because 16
    // divides the tile the pattern meets itself at the tile edge.
    const float joint = std::min(DistToLines(x, 16, 0), DistToLines(y, 16, 0));
    const int stone = static_cast<int>(x / 16) + 2 * static_cast<int>(y / 16);
    const float tone = HashUnit(stone, 0, 7) - 0.5f;
    const float grain = TiledNoise(x, y, 4, kTile, 11) * 0.6f + TiledNoise(x, y, 2, kTile, 12) * 0.4f;
    Color stoneColor = Shade(Rgb(222, 214, 196), 0.97f + tone * 0.05f + (grain - 0.5f) * 0.08f);
    // Soft bevel: the upper and left rims catch light, the others fall off.
    const float fromTop = Fract(y / 16) * 16, fromLeft = Fract(x / 16) * 16;
    // These are distances within the stone in pixels. The first 2.5 px from the top or left are
    // raised 3%, and the last 2.5 px (past 13.5 of 16) are lowered 5%; a corner pixel can get
    // both.
    if (fromTop < 2.5f || fromLeft < 2.5f) stoneColor = Shade(stoneColor, 1.03f);
    if (fromTop > 13.5f || fromLeft > 13.5f) stoneColor = Shade(stoneColor, 0.95f);
    const Color grout = Shade(Rgb(176, 168, 152), 0.95f + grain * 0.1f);
    // Mix holds t to 0..1, so joint up to 0.5 is pure grout and 1.4 or more is pure stone. Pixel
    // centres x = 15.5 and 16.5 both lie 0.5 from the line at 16 and come out grout, while x =
    // 14.5 (joint 1.5) is stone, so each joint is two pixels wide.
    return Mix(grout, stoneColor, (joint - 0.5f) / 0.9f);
}

// Rough rock in cracked chunks (a cellular pattern that wraps every tile).
Color RockPixel(float x, float y) {
    constexpr int cells = 3;
    // Three cells per axis of 32 / 3 ≈ 10.67 px each, so the cell grid fits the tile exactly.
    constexpr float size = static_cast<float>(kTile) / cells;
    const int cx = static_cast<int>(x / size), cy = static_cast<int>(y / size);
    float best = 1e9f, second = 1e9f;
    int bestId = 0;
    float bx = 0, by = 0;
    for (int j = cy - 1; j <= cy + 1; ++j)
        for (int i = cx - 1; i <= cx + 1; ++i) {
            // Neighbour indices wrap into 0..2 (-1 becomes 2, 3 becomes 0). A cell past the edge
            // reuses the hash of its wrapped twin, but its point is still placed at i * size, one
            // tile away, and that makes the rock seamless.
            const int wi = (i + cells) % cells, wj = (j + cells) % cells;
            const float px = (i + 0.2f + 0.6f * HashUnit(wi, wj, 21)) * size;
            const float py = (j + 0.2f + 0.6f * HashUnit(wi, wj, 22)) * size;
            const float d = std::hypot(x - px, y - py);
            // This keeps the nearest and second-nearest point distances. Their difference is zero
            // on the border between two chunks, which is where the cracks go.
            if (d < best) {
                second = best;
                best = d;
                bestId = wj * cells + wi;
                bx = x - px;
                by = y - py;
            } else if (d < second) {
                second = d;
            }
        }
    const float crack = second - best;
    const float grain = TiledNoise(x, y, 2, kTile, 23);
    const float tone = HashUnit(bestId, 0, 24);
    // Light from the upper left: chunks bulge towards it.
    const float lit = -(bx + by) / (size * 1.2f);
    Color c = Shade(Rgb(92, 82, 76), 0.85f + tone * 0.3f + lit * 0.35f + (grain - 0.5f) * 0.2f);
    // A light rim along the cracks on the lit side makes the chunks stand up.
    if (crack < 3.0f && lit > 0.1f) c = Shade(c, 1.12f);
    return Mix(Rgb(36, 31, 30), c, (crack - 0.5f) / 1.4f);
}

Canvas TileSet() {
    Canvas floor(kTile, kTile), rock(kTile, kTile), strip(2 * kTile, kTile);
    floor.FillAll(FloorPixel);
    rock.FillAll(RockPixel);
    strip.Blit(floor, 0, 0);
    strip.Blit(rock, kTile, 0);
    return strip;
}

// A glowing round figure, the same from every side.
Canvas Player() {
    Canvas c(20, 20);
    const Point centre{10, 10};
    c.Fill(Circle(centre, 9.3f), Solid(Rgb(52, 34, 20)));
    c.Fill(Circle(centre, 7.6f), Radial({8.2f, 8.0f}, 9.0f, Rgb(255, 255, 236), Rgb(244, 170, 40)));
    c.Fill(Circle({7.6f, 7.4f}, 2.2f), Solid(Rgb(255, 255, 255, 0.85f)));
    return c;
}

Canvas Light() {
    Canvas c(128, 128);
    c.FillAll([](float x, float y) {
        // The colour is fixed and only alpha fades. t falls from 1 at the centre to 0 at radius 64
        // and alpha is t squared, so 32 px out gives 0.25; the corners beyond 64 are clamped to 0
        // and stay clear.
        const float t = std::max(0.0f, 1 - std::hypot(x - 64, y - 64) / 64);
        return Rgb(255, 244, 214, t * t);
    });
    return c;
}

// An arch of stone; closed with iron bars and a golden lock, or open and
// glowing.
Canvas ExitFrame(bool open) {
    Canvas c(kTile, kTile);
    // The arch is the opening's form widened: pillars x 4..28 against 9..23 and radius 12 against
    // 7, so the stone is 5 px thick all round.
    const Shape arch = Union(Box(4, 13, 28, 30), Circle({16, 13}, 12));
    const Shape opening = Union(Box(9, 13, 23, 30), Circle({16, 13}, 7));
    c.Fill(Grow(arch, 1.2f), Solid(Rgb(40, 36, 40)));
    c.Fill(arch, Linear({6, 2}, Rgb(176, 170, 164), {26, 30}, Rgb(108, 102, 100)));
    // Joints between the arch stones.
    for (int i = 0; i < 5; ++i) {
        // Angles run from pi to 2 pi in quarter-pi steps; with y growing downwards their sines are
        // 0 or negative, so the five joints fan over the upper half of the ring from radius 7 to
        // 12.
        const float a = kPi + i * kPi / 4;
        const Point in{16 + 7 * std::cos(a), 13 + 7 * std::sin(a)};
        const Point out{16 + 12 * std::cos(a), 13 + 12 * std::sin(a)};
        c.Fill(Polyline({in, out}, 0.5f), Solid(Rgb(82, 78, 78)));
    }
    c.Fill(Polyline({{4, 22}, {9, 22}}, 0.5f), Solid(Rgb(82, 78, 78)));
    c.Fill(Polyline({{23, 22}, {28, 22}}, 0.5f), Solid(Rgb(82, 78, 78)));
    // This is drawn after the joints so that its dark ring covers their inner ends; the opening
    // fill below then leaves only 0.8 px of it showing.
    c.Fill(Grow(opening, 0.8f), Solid(Rgb(40, 36, 40)));
    if (open) {
        c.Fill(opening, Radial({16, 19}, 12, Rgb(255, 255, 230), Rgb(250, 176, 50)));
        c.Fill(Circle({16, 19}, 3.5f), Solid(Rgb(255, 255, 255, 0.8f)));
        for (int i = 0; i < 6; ++i) {
            const float a = i * kPi / 3 + kPi / 6;
            c.Fill(Intersect(opening, Polyline({{16, 19}, {16 + 14 * std::cos(a), 19 + 14 * std::sin(a)}}, 0.7f)),
                   Solid(Rgb(255, 255, 240, 0.6f)));
        }
    } else {
        c.Fill(opening, Linear({16, 6}, Rgb(18, 16, 24), {16, 30}, Rgb(46, 42, 54)));
        // A horizontal gradient over x 0..4; the paint below shifts each bar's x so every bar
        // reads the same stretch of it. Example: the bar at 12 spans 10.9..13.1, and a pixel
        // centre at 11.5 reads iron(1.5).
        const Paint iron = Linear({0, 0}, Rgb(170, 176, 188), {4, 0}, Rgb(90, 94, 106));
        for (float bx : {12.0f, 16.0f, 20.0f})
            c.Fill(Intersect(opening, Box(bx - 1.1f, 0, bx + 1.1f, 32)), [&](float x, float y) { return iron(x - bx + 2, y); });
        c.Fill(Intersect(opening, Box(0, 14.5f, 32, 16.5f)), Solid(Rgb(120, 124, 136)));
        c.Fill(Box(13, 18, 19, 24, 1), Solid(Rgb(70, 48, 8)));
        c.Fill(Box(13.8f, 18.8f, 18.2f, 23.2f, 0.6f), Linear({14, 19}, Rgb(255, 226, 110), {18, 23}, Rgb(196, 136, 20)));
        c.Fill(Union(Circle({16, 20.4f}, 0.9f), Box(15.6f, 20.4f, 16.4f, 22.4f)), Solid(Rgb(50, 30, 4)));
    }
    c.Fill(Box(2, 28.5f, 30, 31.5f, 0.8f), Linear({0, 28}, Rgb(150, 144, 138), {0, 32}, Rgb(96, 90, 88)));
    return c;
}

Canvas Exit() {
    Canvas strip(2 * kTile, kTile);
    strip.Blit(ExitFrame(false), 0, 0);
    strip.Blit(ExitFrame(true), kTile, 0);
    return strip;
}

// An opaque bevelled block in the element's colours; the motif is drawn on
// top by the caller.
Canvas WallBlock(const ElementColors& col) {
    Canvas c(kTile, kTile);
    // An opaque dark ground covers every pixel (Rgb alpha is 1), so a wall has no clear pixels;
    // the two bevel boxes, inset 1 and 3 px, leave dark borders.
    c.FillAll(Solid(col.dark));
    c.Fill(Box(1, 1, 31, 31, 2), Linear({1, 1}, col.light, {31, 31}, col.mid));
    c.Fill(Box(3, 3, 29, 29, 1.5f), Linear({3, 3}, col.mid, {29, 29}, Shade(col.mid, 0.8f)));
    return c;
}

Canvas FireWall() {
    Canvas c = WallBlock(kFire);
    const Paint flame = Linear({0, 29}, kFire.glow, {0, 6}, kFire.light);
    const Paint core = Linear({0, 29}, Rgb(255, 255, 220), {0, 14}, kFire.glow);
    const struct { float x, r, tipX, tipY; } tongues[] = {{9, 4.5f, 7, 9}, {16.5f, 5.5f, 18, 5}, {24, 4.5f, 26, 10}};
    for (const auto& t : tongues) {
        const Shape s = Intersect(Teardrop({t.x, 24}, t.r, {t.tipX, t.tipY}), Box(3, 3, 29, 29, 1.5f));
        c.Fill(Grow(s, 0.8f), Solid(kFire.dark));
        c.Fill(s, flame);
        c.Fill(Intersect(Teardrop({t.x, 26}, t.r * 0.5f, {t.x + (t.tipX - t.x) * 0.4f, t.tipY + 8}), Box(3, 3, 29, 29)),
               core);
    }
    return c;
}

Shape Wave(float y, float amplitude, float phase, float halfWidth) {
    std::vector<Point> pts;
    for (int i = 0; i <= 28; ++i) {
        const float x = 2 + i;
        pts.push_back({x, y + amplitude * std::sin((x / 26) * 2 * kPi + phase)});
    }
    return Intersect(Polyline(pts, halfWidth), Box(3, 3, 29, 29, 1.5f));
}

Canvas WaterWall() {
    Canvas c = WallBlock(kWater);
    for (int i = 0; i < 3; ++i) {
        const float y = 9 + i * 7.5f;
        c.Fill(Wave(y + 1.2f, 2.2f, i * 1.3f, 1.4f), Solid(Shade(kWater.mid, 0.7f)));
        c.Fill(Wave(y, 2.2f, i * 1.3f, 1.3f), Solid(kWater.light));
        c.Fill(Wave(y - 0.4f, 2.2f, i * 1.3f, 0.45f), Solid(kWater.glow));
    }
    return c;
}

Canvas EarthWall() {
    Canvas c = WallBlock(kEarth);
    c.Fill(Wave(12, 1.2f, 0.5f, 0.8f), Solid(Shade(kEarth.dark, 1.3f)));
    c.Fill(Wave(21, 1.4f, 2.5f, 0.8f), Solid(Shade(kEarth.dark, 1.3f)));
    const struct { float x, y, r; } pebbles[] = {{8, 7.5f, 2.4f},  {19, 8, 1.8f},  {25, 16, 2.6f}, {11, 16.5f, 2.2f},
                                                  {18, 16, 1.4f}, {7, 25, 2},     {16, 25, 2.8f}, {25, 25, 1.7f}};
    for (const auto& p : pebbles) {
        c.Fill(Circle({p.x, p.y}, p.r + 0.7f), Solid(kEarth.dark));
        c.Fill(Circle({p.x, p.y}, p.r), Radial({p.x - p.r * 0.4f, p.y - p.r * 0.4f}, p.r * 1.6f, kEarth.glow, kEarth.mid));
    }
    return c;
}

// An open spiral turning outwards from the centre.
std::vector<Point> Spiral(Point centre, float r0, float r1, float turns, float start) {
    std::vector<Point> pts;
    const int steps = static_cast<int>(turns * 48);
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps;
        const float a = start + t * turns * 2 * kPi;
        const float r = r0 + (r1 - r0) * t;
        pts.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
    }
    return pts;
}

Canvas WindWall() {
    Canvas c = WallBlock(kWind);
    const Shape inner = Box(3, 3, 29, 29, 1.5f);
    const Shape swirl = Intersect(Polyline(Spiral({13, 14}, 1.5f, 9, 1.6f, 0), 1.3f), inner);
    const Shape streaks = Intersect(
        Union(Polyline({{4, 25}, {27, 25}}, 1.1f), Union(Polyline({{17, 20}, {28, 20}}, 1.0f), Polyline({{20, 7}, {28, 7}}, 0.9f))),
        inner);
    c.Fill(Grow(Union(swirl, streaks), 0.9f), Solid(kWind.dark));
    c.Fill(Union(swirl, streaks), Solid(kWind.glow));
    return c;
}

// Items: icons on a transparent ground, each with a dark rim in its
// element's colour so they stand out on the pale floor.
Canvas Icon(const Shape& shape, const ElementColors& col, const Paint& paint) {
    // A new canvas is fully clear, so only the rim, 1.4 px wider than the shape, and the shape
    // itself are drawn.
    Canvas c(kTile, kTile);
    c.Fill(Grow(shape, 1.4f), Solid(col.dark));
    c.Fill(shape, paint);
    return c;
}

Canvas FireItem() {
    const Shape body = Union(Teardrop({16, 21}, 8, {15, 2}), Union(Teardrop({10.5f, 22}, 4.5f, {7, 10}), Teardrop({21.5f, 22}, 4.5f, {25, 11})));
    Canvas c = Icon(body, kFire, Linear({16, 29}, kFire.light, {16, 3}, kFire.mid));
    c.Fill(Teardrop({16, 23}, 4.8f, {16.5f, 10}), Linear({16, 28}, Rgb(255, 255, 226), {16, 11}, kFire.glow));
    return c;
}

Canvas WaterItem() {
    Canvas c = Icon(Teardrop({16, 20}, 8.5f, {16, 2.5f}), kWater, Radial({13, 16}, 12, kWater.light, kWater.mid));
    // With equal radii the spiral is a circular arc of radius 5.5 around the drop's centre, 0.22
    // of a turn, running from the left side up towards the upper left.
    const Shape shine = Intersect(Polyline(Spiral({16, 20}, 5.5f, 5.5f, 0.22f, kPi * 0.95f), 1.1f), Box(0, 0, 32, 32));
    c.Fill(shine, Solid(kWater.glow));
    c.Fill(Circle({19.5f, 24.5f}, 1.1f), Solid(WithAlpha(kWater.glow, 0.8f)));
    return c;
}

// A faceted rock, lit from the upper left.
Canvas EarthItem() {
    const std::vector<Point> hull = {{5, 21},  {8, 13},  {14, 8},    {20, 7.5f}, {25.5f, 11},
                                     {27.5f, 18}, {25, 25}, {17, 27.5f}, {9, 26.5f}};
    const Point top{15, 15};  // where the facets meet
    Canvas c = Icon(Polygon(hull), kEarth, Solid(kEarth.mid));
    for (size_t i = 0; i < hull.size(); ++i) {
        const Point a = hull[i], b = hull[(i + 1) % hull.size()];
        // The outward normal of the rim edge against light from the upper
        // left: facets facing it are lit, the others fall into shade.
        const float facing = ((b.x - a.x) - (b.y - a.y)) / std::hypot(b.x - a.x, b.y - a.y);
        // facing is the unit outward normal (dy, -dx) dotted with (-1, -1), which is not
        // normalised, so it reaches about ±1.41 and Mix clamps it. Example: edge (5,21)-(8,13)
        // gives 11 / 8.54 ≈ 1.29 and full glow; edge (17,27.5)-(9,26.5) gives -7 / 8.06 ≈ -0.87
        // and is mixed to dark at 0.69.
        const Color tone = facing > 0 ? Mix(kEarth.mid, kEarth.glow, facing) : Mix(kEarth.mid, kEarth.dark, -facing * 0.8f);
        c.Fill(Polygon({top, a, b}), Solid(tone));
    }
    c.Fill(Circle({21, 21}, 1.2f), Solid(kEarth.dark));
    c.Fill(Circle({11, 21.5f}, 0.9f), Solid(kEarth.dark));
    c.Fill(Circle({18, 12}, 0.8f), Solid(Shade(kEarth.dark, 1.4f)));
    return c;
}

Canvas WindItem() {
    const Shape swirl = Polyline(Spiral({15, 14}, 1.2f, 10.5f, 1.75f, kPi / 2), 1.9f);
    const Shape gust = Union(Polyline({{5, 27}, {22, 27}}, 1.6f), Polyline({{15, 22.5f}, {27, 22.5f}}, 1.4f));
    return Icon(Union(swirl, gust), kWind, Linear({6, 4}, kWind.glow, {26, 28}, kWind.mid));
}

Canvas Key() {
    const Point pivot{16, 16};
    const Shape bow = Subtract(Circle({9, 16}, 6), Circle({9, 16}, 2.6f));
    const Shape blade = Union(Box(13, 14.6f, 28, 17.4f, 0.8f), Union(Box(21, 16, 23.4f, 21.5f, 0.5f), Box(25, 16, 27.6f, 20, 0.5f)));
    const Shape key = Rotate(Union(bow, blade), pivot, -40);
    Canvas c(kTile, kTile);
    c.Fill(Grow(key, 1.3f), Solid(Rgb(92, 58, 6)));
    c.Fill(key, Linear({6, 6}, Rgb(255, 240, 140), {26, 26}, Rgb(214, 150, 20)));
    // The band y 11..13.2 lies above the shaft, which starts at 14.6, so only the bow ring reaches
    // into it; since both are turned by the same -40, the highlight stays on the bow's upper part.
    c.Fill(Intersect(key, Rotate(Box(4, 11, 28, 13.2f), pivot, -40)), Solid(Rgb(255, 250, 210, 0.7f)));
    return c;
}

bool Save(const Canvas& c, const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    if (c.SavePng(path.string(), 9)) return true;
    std::fprintf(stderr, "talvessa_gfxgen: cannot write %s\n", path.string().c_str());
    return false;
}

}  // namespace

// Pictures are drawn and saved in table order, and the program stops with 1 at the first one that
// cannot be written; files already saved stay.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: talvessa_gfxgen <gfx dir>\n");
        return 1;
    }
    const std::filesystem::path gfx(argv[1]);
    const struct {
        const char* path;
        Canvas (*draw)();
    } pictures[] = {
        {"Map/TileSetInner.png", TileSet},     {"Player/Player.png", Player},
        {"Player/Light.png", Light},           {"Objects/ExitImage.png", Exit},
        {"Objects/FireWall.png", FireWall},    {"Objects/WaterWall.png", WaterWall},
        {"Objects/EarthWall.png", EarthWall},  {"Objects/WindWall.png", WindWall},
        {"Objects/FireItem.png", FireItem},    {"Objects/WaterItem.png", WaterItem},
        {"Objects/EarthItem.png", EarthItem},  {"Objects/WindItem.png", WindItem},
        {"Objects/Key.png", Key},
    };
    for (const auto& p : pictures)
        if (!Save(p.draw(), gfx / p.path)) return 1;
    return 0;
}
