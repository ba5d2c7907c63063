/*
 * Ends the program on a fatal error. The message goes to standard error, the handlers registered
 * by AtFatalExit run newest first, and then _Exit(1) skips normal cleanup.
 */
#include "framework/Fatal.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace fw {

namespace {
std::vector<void (*)()>& Handlers() {
    static std::vector<void (*)()> handlers;
    return handlers;
}
}  // namespace

void AtFatalExit(void (*handler)()) { Handlers().push_back(handler); }

void Fatal(const std::string& message) {
#ifdef FW_FATAL_UNWINDS
    throw FatalError(message);
#endif
    static bool inFatal = false;
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    // A handler that calls Fatal again exits without rerunning the handlers.
    if (!inFatal) {
        inFatal = true;
        auto& handlers = Handlers();
        for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) (*it)();
    }
    std::_Exit(1);
}

void ThrowRuntimeException(const std::string& message) { Fatal(message); }

}  // namespace fw
