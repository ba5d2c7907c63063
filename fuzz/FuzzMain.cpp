// A libFuzzer program for one target (FUZZ_TARGET names it). It works in a
// scratch folder of its own, removed at exit, with the games' console output
// sent nowhere.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "Harness.h"
#include "framework/Fatal.h"

namespace {
const fuzz::Target* target = nullptr;
std::filesystem::path scratch;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    target = fuzz::FindTarget(FUZZ_TARGET);
    fuzz::Check(target != nullptr, "unknown target");
    std::string pattern = (std::filesystem::temp_directory_path() / "fuzz_XXXXXX").string();
    fuzz::Check(mkdtemp(pattern.data()) != nullptr, "cannot make a scratch folder");
    scratch = pattern;
    std::filesystem::current_path(scratch);
    std::atexit([] { std::filesystem::remove_all(scratch); });
    std::fflush(stdout);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    close(null);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        target->run(data, size);
    } catch (const fw::FatalError&) {
        // An orderly fatal error: what the program would end with.
    }
    return 0;
}
