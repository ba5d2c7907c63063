/*
 * Runs a private X server (Xvfb) and a window manager (openbox) as child processes, then talks to
 * that server over a connection of the test's own. It sends mouse and keyboard input through XTEST
 * and takes screenshots with XGetImage. The constructor starts the server, then the window manager
 * only if the server came up; on any error it calls Close, which ends whatever did start. While
 * the connection is open, an error handler swallows X errors on it alone. DesktopRun runs a
 * program on a background thread and closes the desktop to end a run that hangs.
 */
#include "tests/e2e/Desktop.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <sstream>
#include <thread>
#include <vector>

// Last: Xlib's macros (None, Bool) would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

// The process's own environment, which HelperEnvironment copies for each helper.
extern char** environ;

namespace e2e {

namespace {

// The test's environment for a helper program: DISPLAY set, and nothing
// preloaded (the sanitizer pass preloads a library meant for its own tests).
std::vector<std::string> HelperEnvironment(const std::string& display) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        // rfind with position 0 matches only at the start, so this drops every DISPLAY and
        // LD_PRELOAD entry whatever its value.
        if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("LD_PRELOAD=", 0) == 0) continue;
        env.push_back(entry);
    }
    // An empty display, as the server gets, leaves DISPLAY out altogether.
    if (!display.empty()) env.push_back("DISPLAY=" + display);
    return env;
}

// Starts a helper program with its output discarded; `keepFd` stays open in
// it. The helper ends with the test process, whatever ends that.
int StartHelper(const std::vector<std::string>& args, const std::vector<std::string>& env, int keepFd = -1) {
    // The pointers point into the caller's strings, which live until execvpe has copied them.
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const pid_t pid = fork();
    // The parent gets the child's pid here, or -1 when fork failed.
    if (pid != 0) return pid;
    // Only async-signal-safe calls until exec.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int devNull = open("/dev/null", O_RDWR);
    dup2(devNull, 0);
    dup2(devNull, 1);
    dup2(devNull, 2);
    // The pipe was made close-on-exec; clearing the flag keeps only this descriptor open across
    // exec.
    if (keepFd >= 0) fcntl(keepFd, F_SETFD, 0);
    execvpe(argv[0], argv.data(), envp.data());
    // Reached only when exec failed, for example when the program is not installed; _exit runs
    // none of the parent's exit handlers in the child.
    _exit(127);
}

// Windows come and go while the test looks at them (a program's window
// closes between listing and reading it): an error on the test's own
// connection only means that, while errors on any other connection, such as
// SDL's in the test's own process, go where they went before.
_XDisplay* ownConnection = nullptr;
// Kept across Desktops, so errors on other connections still reach whoever handled them first.
XErrorHandler previousHandler = nullptr;

int IgnoreOwnErrors(Display* display, XErrorEvent* error) {
    // Returning 0 drops the error instead of letting Xlib's default handler end the process.
    if (display == ownConnection) return 0;
    return previousHandler ? previousHandler(display, error) : 0;
}

void EndHelper(int& pid) {
    // A pid of 0 or -1 would make kill signal a whole process group, or every process.
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    // Set to -1 so that a second Close does nothing.
    pid = -1;
}

}  // namespace

Desktop::Desktop(int width, int height) : width_(width), height_(height) {
    // Each step sets error_ when it fails; a failed step leaves Ready() false and stops the next
    // one.
    if (StartServer(width, height)) StartWindowManager();
    if (!error_.empty()) Close();
}

Desktop::~Desktop() { Close(); }

Desktop::TimePoint Desktop::Deadline(double seconds) {
    // Takes fractional seconds; 0.5 gives a deadline 500 ms from now.
    return std::chrono::steady_clock::now() +
           std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

bool Desktop::PauseBefore(TimePoint deadline) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    // Callers poll every 50 ms until the deadline.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return true;
}

