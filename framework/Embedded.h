// Files carried inside the program, opened as "incbin::" + name.
#pragma once
#include <cstddef>
#include <string>

namespace fw {

void EmbeddedFileAdd(const std::string& name, const unsigned char* data, std::size_t length);
// True and the bytes when a file of exactly that name (case and backslashes
// as written) was added.
bool EmbeddedFileData(const std::string& name, const unsigned char*& data, std::size_t& length);

// The built-in 8x16 font (1536 bytes), also registered as the embedded file
// "gldrawtextfont.bin" by RegisterBuiltinFiles.
const unsigned char* BuiltinFont8x16();
void RegisterBuiltinFiles();

}  // namespace fw
