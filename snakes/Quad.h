// The textured quad that everything of snakes but the arena and the text is
// drawn with: snakes, corpses, particles, projectiles, walls and the menus.
#pragma once

// Where a quad takes its picture from in the bound texture: left and right
// u, top and bottom v. A left u greater than the right one mirrors it.
struct TexRect {
    double left, top, right, bottom;
};

// One quad as a triangle strip in the current colour: the rectangle from
// (x0, y0) to (x1, y1) in a frame turned by angle degrees about (x, y), its
// corners taken round in the order (x0, y0), (x1, y0), (x0, y1), (x1, y1)
// with the picture's top-left, top-right, bottom-left and bottom-right.
// The corners are placed here rather than through the matrix, so that the
// renderer takes many quads in one batch.
void DrawQuadAt(double x, double y, double angle, double x0, double y0, double x1, double y1, const TexRect& tex);
