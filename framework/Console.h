// Console lines on standard output (and warnings on standard error), flushed
// at once so that a test reading the output sees every line even when the
// program ends abruptly.
#pragma once
#include <string>

namespace fw {

void Print(const std::string& line = "");
// One line "DebugLog:" followed by the text.
void WriteDebugLog(const std::string& text);
// A line on standard error, said the first time only: a settings file read
// several times a run reports its trouble once.
void WarnOnce(const std::string& line);

}  // namespace fw
