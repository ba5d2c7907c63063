// The 2D driver's texture pages and batches (Draw2DDriver.cpp), behind the
// drawing calls of Draw2D.cpp: they place pictures' frames on the pages and
// hand over quads, which go to OpenGL in batches when a batch changes and
// when the screen's hooks (Internal.h) flush them.
#pragma once
#include <cstdint>

#include "framework/Draw2D.h"

namespace fw::draw2d {

// What quads are queued in: the colour and alpha (RGBA, 0..255) and the
// blend mode, set by the drawing-state calls.
struct Pen {
    uint8_t rgba[4] = {255, 255, 255, 255};
    int blend = MASKBLEND;
    // Not opaque white: texels times colour.
    bool Tinted() const { return (rgba[0] & rgba[1] & rgba[2] & rgba[3]) != 255; }
};
Pen& CurrentPen();

// True while a 2D screen is current; nothing is queued otherwise.
bool ScreenOpen();
// True when the box lies wholly outside the screen.
bool OffScreen(float left, float top, float right, float bottom);

// Copies every frame of the image onto the texture pages and notes where.
void PlaceFrames(TImage& image);
// Queues a placed frame over the box in the current pen; a frame on no page,
// or a box off the screen, queues nothing.
void DrawFrame(const TImage::FrameRef& frame, float left, float top, float width, float height);
// Queues a quad of any four corners, filled with the pen's colour.
void ShapeQuad(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3);
// Drops the quads queued so far; the screen is cleared to this colour (0..1)
// before the next batch, or left out when that batch covers every pixel.
void ClearBeforeNextBatch(float red, float green, float blue);

}  // namespace fw::draw2d
