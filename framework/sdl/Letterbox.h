// Full screen at a size the display does not offer: the program's picture is
// scaled onto the display keeping its aspect, centred, with black bars, and
// the mouse is mapped back into the program's own coordinates.
#pragma once

namespace fw::letterbox {

// A rectangle of the display in pixels, origin top-left, y down.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

// The largest rectangle with the picture's aspect that fits the display,
// centred (an odd leftover pixel goes to the right or bottom bar). Sizes
// below 1 give an empty rectangle.
Rect FitPicture(int pictureWidth, int pictureHeight, int displayWidth, int displayHeight);

// The picture pixel under a display pixel: the display pixel's centre taken
// back through the scaling. A point on a bar gives the nearest picture pixel
// at the edge, as a real full-screen mode never reports a point off screen.
Point ToPicture(const Rect& picture, int pictureWidth, int pictureHeight, Point display);

}  // namespace fw::letterbox
