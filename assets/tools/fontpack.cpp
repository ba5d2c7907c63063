// Packs the readable glyph source of the built-in 8x16 font into its
// 1536-byte layout: 16 rows of 96 bytes; byte j of row i is pixel row i of
// the glyph with code 32+j; the least significant bit is the leftmost pixel.
//
// Source format: for each code 32..127 a line "== <code>" (anything may follow
// on that line), then 16 lines of 8 characters, '#' for a set pixel and '.'
// for a clear one. Blank lines and lines starting with ';' are ignored.
// usage: fontpack <font.txt> <out.bin>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

static int fail(const std::string& msg) {
    std::fprintf(stderr, "fontpack: %s\n", msg.c_str());
    return 1;
}

int main(int argc, char** argv) {
    if (argc != 3) return fail("usage: fontpack <font.txt> <out.bin>");
    std::ifstream in(argv[1]);
    if (!in) return fail(std::string("cannot read ") + argv[1]);
    std::vector<unsigned char> font(16 * 96, 0);
    std::vector<bool> seen(96, false);
    std::string line;
    int code = -1, row = 0, lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        if (line.rfind("==", 0) == 0) {
            if (code >= 0 && row != 16) return fail("glyph " + std::to_string(code) + " has " + std::to_string(row) + " rows");
            code = std::stoi(line.substr(2));
            if (code < 32 || code > 127) return fail("code out of range at line " + std::to_string(lineNo));
            if (seen[code - 32]) return fail("glyph " + std::to_string(code) + " given twice");
            seen[code - 32] = true;
            row = 0;
            continue;
        }
        if (code < 0) return fail("pixels before the first glyph header at line " + std::to_string(lineNo));
        if (row >= 16) return fail("too many rows at line " + std::to_string(lineNo));
        if (line.size() != 8) return fail("row of " + std::to_string(line.size()) + " pixels at line " + std::to_string(lineNo));
        unsigned char bits = 0;
        for (int n = 0; n < 8; ++n) {
            if (line[n] == '#') bits |= static_cast<unsigned char>(1u << n);
            else if (line[n] != '.') return fail("bad pixel at line " + std::to_string(lineNo));
        }
        font[row * 96 + (code - 32)] = bits;
        ++row;
    }
    if (code >= 0 && row != 16) return fail("last glyph is incomplete");
    for (int c = 0; c < 96; ++c)
        if (!seen[c]) return fail("glyph " + std::to_string(c + 32) + " is missing");
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(font.data()), static_cast<std::streamsize>(font.size()));
    return out ? 0 : fail(std::string("cannot write ") + argv[2]);
}
