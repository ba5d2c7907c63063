// Textures for programs that draw with OpenGL themselves.
#pragma once
#include "framework/Pixmap.h"

namespace fw {

// Uploads the pixmap as a 2D texture and returns its name (0 on failure).
// Sides that are not powers of two are scaled up to the next power of two,
// so texture coordinates keep the picture's layout. With mipmap set, the
// texture also gets its mipmap levels. Either way it is sampled with linear
// filtering from its full-size level: under a software renderer, filtering
// between levels costs a screen-filling draw about half again as much, for a
// picture that looks the same (pictures are drawn at or near their size).
unsigned int GLTexFromPixmap(const TPixmapPtr& pixmap, int mipmap = 1);

}  // namespace fw
