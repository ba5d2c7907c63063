/*
 * Keeps a table from names to bytes built into the program. EmbeddedFileAdd stores a pointer and
 * length under a name, replacing any earlier entry of that name, and EmbeddedFileData looks one
 * up. RegisterBuiltinFiles must run before the font can be found by its name.
 */
#include "framework/Embedded.h"

#include <map>
#include <utility>

namespace fw_embedded {
extern const unsigned char builtin_font8x16[];
extern const std::size_t builtin_font8x16_size;
}  // namespace fw_embedded

namespace fw {

namespace {
// The bytes are not copied: embedded data lives as long as the program.
std::map<std::string, std::pair<const unsigned char*, std::size_t>>& Registry() {
    static std::map<std::string, std::pair<const unsigned char*, std::size_t>> files;
    return files;
}
}  // namespace

void EmbeddedFileAdd(const std::string& name, const unsigned char* data, std::size_t length) {
    Registry()[name] = {data, length};
}

bool EmbeddedFileData(const std::string& name, const unsigned char*& data, std::size_t& length) {
    const auto& files = Registry();
    const auto it = files.find(name);
    // For an unknown name, data and length keep whatever they held.
    if (it == files.end()) return false;
    data = it->second.first;
    length = it->second.second;
    return true;
}

const unsigned char* BuiltinFont8x16() { return fw_embedded::builtin_font8x16; }

void RegisterBuiltinFiles() {
    EmbeddedFileAdd("gldrawtextfont.bin", fw_embedded::builtin_font8x16, fw_embedded::builtin_font8x16_size);
}

}  // namespace fw
