// Turns a readable map source (see MapText.h) into Talvessa's binary map file.
// usage: talvessa_mapconv <map.txt> <out.mmp>
// The source must be a regular file of at most 4 MiB; anything else is
// refused with one line naming it and why, and nothing is written.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "MapText.h"
#include "framework/Stream.h"

namespace {

// Far more than any map needs (1000 rows of 1000 cells are about 1 MB).
constexpr off_t kMaxSourceBytes = 4 << 20;
const char kTooLarge[] = "it is larger than 4 MiB";

// Reads an open file to its end, but no further than the limit (the file may
// grow while it is read). Returns why not, or "".
std::string ReadUpToLimit(int fd, std::string& text) {
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::strerror(errno);
        if (n == 0) return "";
        text.append(buffer, static_cast<size_t>(n));
        if (text.size() > static_cast<size_t>(kMaxSourceBytes)) return kTooLarge;
    }
}

// Reads the map source whole. Returns why it cannot be, or "". Only a regular
// file is read, opened without waiting: a named pipe would wait for a writer
// and a device may never end.
std::string ReadSource(const char* path, std::string& text) {
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    struct stat st;
    std::string why;
    if (::fstat(fd, &st) != 0) {
        why = std::strerror(errno);
    } else if (S_ISDIR(st.st_mode)) {
        why = "it is a folder";
    } else if (!S_ISREG(st.st_mode)) {
        why = "it is not a regular file";
    } else if (st.st_size > kMaxSourceBytes) {
        why = kTooLarge;
    } else {
        why = ReadUpToLimit(fd, text);
    }
    ::close(fd);
    return why;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: talvessa_mapconv <map.txt> <out.mmp>\n");
        return 1;
    }
    const std::string shownSource = talvessa_data::Escaped(argv[1]);
    std::string text;
    if (const std::string why = ReadSource(argv[1], text); !why.empty()) {
        std::fprintf(stderr, "talvessa_mapconv: cannot read %s: %s\n", shownSource.c_str(), why.c_str());
        return 1;
    }
    std::vector<uint8_t> bytes;
    try {
        bytes = talvessa_data::EncodeMap(talvessa_data::ParseMapText(text));
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "%s: %s\n", shownSource.c_str(), e.what());
        return 1;
    }
    // Complete or nothing: a map of that name stays whole when the new one
    // cannot be written, and a missing folder is not made.
    const fw::TStreamPtr out = fw::WriteFile(argv[2]);
    if (!out) return 1;
    out->WriteBytes(bytes.data(), static_cast<int64_t>(bytes.size()));
    return fw::CloseFile(out) ? 0 : 1;
}
