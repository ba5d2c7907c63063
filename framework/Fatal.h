// The one way a program of ours ends in failure: the message goes to standard
// error and the process exits with status 1.
#pragma once
#include <stdexcept>
#include <string>

namespace fw {

[[noreturn]] void Fatal(const std::string& message);

// Only in the fuzz build (FW_FATAL_UNWINDS) does Fatal throw this instead of
// ending the process, so that a fuzz target survives an orderly fatal error.
struct FatalError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Raises a fatal error with the message: the same path as Fatal.
[[noreturn]] void ThrowRuntimeException(const std::string& message);

// Raised by every stream read that runs past the end of its data. Nothing in
// the games catches it except to add the file name; the program's main wrapper
// turns it into the fatal path.
struct StreamReadError : std::runtime_error {
    StreamReadError() : std::runtime_error("Error reading from stream") {}
};

// Registers a function that runs before a fatal exit (closing the screen and
// the audio device). Handlers run once, newest first.
void AtFatalExit(void (*handler)());

}  // namespace fw
