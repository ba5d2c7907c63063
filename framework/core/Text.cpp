/*
 * Converts between text and numbers independently of the process locale, and offers string helpers
 * in two index conventions: Instr, Left, Right and Mid count from 1 and report "not found" as 0,
 * while StringFind and StringSlice count from 0 and report -1. StringToInt reads optional sign,
 * then a '%' (binary) or '$' (hex) prefix, then digits. StringToDouble and StringToFloat first cut
 * the readable number prefix with NumberPrefix and parse only that in the C locale, so trailing
 * junk is ignored and text without digits gives 0.
 */
#include "framework/Text.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace fw {

namespace {

// Number texts are always read and written with the C locale, whatever the
// process locale says about the decimal point.
locale_t CLocale() {
    // Created on the first call and kept for the whole process; parsing and StringFromFloat share
    // it.
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

// Space plus the bytes 9 to 13 (tab, newline, vertical tab, form feed, carriage return), ASCII
// only.
bool IsSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// -1 marks a non-hex byte; StringToInt also rejects digits at or above its base, so 'A' ends a
// decimal number.
int HexValue(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The leading part of text that reads as a decimal number (sign, digits,
// point, exponent), white space skipped; empty when there are no digits.
std::string NumberPrefix(const std::string& text) {
    size_t i = 0;
    const size_t n = text.size();
    // Past the end this yields 0, which matches no test below, so every scan stops without its own
    // bounds check.
    auto at = [&](size_t k) { return k < n ? static_cast<unsigned char>(text[k]) : 0; };
    while (i < n && IsSpace(at(i))) ++i;
    const size_t begin = i;
    if (at(i) == '+' || at(i) == '-') ++i;
    size_t digits = 0;
    while (IsDigit(at(i))) ++i, ++digits;
    if (at(i) == '.') {
        ++i;
        while (IsDigit(at(i))) ++i, ++digits;
    }
    // A lone sign or point, or "e5", has no digits and reads as 0.
    if (digits == 0) return std::string();
    size_t end = i;
    // An exponent is kept only when digits follow it: "1e+" keeps just "1", while "  -2.5e3x"
    // keeps "-2.5e3".
    if (at(i) == 'e' || at(i) == 'E') {
        size_t j = i + 1;
        if (at(j) == '+' || at(j) == '-') ++j;
        if (IsDigit(at(j))) {
            while (IsDigit(at(j))) ++j;
            end = j;
        }
    }
    return text.substr(begin, end - begin);
}

}  // namespace

int32_t StringToInt(const std::string& text) {
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && IsSpace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // The sign comes before the prefix: "%101" is 5, "$ff" is 255, "-$10" is -16.
    uint32_t base = 10;
    if (i < n && text[i] == '%') {
        base = 2;
        ++i;
    } else if (i < n && text[i] == '$') {
        base = 16;
        ++i;
    }
    // Unsigned arithmetic: overflow wraps modulo 2^32 instead of being undefined.
    uint32_t value = 0;
    for (; i < n; ++i) {
        const int digit = HexValue(static_cast<unsigned char>(text[i]));
        // Parsing stops at the first byte that is not a digit of the base, so "12abc" is 12 and
        // "%102" is 2.
        if (digit < 0 || static_cast<uint32_t>(digit) >= base) break;
        value = value * base + static_cast<uint32_t>(digit);
    }
    // Negating in unsigned makes "-2147483648" come out as INT32_MIN, and "4294967295" comes out
    // as -1.
    if (negative) value = 0u - value;
    return static_cast<int32_t>(value);
}

double StringToDouble(const std::string& text) {
    const std::string prefix = NumberPrefix(text);
    if (prefix.empty()) return 0.0;
    return strtod_l(prefix.c_str(), nullptr, CLocale());
}

float StringToFloat(const std::string& text) {
    const std::string prefix = NumberPrefix(text);
    if (prefix.empty()) return 0.0f;
    // Rounded once, straight to float.
    return strtof_l(prefix.c_str(), nullptr, CLocale());
}

std::string StringFromFloat(double value) {
    char buffer[64];
    // uselocale switches only this thread, and the old locale is restored right after formatting.
    const locale_t old = uselocale(CLocale());
    // Nine significant digits are enough to bring back any float; '#' keeps the point and trailing
    // zeros, so 1.0 becomes "1.00000000".
    std::snprintf(buffer, sizeof buffer, "%#.9g", value);
    uselocale(old);
    return buffer;
}

std::string StringFromInt(int32_t value) { return std::to_string(value); }

int Instr(const std::string& text, const std::string& sub, int start) {
    // Instr("abcabc", "c", 4) searches from index 3, finds index 5 and returns 6. A start one past
    // the end is allowed, so an empty sub there returns size + 1.
    if (start < 1) start = 1;
    const size_t from = static_cast<size_t>(start) - 1;
    if (from > text.size()) return 0;
    const size_t at = text.find(sub, from);
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

std::string Left(const std::string& text, int count) {
    if (count <= 0) return std::string();
    return text.substr(0, static_cast<size_t>(count));
}

std::string Right(const std::string& text, int count) {
    if (count <= 0) return std::string();
    const size_t n = std::min(text.size(), static_cast<size_t>(count));
    return text.substr(text.size() - n);
}

std::string Mid(const std::string& text, int start, int count) {
    const int64_t size = static_cast<int64_t>(text.size());
    // Sixty-four bits keep begin + count from overflowing. Mid("hello", 2, 3) is "ell";
    // Mid("hello", 0, 2) clamps begin from -1 to 0 and gives "h"; a negative count runs to the
    // end.
    int64_t begin = static_cast<int64_t>(start) - 1;
    int64_t end = count < 0 ? size : begin + count;
    begin = std::clamp<int64_t>(begin, 0, size);
    end = std::clamp<int64_t>(end, 0, size);
    if (end <= begin) return std::string();
    return text.substr(static_cast<size_t>(begin), static_cast<size_t>(end - begin));
}

std::string Trim(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32) ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
    return text.substr(begin, end - begin);
}

std::string Lower(const std::string& text) {
    std::string out = text;
    // Only ASCII letters change; all other bytes, UTF-8 included, pass through.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string Upper(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

int StringFind(const std::string& text, const std::string& sub, int start) {
    if (start < 0) start = 0;
    if (static_cast<size_t>(start) > text.size()) return -1;
    const size_t at = text.find(sub, static_cast<size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

std::string StringSlice(const std::string& text, int begin, int end) {
    const int size = static_cast<int>(text.size());
    // Half-open [begin, end), both clamped to the text, so out-of-range bounds shrink rather than
    // fail.
    begin = std::clamp(begin, 0, size);
    end = std::clamp(end, 0, size);
    if (end <= begin) return std::string();
    return text.substr(static_cast<size_t>(begin), static_cast<size_t>(end - begin));
}

std::string EscapeUnprintable(const std::string& text, bool highBytes) {
    static constexpr char kHexDigits[] = "0123456789abcdef";
    std::string shown;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // With highBytes set, bytes from 0x80 up are escaped too; otherwise they pass through.
        // Byte 0x1b becomes "\x1b".
        if (c >= 0x20 && c != 0x7f && (c < 0x80 || !highBytes)) {
            shown += ch;
        } else {
            shown += "\\x";
            shown += kHexDigits[c >> 4];
            shown += kHexDigits[c & 0xf];
        }
    }
    return shown;
}

std::vector<std::string> StringSplit(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    // n separators always give n + 1 parts: "a,,b" gives "a", "", "b", and an empty text gives one
    // empty part.
    if (separator.empty()) {
        parts.push_back(text);
        return parts;
    }
    size_t from = 0;
    for (;;) {
        const size_t at = text.find(separator, from);
        if (at == std::string::npos) break;
        parts.push_back(text.substr(from, at - from));
        from = at + separator.size();
    }
    parts.push_back(text.substr(from));
    return parts;
}

std::string StringJoin(const std::vector<std::string>& parts, const std::string& separator) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += separator;
        out += parts[i];
    }
    return out;
}

int StringCompare(const std::string& a, const std::string& b) {
    // std::char_traits<char> compares as unsigned char, so bytes above 127
    // sort after ASCII.
    const int c = a.compare(b);
    // Normalised so callers see only -1, 0 or 1, whatever magnitude compare returns.
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace fw
