// Turns a readable map source (see MapText.h) into Talvessa's binary map file.
// usage: talvessa_mapconv <map.txt> <out.mmp>
// The source must be a regular file of at most 4 MiB; anything else is
// refused with one line naming it and why, and nothing is written; so is an
// output that is the source itself (by another name, a link or a hard link).
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "MapText.h"
#include "framework/Stream.h"
#include "framework/Text.h"

namespace {

// Far more than any map needs (1000 rows of 1000 cells are about 1 MB).
constexpr int64_t kMaxSourceBytes = 4 << 20;

// Reads the map source whole. Returns why it cannot be, or "". Only a regular
// file is read (fw::ReadFile opens nothing else, so a named pipe or a device
// never keeps it waiting or reading), and no larger than the limit.
std::string ReadSource(const char* path, std::string& text) {
    if (fw::FileType(path) == fw::FILETYPE_DIR) return "it is a folder";
    std::vector<unsigned char> bytes;
    if (!fw::LoadBytes(path, bytes, kMaxSourceBytes)) {
        const int error = errno;
        if (!error && fw::FileType(path) != fw::FILETYPE_FILE) return "it is not a regular file";
        return fw::LoadBytesFailure(error, kMaxSourceBytes);
    }
    text.assign(bytes.begin(), bytes.end());
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: talvessa_mapconv <map.txt> <out.mmp>\n");
        return 1;
    }
    const std::string shownSource = fw::EscapeUnprintable(argv[1], true);
    std::string text;
    if (const std::string why = ReadSource(argv[1], text); !why.empty()) {
        std::fprintf(stderr, "talvessa_mapconv: cannot read %s: %s\n", shownSource.c_str(), why.c_str());
        return 1;
    }
    // Writing the map over its own source would lose the source: compared
    // with the file the save would really write, however the output is
    // spelled. A name the save refuses is left for it to say why.
    struct stat source, output;
    std::string target, refusal;
    if (fw::SaveTarget(argv[2], target, refusal) && ::stat(argv[1], &source) == 0 &&
        ::stat(target.c_str(), &output) == 0 && source.st_dev == output.st_dev && source.st_ino == output.st_ino) {
        std::fprintf(stderr, "talvessa_mapconv: cannot write %s: it is the map source itself\n",
                     fw::EscapeUnprintable(argv[2], true).c_str());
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
