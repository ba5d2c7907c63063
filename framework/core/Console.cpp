#include "framework/Console.h"

#include <cstdio>

namespace fw {

void Print(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void WriteDebugLog(const std::string& text) { Print("DebugLog:" + text); }

}  // namespace fw
