// Turns a readable map source (see MapText.h) into Talvessa's binary map file.
// usage: talvessa_mapconv <map.txt> <out.mmp>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "MapText.h"
#include "framework/Stream.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: talvessa_mapconv <map.txt> <out.mmp>\n");
        return 1;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "talvessa_mapconv: cannot read %s\n", argv[1]);
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<uint8_t> bytes;
    try {
        bytes = talvessa_data::EncodeMap(talvessa_data::ParseMapText(text.str()));
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
        return 1;
    }
    // Complete or nothing: a map of that name stays whole when the new one
    // cannot be written, and a missing folder is not made.
    const fw::TStreamPtr out = fw::WriteFile(argv[2]);
    if (!out) return 1;
    out->WriteBytes(bytes.data(), static_cast<int64_t>(bytes.size()));
    return fw::CloseFile(out) ? 0 : 1;
}
