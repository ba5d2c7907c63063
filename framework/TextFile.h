// Settings files read as lines of 8-bit text. Lines may end in CR LF, LF or
// CR, and a UTF-8 byte order mark at the start is skipped. A file that is not
// such text (a NUL byte or another control character than tab, CR and LF,
// DEL among them, UTF-16 or UTF-32 text), is not a regular file, is larger
// than kSettingsFileLimit or cannot be read is "unreadable": the program says
// so once on standard error, starts with the lines it could make out, and
// must not write the file over.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace fw {

// No settings file is read beyond this size: ours hold a few hundred bytes,
// and a larger file (a sparse one of a terabyte, say) would not fit in memory.
constexpr int64_t kSettingsFileLimit = int64_t{1} << 20;
// The limit as messages name it: "1 MiB".
std::string SettingsFileLimitText();

struct TextFile {
    bool exists = false;    // there is something of that name
    bool readable = false;  // read whole, as text
    std::string problem;    // why it is unreadable
    // The lines of a readable file. Of an unreadable one, what ReadLine
    // makes of its bytes (lines end at LF and NUL, CRs dropped); none when
    // its bytes were not read (not a regular file, too large, out of reach).
    std::vector<std::string> lines;
};

TextFile ReadTextFile(const std::string& path);

// The lines of text bytes, without their ends: CR LF, LF or a lone CR end a
// line, a UTF-8 byte order mark at the start is skipped, and a last line
// without an end counts.
std::vector<std::string> TextLines(const std::vector<unsigned char>& bytes);

}  // namespace fw
