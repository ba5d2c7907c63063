// Console lines on standard output, flushed at once so that a test reading
// the output sees every line even when the program ends abruptly.
#pragma once
#include <string>

namespace fw {

void Print(const std::string& line = "");
// One line "DebugLog:" followed by the text.
void WriteDebugLog(const std::string& text);

}  // namespace fw
