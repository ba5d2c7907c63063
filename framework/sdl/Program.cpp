// Program start and end.
#include "framework/Program.h"

#include <SDL.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>

#include "framework/Clock.h"
#include "framework/Embedded.h"
#include "framework/Fatal.h"
#include "framework/Graphics.h"
#include "framework/Input.h"
#include "framework/Stream.h"
#include "framework/sdl/Internal.h"

namespace fw {

namespace {

// Holds the folder the process started in; RunProgram sets it before moving, so it stays empty
// when RunProgram was never called.
std::string& StartDir() {
    static std::string dir;
    return dir;
}

// Gives an empty string instead of throwing when the current folder cannot be read.
std::string CurrentDirectory() {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::current_path(ec);
    return ec ? std::string() : p.string();
}

// The programs load their files relative to their own folder, wherever they
// were started from.
void MoveToExecutableFolder() {
    // readlink adds no terminator, so one byte is kept free for it; a failed read leaves the
    // working folder as it was.
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return;
    buffer[n] = '\0';
    const std::filesystem::path folder = std::filesystem::path(buffer).parent_path();
    if (!folder.empty() && chdir(folder.c_str()) != 0) std::perror("chdir");
}

// Also called on a fatal error through AtFatalExit; SDL's video and events are shut only if they
// were started.
void CloseScreenAndVideo() {
    EndGraphics();
    if (SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_EVENTS)) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

}  // namespace

namespace internal {

std::string StartDirectory() {
    return StartDir().empty() ? CurrentDirectory() : StartDir();
}

void ExitProgram(int status) {
    CloseScreenAndVideo();
    std::fflush(stdout);
    std::fflush(stderr);
    // std::exit runs the other modules' exit handlers (the audio device).
    std::exit(status);
}

}  // namespace internal

int RunProgram(int /*argc*/, char** /*argv*/, const std::function<void()>& game) {
    // Recorded before the move, so a relative GAME_SCRIPT or capture path resolves from where the
    // user started.
    StartDir() = CurrentDirectory();
    MoveToExecutableFolder();
    RegisterBuiltinFiles();
    AtFatalExit(&CloseScreenAndVideo);
    SetIdleHook(&PollSystem);
    internal::StartScriptFromEnvironment();
    // An exception escaping the game becomes a fatal error carrying its message.
    try {
        game();
    } catch (const std::exception& e) {
        Fatal(e.what());
    } catch (...) {
        Fatal("Unknown error");
    }
    CloseScreenAndVideo();
    std::fflush(stdout);
    return LastSaveFailed() ? 1 : 0;
}

// Same status rule as RunProgram's return: 1 after a failed save, else 0.
void EndProgram() { internal::ExitProgram(LastSaveFailed() ? 1 : 0); }

}  // namespace fw
