// Turns a readable map source (see MapText.h) into Talvessa's binary map file.
// usage: talvessa_mapconv <map.txt> <out.mmp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "MapText.h"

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
    const std::filesystem::path outPath(argv[2]);
    if (outPath.has_parent_path()) std::filesystem::create_directories(outPath.parent_path());
    std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
        std::fprintf(stderr, "talvessa_mapconv: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