// Xvfb names the display it took on a pipe once it accepts connections.
bool Desktop::StartServer(int width, int height) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        error_ = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    // 1280 by 1024 gives "1280x1024x24", a 24-bit screen.
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    serverPid_ = StartHelper({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", screen, "-nolisten",
                              "tcp", "-noreset"},
                             HelperEnvironment(""), pipeFds[1]);
    // Once the parent has closed its write end, only Xvfb holds the pipe; if Xvfb ends, read
    // returns 0 and the loop stops instead of waiting out the minute.
    close(pipeFds[1]);
    std::string number;
    const TimePoint deadline = Deadline(60);
    // Xvfb writes the number and a newline, for example "1\n", which becomes the name ":1".
    while (number.empty() || number.back() != '\n') {
        pollfd fd{pipeFds[0], POLLIN, 0};
        // The time left is computed again for each byte, so 60 seconds bound the whole read.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // poll gives 0 on timeout and -1 on error; both end the wait.
        if (left.count() <= 0 || poll(&fd, 1, static_cast<int>(left.count())) <= 0) break;
        char c = 0;
        if (read(pipeFds[0], &c, 1) != 1) break;
        number += c;
    }
    close(pipeFds[0]);
    // A missing newline covers every way the loop can end early: timeout, end of file and read
    // error.
    if (number.empty() || number.back() != '\n') {
        error_ = "Xvfb did not start (is the package xvfb installed?)";
        return false;
    }
    number.pop_back();
    name_ = ":" + number;
    display_ = XOpenDisplay(name_.c_str());
    if (!display_) {
        error_ = "cannot connect to the test's own X server " + name_;
        return false;
    }
    ownConnection = display_;
    const XErrorHandler before = XSetErrorHandler(IgnoreOwnErrors);
    // A second Desktop gets IgnoreOwnErrors itself back; storing it would make the handler call
    // itself without end.
    if (before != IgnoreOwnErrors) previousHandler = before;
    int event = 0, error = 0, major = 0, minor = 0;
    // MovePointer, Button and Key need XTEST; the connection left open here is closed by the
    // constructor's Close.
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
        error_ = "the X server has no XTEST extension";
        return false;
    }
    return true;
}

// A window manager announces itself on the root window's
// _NET_SUPPORTING_WM_CHECK once it manages the screen.
bool Desktop::StartWindowManager() {
    windowManagerPid_ = StartHelper({"openbox"}, HelperEnvironment(name_));
    // XInternAtom creates the atom if needed, so the read below works before openbox has run.
    const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
    const TimePoint deadline = Deadline(60);
    do {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        const int status = XGetWindowProperty(display_, DefaultRootWindow(display_), check, 0, 1, False,
                                              AnyPropertyType, &type, &format, &items, &after, &data);
        if (data) XFree(data);
        // The property holds one item only once openbox has set it.
        if (status == Success && items == 1) return true;
        int wstatus = 0;
        // WNOHANG checks without blocking; a reaped openbox gets pid -1, so Close does not signal
        // it.
        if (waitpid(windowManagerPid_, &wstatus, WNOHANG) == windowManagerPid_) {
            windowManagerPid_ = -1;
            error_ = "openbox ended at once (is the package openbox installed?)";
            return false;
        }
    } while (PauseBefore(deadline));
    error_ = "openbox did not take over the screen";
    return false;
}

void Desktop::Close() {
    // ownConnection is cleared together with display_, so the handler stops treating a closed
    // connection as its own.
    if (display_) {
        XCloseDisplay(display_);
        display_ = nullptr;
        ownConnection = nullptr;
    }
    EndHelper(windowManagerPid_);
    EndHelper(serverPid_);
}

// Windows the window manager manages carry WM_STATE.
bool Desktop::WaitForFullScreenWindow(double timeoutSeconds) {
    if (!display_) return false;
    const Atom wmState = XInternAtom(display_, "WM_STATE", False);
    // A window covers the screen when it is viewable, exactly the desktop's size, placed at the
    // root's origin, and carries WM_STATE.
    auto covers = [&](Window w) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(display_, w, &a) || a.map_state != IsViewable) return false;
        if (a.width != width_ || a.height != height_) return false;
        Window child = 0;
        int x = 0, y = 0;
        // A window's own x and y are relative to its parent, the manager's frame, so its origin is
        // translated to root coordinates.
        XTranslateCoordinates(display_, w, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
        if (x != 0 || y != 0) return false;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        // The status is not checked: a failed read leaves items at 0, which reads as no WM_STATE.
        XGetWindowProperty(display_, w, wmState, 0, 2, False, wmState, &type, &format, &items, &after, &data);
        if (data) XFree(data);
        return items > 0;
    };
    // Walks the window tree: managed windows lie inside the manager's frames.
    auto anyCovers = [&](auto& self, Window w, int depth) -> bool {
        if (covers(w)) return true;
        if (depth == 0) return false;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display_, w, &root, &parent, &children, &count)) return false;
        bool found = false;
        // The search stops at the first match, and children is still freed.
        for (unsigned int i = 0; i < count && !found; ++i) found = self(self, children[i], depth - 1);
        if (children) XFree(children);
        return found;
    };
    const TimePoint deadline = Deadline(timeoutSeconds);
    do {
        if (anyCovers(anyCovers, DefaultRootWindow(display_), 3)) return true;
    } while (PauseBefore(deadline));
    return false;
}

