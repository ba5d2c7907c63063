/*
 * Writes lines to standard output, flushing each, and warnings to standard error, each distinct
 * warning text only once per run.
 */
#include "framework/Console.h"

#include <cstdio>
#include <set>

namespace fw {

void Print(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void WriteDebugLog(const std::string& text) { Print("DebugLog:" + text); }

void WarnOnce(const std::string& line) {
    static std::set<std::string> said;
    if (!said.insert(line).second) return;
    // Flushed first so earlier output appears before the warning.
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

}  // namespace fw
