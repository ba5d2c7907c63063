/*
 * Shapes are closures that return a signed distance, and the combinators wrap those closures, so
 * each query evaluates the whole tree. Paints are closures that return a colour from Mix.
 */
#include "drawing/Shapes.h"

#include <algorithm>
#include <cmath>

namespace gfx {

namespace {

constexpr float kPi = 3.14159265358979f;

}  // namespace

float Len(float x, float y) { return std::sqrt(x * x + y * y); }

float Smooth(float e0, float e1, float v) {
    // When e1 lies below e0 the divisor is negative, yet t still runs from 0 at e0 to 1 at e1.
    const float t = Clamp01((v - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

float SegmentDistance(Point p, Point a, Point b) {
    const float bx = b.x - a.x, by = b.y - a.y;
    const float px = p.x - a.x, py = p.y - a.y;
    const float len2 = bx * bx + by * by;
    // A zero-length segment takes t = 0, giving the distance to a.
    const float t = len2 > 0 ? Clamp01((px * bx + py * by) / len2) : 0.0f;
    return Len(px - bx * t, py - by * t);
}

float BoxDistance(float x, float y, float x0, float y0, float x1, float y1, float radius) {
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    // The half extents shrink by radius and the radius is subtracted again, which rounds the
    // corners. For the box 0..10 with radius 2, h = 3, and the point (10, 5) gives Len(2, 0) + 0 -
    // 2 = 0, on the edge.
    const float hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
    const float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
    return Len(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
}

Shape Circle(Point c, float r) {
    return [=](float x, float y) { return std::hypot(x - c.x, y - c.y) - r; };
}

Shape Box(float x0, float y0, float x1, float y1, float radius) {
    return [=](float x, float y) { return BoxDistance(x, y, x0, y0, x1, y1, radius); };
}

Shape Polygon(std::vector<Point> pts) {
    return [pts = std::move(pts)](float x, float y) {
        float d = 1e9f;
        bool inside = false;
        const size_t n = pts.size();
        // j trails i, so the closing edge from the last point to the first is included.
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const Point a = pts[j], b = pts[i];
            d = std::min(d, SegmentDistance({x, y}, a, b));
            // Even-odd ray test: each edge straddling y that the rightward ray crosses toggles
            // inside, and straddling keeps a.y != b.y.
            if ((b.y > y) != (a.y > y) && x < (a.x - b.x) * (y - b.y) / (a.y - b.y) + b.x) inside = !inside;
        }
        return inside ? -d : d;
    };
}

Shape Polyline(std::vector<Point> pts, float halfWidth) {
    return [pts = std::move(pts), halfWidth](float x, float y) {
        float d = 1e9f;
        // With fewer than two points, d stays at 1e9.
        for (size_t i = 1; i < pts.size(); ++i) d = std::min(d, SegmentDistance({x, y}, pts[i - 1], pts[i]));
        return d - halfWidth;
    };
}

Shape Teardrop(Point c, float r, Point tip) {
    const float dx = tip.x - c.x, dy = tip.y - c.y;
    const float d = std::hypot(dx, dy);
    const float base = std::atan2(dy, dx);
    // p1 and p2 are the tangent points seen from the tip, and this needs the tip beyond the
    // radius.
    const float spread = std::acos(r / d);
    const Point p1{c.x + r * std::cos(base + spread), c.y + r * std::sin(base + spread)};
    const Point p2{c.x + r * std::cos(base - spread), c.y + r * std::sin(base - spread)};
    return Union(Circle(c, r), Polygon({tip, p1, c, p2}));
}

Shape Union(Shape a, Shape b) {
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

Shape Intersect(Shape a, Shape b) {
    return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}

Shape Subtract(Shape a, Shape b) {
    // Intersection with b's complement, its negated distance.
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

Shape Grow(Shape s, float d) {
    return [=](float x, float y) { return s(x, y) - d; };
}

Shape Rotate(Shape s, Point about, float degrees) {
    // The angle is negated because the sample point is turned back into s's frame, which turns the
    // shape by +degrees.
    const float rad = -degrees * kPi / 180.0f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    return [=](float x, float y) {
        const float px = x - about.x, py = y - about.y;
        return s(about.x + px * cs - py * sn, about.y + px * sn + py * cs);
    };
}

Paint Solid(Color c) {
    return [=](float, float) { return c; };
}

Paint Linear(Point p0, Color c0, Point p1, Color c1) {
    const float dx = p1.x - p0.x, dy = p1.y - p0.y;
    const float len2 = dx * dx + dy * dy;
    // Projection onto p0 to p1 divided by len2 gives 0 at p0 and 1 at p1.
    return [=](float x, float y) { return Mix(c0, c1, ((x - p0.x) * dx + (y - p0.y) * dy) / len2); };
}

Paint Radial(Point c, float radius, Color inner, Color outer) {
    return [=](float x, float y) { return Mix(inner, outer, std::hypot(x - c.x, y - c.y) / radius); };
}

}  // namespace gfx
