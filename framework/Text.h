// String helpers. Strings hold one character per byte (8-bit text), so
// "Bei\xdf" has four characters; positions of Instr/Left/Right/Mid are
// counted in bytes, as in the games' 8-bit text files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace fw {

// Leading white space, one sign, then decimal digits, or "%" and binary
// digits, or "$" and hexadecimal digits; stops at the first other character.
// No digits give 0. Overflow wraps around modulo 2^32 (never undefined).
int32_t StringToInt(const std::string& text);
// Sign, digits, decimal point and exponent; stops at the first other
// character; 0 when there is nothing to read.
double StringToDouble(const std::string& text);
float StringToFloat(const std::string& text);
// Nine significant digits, trailing zeros kept ("%#.9g"): 1024 -> "1024.00000".
std::string StringFromFloat(double value);
std::string StringFromInt(int32_t value);

// 1-based position of sub in text at or after start (1-based); 0 when absent.
int Instr(const std::string& text, const std::string& sub, int start = 1);
std::string Left(const std::string& text, int count);
std::string Right(const std::string& text, int count);
// 1-based start; count < 0 means up to the end.
std::string Mid(const std::string& text, int start, int count = -1);
// The text with each byte that cannot be printed shown as "\x" and two
// lowercase hex digits ("\x1b"): control characters (below 32, and 127),
// and with highBytes also every byte from 128 on. For messages that quote
// outside input, which must not reach a terminal raw.
std::string EscapeUnprintable(const std::string& text, bool highBytes);
// Removes characters of code 32 or below from both ends.
std::string Trim(const std::string& text);
std::string Lower(const std::string& text);
std::string Upper(const std::string& text);

// 0-based position of sub at or after start; -1 when absent.
int StringFind(const std::string& text, const std::string& sub, int start = 0);
// Characters from begin up to, not including, end (0-based); out-of-range
// bounds are clamped, so a slice never fails.
std::string StringSlice(const std::string& text, int begin, int end);
std::vector<std::string> StringSplit(const std::string& text, const std::string& separator);
std::string StringJoin(const std::vector<std::string>& parts, const std::string& separator);
// Ordinal comparison of the bytes: negative, 0 or positive.
int StringCompare(const std::string& a, const std::string& b);

}  // namespace fw
