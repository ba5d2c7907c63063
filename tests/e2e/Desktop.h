// A desktop of a test's own: a private X server (Xvfb) with a window manager
// (openbox) on it, as a player's desktop session has one. On bare Xvfb
// nothing answers a program's request for full screen; here the window
// manager makes such a window cover the screen, as on every desktop.
//
//   e2e::Desktop desktop(1280, 1024);
//   ASSERT_TRUE(desktop.Ready()) << desktop.Error();
//   run.environment["DISPLAY"] = desktop.Name();
//   ... start the program ...
//   ASSERT_TRUE(desktop.WaitForFullScreenWindow(60));
//   fw::TPixmapPtr shot = desktop.Screenshot();
//
// The test talks to the server on a connection of its own: it reads the
// screen and sends input as a player's mouse and keyboard would (XTEST).
#pragma once
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "framework/Pixmap.h"
#include "tests/e2e/RunProgram.h"

struct _XDisplay;

namespace e2e {

class Desktop {
public:
    Desktop(int width, int height);
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // True once the server runs and the window manager manages its screen.
    bool Ready() const { return error_.empty(); }
    const std::string& Error() const { return error_; }
    // The value of DISPLAY for programs on this desktop (":N").
    const std::string& Name() const { return name_; }

    // Waits until a program's window, as the window manager manages it,
    // covers the whole screen; false when none did within the time.
    bool WaitForFullScreenWindow(double timeoutSeconds);
    // Waits until the screen passes the test; false when it did not within
    // the time. The last screenshot taken is kept in `shot`.
    template <typename Test>
    bool WaitForScreen(double timeoutSeconds, fw::TPixmapPtr& shot, Test test) {
        const auto deadline = Deadline(timeoutSeconds);
        for (;;) {
            shot = Screenshot();
            if (shot && test(*shot)) return true;
            if (!PauseBefore(deadline)) return false;
        }
    }
    // The whole screen as the server holds it, opaque; null without a server.
    fw::TPixmapPtr Screenshot();

    // Input as the devices give it: the pointer moved to a screen pixel, a
    // mouse button (1 left) or a key (an X key name such as "Escape")
    // pressed or released.
    void MovePointer(int x, int y);
    void Button(int button, bool down);
    void Key(const std::string& name, bool down);

    // Ends the window manager and the server now; programs still on the
    // desktop lose their display and end.
    void Close();

private:
    using TimePoint = std::chrono::steady_clock::time_point;
    static TimePoint Deadline(double seconds);
    // Sleeps a moment; false once the deadline has passed.
    static bool PauseBefore(TimePoint deadline);
    bool StartServer(int width, int height);
    bool StartWindowManager();

    int width_, height_;
    std::string name_;
    std::string error_;
    int serverPid_ = -1;
    int windowManagerPid_ = -1;
    _XDisplay* display_ = nullptr;
};

// Mean of each channel over the pixels of [x0, x1) x [y0, y1).
struct Mean {
    double r = 0, g = 0, b = 0;
};
Mean MeanColour(const fw::TPixmap& frame, int x0, int y0, int x1, int y1);

// Where `screen` should show `picture` scaled by `scale`, with its top-left
// corner at screen (0, top): the blocks of `block` x `block` picture pixels
// whose mean colour, 3 pixels in from the block's edges (scaling blends
// neighbours at the edges), differs from the screen's there by more than
// `tolerance` in a channel, as "block x,y: ..." lines. `skip` leaves out the
// blocks (by column and row) for which it is true.
std::vector<std::string> ScaledBlocksThatDiffer(const fw::TPixmap& screen, const fw::TPixmap& picture, double scale,
                                                int top, int block, double tolerance,
                                                const std::function<bool(int, int)>& skip = {});

// A program run on a desktop as a player starts it (no script), in the
// background while the test looks at the screen and gives input.
class DesktopRun {
public:
    DesktopRun(Desktop& desktop, RunOptions options);
    // A run still going when the test gives up ends with the desktop.
    ~DesktopRun();
    DesktopRun(const DesktopRun&) = delete;
    DesktopRun& operator=(const DesktopRun&) = delete;
    // Waits for the program's end; a program still running after that long
    // is ended with the desktop.
    RunResult Finish(double timeoutSeconds = 120);

private:
    Desktop& desktop_;
    std::future<RunResult> result_;
};

}  // namespace e2e
