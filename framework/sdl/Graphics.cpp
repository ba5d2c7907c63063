// The screen: an SDL window with a legacy OpenGL context, presenting and
// frame pacing.
#include "framework/Graphics.h"

#include <GL/glew.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "framework/Clock.h"
#include "framework/Fatal.h"
#include "framework/Input.h"
#include "framework/sdl/Internal.h"

namespace fw {

namespace {

using SteadyClock = std::chrono::steady_clock;

struct Screen {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    int width = 0;
    int height = 0;
    bool is2D = false;
    int swapInterval = -1;  // the interval last asked of the driver; -1 none yet
    SteadyClock::time_point lastPresent{};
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

bool StartVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == (SDL_INIT_VIDEO | SDL_INIT_EVENTS)) return true;
    // A scripted run must still end on SIGINT and SIGTERM; SDL would turn
    // them into close requests, which the script ignores.
    if (internal::ScriptActive()) SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    SetIdleHook(&PollSystem);
    return true;
}

[[noreturn]] void OpenFailed(int width, int height, const std::string& reason) {
    Fatal("Unable to open a " + std::to_string(width) + "x" + std::to_string(height) + " screen: " + reason);
}

void OpenScreen(int width, int height, int depth, int hertz, int flags, bool is2D) {
    EndGraphics();
    if (!StartVideo()) OpenFailed(width, height, SDL_GetError());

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

// Drivers such as Xvfb's never wait for the vertical blank, so the wait is
// also made here: at most one frame per refresh period, without making up
// for frames that were late.
void PaceToRefresh(Screen& s) {
    const auto period = std::chrono::duration_cast<SteadyClock::duration>(
        std::chrono::duration<double>(1.0 / RefreshRate(s.window)));
    const auto target = s.lastPresent + period;
    const auto now = SteadyClock::now();
    if (now < target) {
        std::this_thread::sleep_until(target);
        s.lastPresent = target;
    } else {
        s.lastPresent = now;
    }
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
        // The scripted mode never waits for the display.
        const bool waitForBlank = sync != 0 && !VirtualClockActive();
        UseSwapInterval(s, waitForBlank ? 1 : 0);
        SDL_GL_SwapWindow(s.window);
        if (waitForBlank) PaceToRefresh(s);
        else s.lastPresent = SteadyClock::now();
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

TPixmapPtr ReadBackBuffer() {
    Screen& s = Current();
    if (!s.window) return nullptr;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(s.window, &w, &h);
    if (w <= 0 || h <= 0) return nullptr;
    auto pixmap = TPixmap::Create(w, h);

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
