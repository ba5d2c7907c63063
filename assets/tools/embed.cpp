// Turns any file into a C++ source holding its bytes, so that programs can
// carry their data inside the executable.
// usage: embed <input file> <symbol> <output.cpp>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: embed <input> <symbol> <output.cpp>\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "embed: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::FILE* out = std::fopen(argv[3], "wb");
    if (!out) {
        std::fprintf(stderr, "embed: cannot write %s\n", argv[3]);
        return 1;
    }
    std::fprintf(out, "// Generated from %s. Do not edit.\n#include <cstddef>\n", argv[1]);
    std::fprintf(out, "namespace fw_embedded {\nextern const unsigned char %s[];\nextern const std::size_t %s_size;\n", argv[2], argv[2]);
    std::fprintf(out, "const unsigned char %s[] = {", argv[2]);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        std::fprintf(out, "%s%u,", (i % 24 == 0) ? "\n" : "", bytes[i]);
    if (bytes.empty()) std::fprintf(out, "0");
    std::fprintf(out, "\n};\nconst std::size_t %s_size = %zu;\n}\n", argv[2], bytes.size());
    return std::fclose(out) == 0 ? 0 : 1;
}