fw::TPixmapPtr Desktop::Screenshot() {
    if (!display_) return nullptr;
    // A null image, for example from a failed request, gives a null screenshot.
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), 0, 0, width_, height_, AllPlanes, ZPixmap);
    if (!image) return nullptr;
    // Counts the zero bits below a channel's mask; a mask of 0xFF0000 gives 16, and a zero mask
    // gives 0.
    auto shift = [](unsigned long mask) {
        int s = 0;
        while (mask && !(mask & 1)) {
            mask >>= 1;
            ++s;
        }
        return s;
    };
    const int rs = shift(image->red_mask), gs = shift(image->green_mask), bs = shift(image->blue_mask);
    fw::TPixmapPtr shot = fw::TPixmap::Create(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            uint8_t* out = shot->PixelPtr(x, y);
            // The casts keep 8 bits a channel; bytes are written R, G, B and an opaque A.
            out[0] = static_cast<uint8_t>((p & image->red_mask) >> rs);
            out[1] = static_cast<uint8_t>((p & image->green_mask) >> gs);
            out[2] = static_cast<uint8_t>((p & image->blue_mask) >> bs);
            out[3] = 255;
        }
    XDestroyImage(image);
    return shot;
}

void Desktop::MovePointer(int x, int y) {
    if (!display_) return;
    XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
    // XSync returns once the server has handled the event, so a screenshot or query that follows
    // sees its effect.
    XSync(display_, False);
}

void Desktop::Button(int button, bool down) {
    if (!display_) return;
    XTestFakeButtonEvent(display_, static_cast<unsigned int>(button), down ? True : False, CurrentTime);
    XSync(display_, False);
}

void Desktop::Key(const std::string& name, bool down) {
    if (!display_) return;
    const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(name.c_str()));
    // An unknown key name maps to keycode 0, and then nothing is sent.
    if (code == 0) return;
    XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
    XSync(display_, False);
}

Mean MeanColour(const fw::TPixmap& frame, int x0, int y0, int x1, int y1) {
    Mean m;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = frame.PixelPtr(x, y);
            m.r += p[0];
            m.g += p[1];
            m.b += p[2];
        }
    // The count of pixels the sums were taken over.
    const double n = static_cast<double>(x1 - x0) * (y1 - y0);
    return {m.r / n, m.g / n, m.b / n};
}

std::vector<std::string> ScaledBlocksThatDiffer(const fw::TPixmap& screen, const fw::TPixmap& picture, double scale,
                                                int top, int block, double tolerance,
                                                const std::function<bool(int, int)>& skip) {
    // Example: at scale 1.6 and top 32, picture y 3 becomes lround(4.8) + 32 = 37.
    auto onScreen = [&](int v, int offset) { return offset + static_cast<int>(std::lround(v * scale)); };
    std::vector<std::string> differ;
    // Only whole blocks are compared: a picture 100 wide with blocks of 32 gives columns 0 to 2.
    for (int by = 0; (by + 1) * block <= picture.height; ++by)
        for (int bx = 0; (bx + 1) * block <= picture.width; ++bx) {
            if (skip && skip(bx, by)) continue;
            // Three pixels in from each edge keeps out the colours that scaling blends in from
            // neighbouring blocks.
            const int x0 = bx * block + 3, y0 = by * block + 3, x1 = (bx + 1) * block - 3, y1 = (by + 1) * block - 3;
            const Mean want = MeanColour(picture, x0, y0, x1, y1);
            const Mean got =
                MeanColour(screen, onScreen(x0, 0), onScreen(y0, top), onScreen(x1, 0), onScreen(y1, top));
            if (std::fabs(got.r - want.r) <= tolerance && std::fabs(got.g - want.g) <= tolerance &&
                std::fabs(got.b - want.b) <= tolerance)
                continue;
            std::ostringstream line;
            line << "block " << bx << "," << by << ": the picture's mean " << want.r << " " << want.g << " " << want.b
                 << ", the screen's " << got.r << " " << got.g << " " << got.b;
            differ.push_back(line.str());
        }
    return differ;
}

DesktopRun::DesktopRun(Desktop& desktop, RunOptions options) : desktop_(desktop) {
    // The options are copied into the lambda, so the thread keeps its own copy after the
    // constructor returns.
    options.environment["DISPLAY"] = desktop.Name();
    options.unset.push_back("GAME_SCRIPT");
    // launch::async starts Run on a new thread at once rather than on the first get.
    result_ = std::async(std::launch::async, [options] { return Run(options); });
}

DesktopRun::~DesktopRun() {
    // After Finish, get has left the future invalid and there is nothing to wait for.
    if (!result_.valid()) return;
    // Closing the desktop takes the program's display away so it ends, and the wait that follows
    // does not hang.
    desktop_.Close();
    result_.wait();
}

RunResult DesktopRun::Finish(double timeoutSeconds) {
    // After the timeout, closing the desktop ends the program; get then waits for Run to return.
    if (result_.wait_for(std::chrono::duration<double>(timeoutSeconds)) != std::future_status::ready) desktop_.Close();
    return result_.get();
}

}  // namespace e2e
