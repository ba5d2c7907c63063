// The screen: one window at a time, opened either for the 2D driver
// (Graphics) or as a plain OpenGL context (GLGraphics).
#pragma once
#include <memory>
#include <vector>

namespace fw {

constexpr int GRAPHICS_BACKBUFFER = 2;
constexpr int GRAPHICS_ALPHABUFFER = 4;
constexpr int GRAPHICS_DEPTHBUFFER = 8;
constexpr int GRAPHICS_STENCILBUFFER = 16;

struct TGraphicsMode {
    int width;
    int height;
    int depth;
    int hertz;
};

std::vector<TGraphicsMode> GraphicsModes();
// True when some mode has that size (depth and hertz 0 mean any).
bool GraphicsModeExists(int width, int height, int depth = 0, int hertz = 0);
int DesktopPixelWidth();
int DesktopPixelHeight();

// The 2D drivers. D3D9Draw2DDriver names the one 2D driver, which draws with
// OpenGL.
class TGraphicsDriver {
public:
    virtual ~TGraphicsDriver() = default;
};
using TGraphicsDriverPtr = std::shared_ptr<TGraphicsDriver>;
TGraphicsDriverPtr D3D9Draw2DDriver();
void SetGraphicsDriver(const TGraphicsDriverPtr& driver, int flags = GRAPHICS_BACKBUFFER);

// Opens the 2D screen: depth 0 a window, above 0 full screen. A screen that
// cannot be opened is a fatal error naming the size.
void Graphics(int width, int height, int depth = 0, int hertz = 60, int flags = 0);
// Opens a legacy (compatibility) OpenGL screen for a program that draws with
// OpenGL itself; the same rules.
void GLGraphics(int width, int height, int depth = 0, int hertz = 60, int flags = GRAPHICS_BACKBUFFER);
void EndGraphics();
int GraphicsWidth();
int GraphicsHeight();
bool GraphicsOpen();

// Presents the frame. 0: at once. 1 (and -1): after the vertical blank; where
// the driver cannot wait for it, the framework paces to the refresh rate.
void Flip(int sync = -1);

// True once after each window close request.
bool AppTerminate();

void HideMouse();
void ShowMouse();

}  // namespace fw
