/*
 * Reads a settings file into lines and records whether it exists, whether it is readable, and why
 * it is not. ReadTextFile stats the path, requires a regular file, loads it under
 * kSettingsFileLimit with LoadBytesLocked, and then checks the bytes with NotTextBecause. Text is
 * split by TextLines; a file rejected as text still gets its lines through TRamStream's ReadLine.
 * Any file that exists but is not readable draws a single warning through WarnOnce; a missing file
 * is silent.
 */
#include "framework/TextFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "framework/Console.h"
#include "framework/Stream.h"

namespace fw {

namespace {

// What makes a file no text for us, or "" for text.
std::string NotTextBecause(const std::vector<unsigned char>& bytes) {
    // Byte-order marks FF FE and FE FF are rejected outright.
    if (bytes.size() >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF)))
        return "it is UTF-16 or UTF-32 text";
    int line = 1;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char c = bytes[i];
        if (c == '\n' || (c == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))) ++line;
        // Printable bytes, all bytes from 128 up (so UTF-8 passes), tab and line ends are allowed;
        // DEL and other control bytes are not.
        if ((c >= 32 && c != 127) || c == '\t' || c == '\n' || c == '\r') continue;
        const std::string what = c == 0 ? "a NUL byte" : "the control character " + std::to_string(c);
        return "it holds " + what + " in line " + std::to_string(line);
    }
    return "";
}

}  // namespace

std::vector<std::string> TextLines(const std::vector<unsigned char>& bytes) {
    std::vector<std::string> lines;
    // A UTF-8 byte-order mark is skipped.
    size_t i = bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? 3 : 0;
    std::string line;
    bool open = false;  // a line has begun and not ended
    for (; i < bytes.size(); ++i) {
        const unsigned char c = bytes[i];
        if (c == '\r' || c == '\n') {
            // "\r\n", "\r" and "\n" each end one line. "a\n" gives ["a"], "a\n\n" gives ["a", ""],
            // and "a" gives ["a"]; a final line end adds no empty line.
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            lines.push_back(line);
            line.clear();
            open = false;
        } else {
            line += static_cast<char>(c);
            open = true;
        }
    }
    if (open) lines.push_back(line);
    return lines;
}

namespace {

std::vector<std::string> StreamLines(std::vector<unsigned char> bytes) {
    std::vector<std::string> lines;
    TRamStream in(std::move(bytes));
    while (!in.Eof()) lines.push_back(in.ReadLine());
    return lines;
}

}  // namespace

// The shift gives whole MiB, dropping any remainder.
std::string SettingsFileLimitText() { return std::to_string(kSettingsFileLimit >> 20) + " MiB"; }

TextFile ReadTextFile(const std::string& path) {
    TextFile file;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        // Missing (a link to nothing counts as missing); anything else is
        // there but out of reach, as is a link whose way leads through a
        // plain file.
        const int error = errno;
        struct stat link;
        file.exists = error != ENOENT && (error != ENOTDIR || ::lstat(path.c_str(), &link) == 0);
        if (file.exists) file.problem = std::strerror(error);
    } else {
        file.exists = true;
        std::vector<unsigned char> bytes;
        if (!S_ISREG(st.st_mode)) {
            file.problem = "it is not a regular file";
        } else if (!LoadBytesLocked(path, bytes, kSettingsFileLimit)) {
            file.problem = LoadBytesFailure(errno, kSettingsFileLimit);
        } else if (std::string why = NotTextBecause(bytes); !why.empty()) {
            file.problem = why;
            // Lines are still handed back although readable stays false.
            file.lines = StreamLines(std::move(bytes));
        } else {
            file.readable = true;
            file.lines = TextLines(bytes);
        }
    }
    if (file.exists && !file.readable)
        WarnOnce("Cannot read '" + path + "': " + file.problem +
                 ". Settings in it may be missed, and it will not be written over.");
    return file;
}

}  // namespace fw
