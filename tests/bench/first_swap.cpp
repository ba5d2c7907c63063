// Preloaded into a program by start_times: notes the moment its first frame
// has been presented (the first buffer swap returns) on standard error, as
// "first-swap SECONDS" on the monotonic clock, and changes nothing else.
#include <dlfcn.h>

#include <cstdio>
#include <ctime>

struct SDL_Window;

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    using Swap = void (*)(SDL_Window*);
    static const Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    static bool noted = false;
    real(window);
    if (noted) return;
    noted = true;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "first-swap %lld.%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
}
