#include "framework/sdl/Letterbox.h"

#include <algorithm>
#include <cstdint>

namespace fw::letterbox {

namespace {

// Rounds a / b to the nearest whole number, halves up; a >= 0, b > 0.
int RoundedQuotient(int64_t a, int64_t b) { return static_cast<int>((2 * a + b) / (2 * b)); }

// Display coordinate d on one axis into the picture: the centre of the
// display pixel, d + 0.5, scaled by pictureSize / shownSize, then floored,
// and kept on the picture.
int AxisToPicture(int d, int shownStart, int shownSize, int pictureSize) {
    if (shownSize <= 0 || pictureSize <= 0) return 0;
    const int64_t offset = static_cast<int64_t>(d) - shownStart;
    if (offset < 0) return 0;
    const int64_t p = (2 * offset + 1) * pictureSize / (2 * static_cast<int64_t>(shownSize));
    return static_cast<int>(std::min<int64_t>(p, pictureSize - 1));
}

}  // namespace

Rect FitPicture(int pictureWidth, int pictureHeight, int displayWidth, int displayHeight) {
    if (pictureWidth < 1 || pictureHeight < 1 || displayWidth < 1 || displayHeight < 1) return {};
    Rect r;
    // Compare the aspects without division: the display is relatively wider
    // when displayWidth / displayHeight > pictureWidth / pictureHeight.
    if (static_cast<int64_t>(displayWidth) * pictureHeight >= static_cast<int64_t>(displayHeight) * pictureWidth) {
        r.height = displayHeight;
        r.width = std::clamp(RoundedQuotient(static_cast<int64_t>(pictureWidth) * displayHeight, pictureHeight), 1,
                             displayWidth);
    } else {
        r.width = displayWidth;
        r.height = std::clamp(RoundedQuotient(static_cast<int64_t>(pictureHeight) * displayWidth, pictureWidth), 1,
                              displayHeight);
    }
    r.x = (displayWidth - r.width) / 2;
    r.y = (displayHeight - r.height) / 2;
    return r;
}

Point ToPicture(const Rect& picture, int pictureWidth, int pictureHeight, Point display) {
    return {AxisToPicture(display.x, picture.x, picture.width, pictureWidth),
            AxisToPicture(display.y, picture.y, picture.height, pictureHeight)};
}

}  // namespace fw::letterbox
