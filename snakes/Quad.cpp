/*
 * Draws one textured quad by rotating each corner offset about (x, y) on the processor and sending
 * it with its texture coordinate.
 */
#include <GL/glew.h>

#include "Quad.h"

#include <cmath>

void DrawQuadAt(double x, double y, double angle, double x0, double y0, double x1, double y1, const TexRect& tex) {
    // Sine and cosine of one angle in one call.
    const double radians = angle * (3.14159265358979323846 / 180);
    const double c = std::cos(radians), s = std::sin(radians);
    auto corner = [&](double u, double v, double cx, double cy) {
        glTexCoord2d(u, v);
        // Rotates the offset (cx, cy) by the angle, then moves it to (x, y).
        glVertex2d(x + c * cx - s * cy, y + s * cx + c * cy);
    };
    glBegin(GL_TRIANGLE_STRIP);
    corner(tex.left, tex.top, x0, y0);
    corner(tex.right, tex.top, x1, y0);
    corner(tex.left, tex.bottom, x0, y1);
    corner(tex.right, tex.bottom, x1, y1);
    glEnd();
}
