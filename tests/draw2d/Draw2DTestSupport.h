// Pictures and pixel probes shared by the 2D driver's tests.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "framework/Pixmap.h"

// A picture of one colour (ARGB).
inline fw::TPixmapPtr Filled(int width, int height, uint32_t argb, bool hasAlpha = true) {
    auto pixmap = fw::TPixmap::Create(width, height);
    pixmap->hasAlpha = hasAlpha;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixmap->WritePixel(x, y, argb);
    return pixmap;
}

// True when the pixel's red, green and blue lie within the tolerance.
inline ::testing::AssertionResult PixelIs(const fw::TPixmap& pixmap, int x, int y, int red, int green, int blue,
                                          int tolerance = 2) {
    const uint8_t* p = pixmap.PixelPtr(x, y);
    if (std::abs(p[0] - red) <= tolerance && std::abs(p[1] - green) <= tolerance &&
        std::abs(p[2] - blue) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << int(p[0]) << ", "
                                         << int(p[1]) << ", " << int(p[2]) << "), expected (" << red << ", "
                                         << green << ", " << blue << ")";
}
