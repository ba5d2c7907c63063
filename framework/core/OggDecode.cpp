#include "framework/SoundData.h"
#include "framework/Stream.h"

#include <cstdio>
#include <cstring>
#include <new>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace fw {

namespace {

// vorbisfile reads through these callbacks straight from the bytes in memory.
struct MemorySource {
    const unsigned char* data;
    std::size_t size;
    std::size_t pos;
};

size_t MemRead(void* ptr, size_t size, size_t nmemb, void* source) {
    auto* src = static_cast<MemorySource*>(source);
    if (size == 0 || nmemb == 0) return 0;
    std::size_t items = (src->size - src->pos) / size;
    if (items > nmemb) items = nmemb;
    std::memcpy(ptr, src->data + src->pos, items * size);
    src->pos += items * size;
    return items;
}

int MemSeek(void* source, ogg_int64_t offset, int whence) {
    auto* src = static_cast<MemorySource*>(source);
    ogg_int64_t base;
    switch (whence) {
        case SEEK_SET: base = 0; break;
        case SEEK_CUR: base = static_cast<ogg_int64_t>(src->pos); break;
        case SEEK_END: base = static_cast<ogg_int64_t>(src->size); break;
        default: return -1;
    }
    ogg_int64_t target = base + offset;
    if (target < 0 || target > static_cast<ogg_int64_t>(src->size)) return -1;
    src->pos = static_cast<std::size_t>(target);
    return 0;
}

long MemTell(void* source) { return static_cast<long>(static_cast<MemorySource*>(source)->pos); }

// Releases the decoder on every way out of DecodeOggVorbis once it is open
// (a failed open releases what it took itself).
struct OpenVorbisFile {
    OggVorbis_File vf;
    bool open = false;
    ~OpenVorbisFile() {
        if (open) ov_clear(&vf);
    }
};

// Appends decoded frames until the end, damage past which nothing can be
// read, or a change of format.
void DecodeFrames(OggVorbis_File& vf, TSoundData& sound, std::size_t compressedSize) {
    // Room for the length the stream claims, but never more than Vorbis
    // plausibly gives for these bytes: the claim in the last page may be
    // anything. Beyond it the buffer grows by what was decoded.
    const ogg_int64_t claimed = ov_pcm_total(&vf, -1);
    if (claimed > 0) {
        const std::size_t bound = compressedSize * 16;
        const auto wanted = static_cast<unsigned long long>(claimed) * static_cast<unsigned>(sound.channels);
        sound.samples.reserve(wanted < bound ? static_cast<std::size_t>(wanted) : bound);
    }
    for (;;) {
        float** pcm = nullptr;
        int link = 0;
        long frames = ov_read_float(&vf, &pcm, 4096, &link);
        if (frames == OV_HOLE) continue;  // a gap in the data; decoding goes on after it
        // The end, or damage past which nothing can be read: keep what came so far.
        if (frames <= 0) return;
        // A chained stream may switch format; a sound keeps one, so it ends there.
        const vorbis_info* linkInfo = ov_info(&vf, link);
        if (linkInfo == nullptr || linkInfo->channels != sound.channels || linkInfo->rate != sound.rate) return;
        const std::size_t at = sound.samples.size();
        sound.samples.resize(at + static_cast<std::size_t>(frames) * sound.channels);
        float* out = sound.samples.data() + at;
        for (long i = 0; i < frames; ++i)
            for (int c = 0; c < sound.channels; ++c) *out++ = pcm[c][i];
    }
}

}  // namespace

TSoundDataPtr DecodeOggVorbis(const unsigned char* data, std::size_t size) {
    if (data == nullptr || size == 0) return nullptr;
    MemorySource src{data, size, 0};
    ov_callbacks callbacks{MemRead, MemSeek, nullptr, MemTell};
    OpenVorbisFile file;
    if (ov_open_callbacks(&src, &file.vf, nullptr, 0, callbacks) != 0) return nullptr;
    file.open = true;

    const vorbis_info* info = ov_info(&file.vf, -1);
    if (info == nullptr || (info->channels != 1 && info->channels != 2) || info->rate <= 0) return nullptr;
    auto sound = std::make_shared<TSoundData>();
    sound->channels = info->channels;
    sound->rate = static_cast<int>(info->rate);
    try {
        DecodeFrames(file.vf, *sound, size);
    } catch (const std::bad_alloc&) {
        // More than memory holds: the part decoded so far, as for damage.
    }
    if (sound->samples.empty()) return nullptr;
    return sound;
}

TSoundDataPtr LoadSoundData(const std::string& url) {
    std::vector<unsigned char> bytes;
    if (!LoadBytes(url, bytes)) return nullptr;
    return DecodeOggVorbis(bytes.data(), bytes.size());
}

}  // namespace fw
