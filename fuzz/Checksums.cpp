#include <ogg/ogg.h>
#include <zlib.h>

#include <cstring>

#include "Harness.h"

namespace fuzz {

namespace {
uint32_t BigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
}  // namespace

std::vector<uint8_t> WithPngChecksums(const uint8_t* data, size_t size) {
    std::vector<uint8_t> out(data, data + size);
    // Signature, then chunks: length, type, data, CRC of type and data.
    size_t pos = 8;
    while (pos + 12 <= out.size()) {
        const uint32_t length = BigEndian32(&out[pos]);
        if (length > out.size() - pos - 12) break;
        const uint8_t* typeAndData = &out[pos + 4];
        const uint32_t crc = static_cast<uint32_t>(crc32(0, typeAndData, length + 4));
        uint8_t* field = &out[pos + 8 + length];
        for (int i = 0; i < 4; ++i) field[i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
        pos += 12 + length;
    }
    return out;
}

std::vector<uint8_t> WithOggChecksums(const uint8_t* data, size_t size) {
    std::vector<uint8_t> out(data, data + size);
    // Every page that starts with the capture pattern and fits: 27 header
    // bytes, the segment table, then the body its lacing values add up to.
    size_t pos = 0;
    while (pos + 27 <= out.size()) {
        if (std::memcmp(&out[pos], "OggS", 4) != 0) {
            ++pos;
            continue;
        }
        const size_t segments = out[pos + 26];
        const size_t headerLength = 27 + segments;
        if (pos + headerLength > out.size()) break;
        size_t bodyLength = 0;
        for (size_t i = 0; i < segments; ++i) bodyLength += out[pos + 27 + i];
        if (pos + headerLength + bodyLength > out.size()) {
            ++pos;
            continue;
        }
        ogg_page page{&out[pos], static_cast<long>(headerLength), &out[pos + headerLength], static_cast<long>(bodyLength)};
        ogg_page_checksum_set(&page);
        pos += headerLength + bodyLength;
    }
    return out;
}

}  // namespace fuzz
