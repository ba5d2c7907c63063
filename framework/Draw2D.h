// 2D drawing on the screen opened by Graphics: images, rectangles, ovals
// and text in the current colour, alpha and blend mode. Quads are batched
// inside the driver, so many DrawImage calls cost few OpenGL calls.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "framework/Pixmap.h"

namespace fw {

constexpr int MASKBLEND = 1, SOLIDBLEND = 2, ALPHABLEND = 3, LIGHTBLEND = 4, SHADEBLEND = 5;

constexpr int MASKEDIMAGE = 0x1, FILTEREDIMAGE = 0x4, MIPMAPPEDIMAGE = 0x8;
// -1: the automatic image flags (masked and filtered).
constexpr int AUTOIMAGEFLAGS = -1;

class TImage {
public:
    int width = 0;   // size of one frame
    int height = 0;
    float handleX = 0;  // drawing offset: the point given to DrawImage
    float handleY = 0;
    int flags = 0;
    std::vector<TPixmapPtr> pixmaps;  // one per frame
    // Driver data for each frame (texture page and coordinates).
    struct FrameRef {
        int page = -1;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    };
    std::vector<FrameRef> frames;
};
using TImagePtr = std::shared_ptr<TImage>;

// While on, every image loaded gets its handle at its centre.
void AutoMidHandle(bool on);
// Null when the file is missing or cannot be decoded.
TImagePtr LoadImage(const std::string& url, int flags = AUTOIMAGEFLAGS);
TImagePtr LoadImage(const TPixmapPtr& pixmap, int flags = AUTOIMAGEFLAGS);
// Frames cut left to right, then top to bottom, from cell `first` on. Null
// when the picture is missing, cannot be decoded or holds fewer cells than
// asked, or when count is below 1.
TImagePtr LoadAnimImage(const std::string& url, int cellWidth, int cellHeight, int first, int count,
                        int flags = AUTOIMAGEFLAGS);
int ImageWidth(const TImagePtr& image);
int ImageHeight(const TImagePtr& image);
void MidHandleImage(const TImagePtr& image);

// Draws a frame with its handle at (x, y). A frame outside the image draws nothing.
void DrawImage(const TImagePtr& image, float x, float y, int frame = 0);
void DrawRect(float x, float y, float width, float height);
// A filled ellipse inside the box.
void DrawOval(float x, float y, float width, float height);
void DrawLine(float x1, float y1, float x2, float y2);
// Text in the current image font, top-left corner at (x, y).
void DrawText(const std::string& text, float x, float y);
int TextWidth(const std::string& text);
int TextHeight(const std::string& text);

void SetColor(int red, int green, int blue);
void GetColor(int& red, int& green, int& blue);
void SetAlpha(float alpha);
float GetAlpha();
void SetBlend(int blend);
int GetBlend();
void SetClsColor(int red, int green, int blue);
void Cls();

class TImageFont;
using TImageFontPtr = std::shared_ptr<TImageFont>;
// The current font; the built-in 8x16 font until another is set.
TImageFontPtr GetImageFont();
void SetImageFont(const TImageFontPtr& font);

}  // namespace fw
