// Shapes as signed distance functions (pixels, negative inside) and paints
// that give a colour per point, with the distance helpers both are built of.
#pragma once
#include <functional>
#include <vector>

#include "drawing/Color.h"

namespace gfx {

struct Point {
    float x = 0, y = 0;
};

float Len(float x, float y);
// 0 at e0, 1 at e1 and an S-curve between (e1 may lie below e0).
float Smooth(float e0, float e1, float v);
float SegmentDistance(Point p, Point a, Point b);
// Signed distance to the box from (x0, y0) to (x1, y1), corners rounded by
// radius.
float BoxDistance(float x, float y, float x0, float y0, float x1, float y1, float radius = 0);

using Shape = std::function<float(float x, float y)>;
using Paint = std::function<Color(float x, float y)>;

Shape Circle(Point c, float r);
Shape Box(float x0, float y0, float x1, float y1, float radius = 0);
Shape Polygon(std::vector<Point> pts);
// A stroke of the given half width along the points.
Shape Polyline(std::vector<Point> pts, float halfWidth);
// A round blob below and a pointed tip: a drop or a flame.
Shape Teardrop(Point centre, float radius, Point tip);
Shape Union(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);
// Grows (positive) or shrinks the shape by d pixels; an outline is the
// grown shape drawn before the shape itself.
Shape Grow(Shape s, float d);
Shape Rotate(Shape s, Point about, float degrees);

Paint Solid(Color c);
Paint Linear(Point p0, Color c0, Point p1, Color c1);
Paint Radial(Point centre, float radius, Color inner, Color outer);

}  // namespace gfx
