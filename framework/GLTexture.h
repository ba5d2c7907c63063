// Textures for programs that draw with OpenGL themselves.
#pragma once
#include "framework/Pixmap.h"

namespace fw {

// Uploads the pixmap as a 2D texture and returns its name (0 on failure).
// Sides that are not powers of two are scaled up to the next power of two,
// so texture coordinates keep the picture's layout. With mipmap set, the
// texture gets mipmaps and trilinear filtering; otherwise linear filtering.
unsigned int GLTexFromPixmap(const TPixmapPtr& pixmap, int mipmap = 1);

}  // namespace fw
