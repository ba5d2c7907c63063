// The screen: an SDL window with a legacy OpenGL context, presenting and
// frame pacing.
#include "framework/Graphics.h"

#include <GL/glew.h>
#include <GL/glxew.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "framework/Clock.h"
#include "framework/Fatal.h"
#include "framework/Input.h"
#include "framework/sdl/Internal.h"
#include "framework/sdl/Letterbox.h"
#include "framework/sdl/Pacing.h"

namespace fw {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Where a full screen's display is not the program's size, the program
// draws into a picture of its own size, which Flip scales onto the display.
struct Picture {
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depth = 0;  // depth (and stencil) when the program asked for them
};

struct Screen {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    int width = 0;
    int height = 0;
    bool is2D = false;
    int swapInterval = -1;  // the interval last asked of the driver; -1 none yet
    SteadyClock::time_point lastPresent{};
    Picture picture;  // framebuffer 0: the program draws straight to the display
};

Screen& Current() {
    static Screen screen;
    return screen;
}

int& Generation() {
    static int generation = 0;
    return generation;
}

int& FrameNumber() {
    static int frame = 0;
    return frame;
}

int& DriverFlags() {
    static int flags = GRAPHICS_BACKBUFFER;
    return flags;
}

class OpenGL2DDriver : public TGraphicsDriver {};

// SDL's last resorts when it finds no display: they show nothing.
bool ShowsNothing(const char* driver) {
    const std::string name = driver ? driver : "";
    return name == "offscreen" || name == "dummy" || name == "evdev";
}

[[noreturn]] void NoDisplay() { Fatal("No display found: start the game in a desktop session (X11 or Wayland)"); }

bool StartVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == (SDL_INIT_VIDEO | SDL_INIT_EVENTS)) return true;
    // A scripted run must still end on SIGINT and SIGTERM; SDL would turn
    // them into close requests, which the script ignores.
    if (internal::ScriptActive()) SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    // Without a display SDL falls back to a driver that shows nothing, and a
    // player would wait for a window that never comes. A driver asked for
    // (SDL_VIDEODRIVER or its hint), and the scripted mode, may run without one.
    const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if ((!chosen || !*chosen) && !internal::ScriptActive() && ShowsNothing(SDL_GetCurrentVideoDriver())) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        NoDisplay();
    }
    SetIdleHook(&PollSystem);
    return true;
}

[[noreturn]] void OpenFailed(int width, int height, const std::string& reason) {
    Fatal("Unable to open a " + std::to_string(width) + "x" + std::to_string(height) + " screen: " + reason);
}

// The size of the window's pixels as the display has them. SDL reports the
// size it asked for: on X a full-screen window gets it only once the window
// manager obliges, and never where there is none, so GLX is asked as well.
void DisplaySize(SDL_Window* window, int& width, int& height) {
    SDL_GL_GetDrawableSize(window, &width, &height);
    Display* display = glXGetCurrentDisplay();
    if (!display || !glXQueryDrawable) return;  // not a GLX context
    unsigned int w = 0, h = 0;
    const GLXDrawable drawable = glXGetCurrentDrawable();
    glXQueryDrawable(display, drawable, GLX_WIDTH, &w);
    glXQueryDrawable(display, drawable, GLX_HEIGHT, &h);
    if (w > 0 && h > 0) {
        width = static_cast<int>(w);
        height = static_cast<int>(h);
    }
}

void DeletePicture(Picture& p) {
    if (p.framebuffer) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &p.framebuffer);
    }
    if (p.colour) glDeleteRenderbuffers(1, &p.colour);
    if (p.depth) glDeleteRenderbuffers(1, &p.depth);
    p = Picture{};
}

// The program's own picture for a display of another size. Without
// framebuffer objects the picture stays unscaled in the display's corner.
Picture MakePicture(int width, int height, int flags) {
    Picture p;
    if (!GLEW_ARB_framebuffer_object && !GLEW_VERSION_3_0) return p;
    glGenRenderbuffers(1, &p.colour);
    glBindRenderbuffer(GL_RENDERBUFFER, p.colour);
    glRenderbufferStorage(GL_RENDERBUFFER, (flags & GRAPHICS_ALPHABUFFER) ? GL_RGBA8 : GL_RGB8, width, height);
    if (flags & (GRAPHICS_DEPTHBUFFER | GRAPHICS_STENCILBUFFER)) {
        glGenRenderbuffers(1, &p.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, p.depth);
        const bool stencil = flags & GRAPHICS_STENCILBUFFER;
        glRenderbufferStorage(GL_RENDERBUFFER, stencil ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT24, width, height);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &p.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, p.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, p.colour);
    if (p.depth) {
        const GLenum attachment =
            (flags & GRAPHICS_STENCILBUFFER) ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, p.depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        DeletePicture(p);
        return p;
    }
    // A new context's viewport is the display's; the program's is its own size.
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    return p;
}

// Scales the program's picture onto the display's back buffer between black
// bars. The program's GL state is left as it was.
void ShowPicture(const Screen& s) {
    int w = 0, h = 0;
    DisplaySize(s.window, w, h);
    const letterbox::Rect r = letterbox::FitPicture(s.width, s.height, w, h);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    GLfloat clearColour[4];
    GLboolean colourMask[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    glGetBooleanv(GL_COLOR_WRITEMASK, colourMask);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // OpenGL's rows run upwards.
    glBlitFramebuffer(0, 0, s.width, s.height, r.x, h - r.y - r.height, r.x + r.width, h - r.y, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, s.picture.framebuffer);
    glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
    glColorMask(colourMask[0], colourMask[1], colourMask[2], colourMask[3]);
    if (scissor) glEnable(GL_SCISSOR_TEST);
}

void OpenScreen(int width, int height, int depth, int hertz, int flags, bool is2D) {
    EndGraphics();
    // SDL would open a window of one pixel, and the player would see nothing.
    if (width < 1 || height < 1) OpenFailed(width, height, "the width and the height must be at least 1");
    // SDL's video does not start where no driver finds a display, also when
    // one was asked for (SDL_VIDEODRIVER=x11 says "x11 not available").
    if (!StartVideo()) NoDisplay();

    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, (flags & GRAPHICS_ALPHABUFFER) ? 8 : 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, (flags & GRAPHICS_DEPTHBUFFER) ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, (flags & GRAPHICS_STENCILBUFFER) ? 8 : 0);

    Uint32 windowFlags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    if (depth > 0) windowFlags |= SDL_WINDOW_FULLSCREEN;
    SDL_Window* window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          windowFlags);
    if (!window) OpenFailed(width, height, SDL_GetError());
    if (depth > 0) {
        SDL_DisplayMode mode{};
        mode.w = width;
        mode.h = height;
        mode.refresh_rate = hertz;
        SDL_SetWindowDisplayMode(window, &mode);  // the closest mode; failure keeps the desktop's
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        const std::string reason = SDL_GetError();
        SDL_DestroyWindow(window);
        OpenFailed(width, height, reason);
    }
    SDL_GL_MakeCurrent(window, context);
    // GLEW reports "no GLX display" on EGL contexts although it has loaded
    // every entry point by then.
    const GLenum glew = glewInit();
    if (glew != GLEW_OK && glew != GLEW_ERROR_NO_GLX_DISPLAY) {
        const std::string reason = reinterpret_cast<const char*>(glewGetErrorString(glew));
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        OpenFailed(width, height, reason);
    }

    Screen& s = Current();
    s = Screen{};
    s.window = window;
    s.context = context;
    s.width = width;
    s.height = height;
    s.is2D = is2D;
    s.lastPresent = SteadyClock::now();
    // SDL's size is the display mode it chose, the one the window manager
    // gives a full-screen window.
    if (depth > 0) {
        int drawableWidth = 0, drawableHeight = 0;
        SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
        if (drawableWidth != width || drawableHeight != height) s.picture = MakePicture(width, height, flags);

    }
    ++Generation();
    if (is2D) internal::Draw2DOpened(width, height);
}

// The refresh rate of the display that shows the window, 60 when it does
// not say. Vertical blanks follow the display's current mode, whatever size
// the window has.
int RefreshRate(SDL_Window* window) {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

// Asks the driver to wait for the vertical blank on swaps (1) or not (0).
// Many drivers wait by default, so Flip(0) has to say so too. The call fails
// on some drivers; PaceToRefresh still holds for Flip(1) there.
void UseSwapInterval(Screen& s, int interval) {
    if (s.swapInterval == interval) return;
    s.swapInterval = interval;
    SDL_GL_SetSwapInterval(interval);
}

// Drivers such as Xvfb's never wait for the vertical blank, so Flip(1)
// waits here too (Pacing.h).
void PaceToRefresh(Screen& s, bool waitForRefresh) {
    const pacing::Present p = pacing::Schedule(waitForRefresh, s.lastPresent, SteadyClock::now(),
                                               waitForRefresh ? RefreshRate(s.window) : 0);
    std::this_thread::sleep_until(p.waitUntil);  // returns at once for a time passed
    s.lastPresent = p.presented;
}

void AddUniqueMode(std::vector<TGraphicsMode>& modes, const TGraphicsMode& m) {
    for (const auto& known : modes)
        if (known.width == m.width && known.height == m.height && known.depth == m.depth && known.hertz == m.hertz)
            return;
    modes.push_back(m);
}

bool DesktopMode(SDL_DisplayMode& mode) {
    return StartVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0;
}

}  // namespace

std::vector<TGraphicsMode> GraphicsModes() {
    std::vector<TGraphicsMode> modes;
    if (!StartVideo()) return modes;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode m{};
        if (SDL_GetDisplayMode(0, i, &m) != 0) continue;
        AddUniqueMode(modes, {m.w, m.h, static_cast<int>(SDL_BITSPERPIXEL(m.format)), m.refresh_rate});
    }
    return modes;
}

bool GraphicsModeExists(int width, int height, int depth, int hertz) {
    const auto modes = GraphicsModes();
    return std::any_of(modes.begin(), modes.end(), [&](const TGraphicsMode& m) {
        return m.width == width && m.height == height && (depth == 0 || m.depth == depth) &&
               (hertz == 0 || m.hertz == hertz);
    });
}

int DesktopPixelWidth() {
    SDL_DisplayMode mode{};
    return DesktopMode(mode) ? mode.w : 0;
}

int DesktopPixelHeight() {
    SDL_DisplayMode mode{};
    return DesktopMode(mode) ? mode.h : 0;
}

TGraphicsDriverPtr D3D9Draw2DDriver() {
    static const TGraphicsDriverPtr driver = std::make_shared<OpenGL2DDriver>();
    return driver;
}

void SetGraphicsDriver(const TGraphicsDriverPtr& /*driver*/, int flags) {
    // Every driver name selects the one OpenGL 2D driver; only the flags matter.
    DriverFlags() = flags;
}

void Graphics(int width, int height, int depth, int hertz, int flags) {
    OpenScreen(width, height, depth, hertz, flags | DriverFlags(), true);
}

void GLGraphics(int width, int height, int depth, int hertz, int flags) {
    OpenScreen(width, height, depth, hertz, flags, false);
}

void EndGraphics() {
    Screen& s = Current();
    if (!s.window) return;
    if (s.is2D) internal::Draw2DClosed();
    DeletePicture(s.picture);
    SDL_GL_MakeCurrent(s.window, nullptr);
    SDL_GL_DeleteContext(s.context);
    SDL_DestroyWindow(s.window);
    s = Screen{};
}

int GraphicsWidth() { return Current().width; }
int GraphicsHeight() { return Current().height; }
bool GraphicsOpen() { return Current().window != nullptr; }

void Flip(int sync) {
    Screen& s = Current();
    const int frame = FrameNumber();
    if (s.window) {
        if (s.is2D) internal::Draw2DFlush();
        if (internal::ScriptActive()) internal::ScriptBeforeSwap(frame);
        if (s.picture.framebuffer) ShowPicture(s);
        // The scripted mode never waits for the display.
        const bool waitForBlank = sync != 0 && !VirtualClockActive();
        UseSwapInterval(s, waitForBlank ? 1 : 0);
        SDL_GL_SwapWindow(s.window);
        PaceToRefresh(s, waitForBlank);
    } else if (internal::ScriptActive()) {
        internal::ScriptBeforeSwap(frame);
    }
    PollSystem();
    if (internal::ScriptActive()) internal::ScriptAfterSwap(frame);
    FrameNumber() = frame + 1;
}

void HideMouse() {
    if (StartVideo()) SDL_ShowCursor(SDL_DISABLE);
}

void ShowMouse() {
    if (StartVideo()) SDL_ShowCursor(SDL_ENABLE);
}

namespace internal {

bool Screen2DOpen() { return Current().window && Current().is2D; }

int ContextGeneration() { return Generation(); }

void WindowToScreen(int& x, int& y) {
    const Screen& s = Current();
    if (!s.picture.framebuffer) return;
    int w = 0, h = 0;
    DisplaySize(s.window, w, h);
    const letterbox::Rect shown = letterbox::FitPicture(s.width, s.height, w, h);
    const letterbox::Point p = letterbox::ToPicture(shown, s.width, s.height, {x, y});
    x = p.x;
    y = p.y;
}

TPixmapPtr ReadBackBuffer() {
    Screen& s = Current();
    if (!s.window) return nullptr;
    int w = 0, h = 0;
    DisplaySize(s.window, w, h);
    if (w <= 0 || h <= 0) return nullptr;
    auto pixmap = TPixmap::Create(w, h);

    // What the display will show: a scaled picture is scaled first.
    if (s.picture.framebuffer) {
        ShowPicture(s);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    }
    // Leave the program's own read state as it was.
    GLint readBuffer = 0, packAlignment = 0, packBuffer = 0;
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &packBuffer);
    if (packBuffer) glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint8_t> rows(static_cast<size_t>(w) * h * 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    glReadBuffer(static_cast<GLenum>(readBuffer));
    if (packBuffer) glBindBuffer(GL_PIXEL_PACK_BUFFER, static_cast<GLuint>(packBuffer));
    if (s.picture.framebuffer) glBindFramebuffer(GL_READ_FRAMEBUFFER, s.picture.framebuffer);

    // OpenGL's rows run bottom-up; the screen is opaque whatever the alpha
    // channel holds.
    const size_t stride = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {
        const uint8_t* from = rows.data() + static_cast<size_t>(h - 1 - y) * stride;
        uint8_t* to = pixmap->pixels.data() + static_cast<size_t>(y) * stride;
        std::copy(from, from + stride, to);
        for (size_t x = 3; x < stride; x += 4) to[x] = 255;
    }
    return pixmap;
}

}  // namespace internal

}  // namespace fw
