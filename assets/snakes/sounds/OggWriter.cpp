/*
 * Encodes an interleaved float buffer as Ogg Vorbis in memory, then writes all the bytes to the
 * file at once. It also holds the pitch and loudness helpers that the instruments share. The three
 * header packets are flushed onto their own pages. Audio then goes in chunks, and each chunk is
 * drained through block analysis and bitrate packets into pages until the end-of-stream page
 * appears. All codec state is cleared before the file is opened.
 */
#include "Synth.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace soundgen {

namespace {

constexpr float kQuality = 0.4f;
constexpr int kSerial = 0x534e4b53;  // fixed, so the pages come out the same on every run
constexpr int kChunkFrames = 1024;

void AppendPage(const ogg_page& page, std::vector<unsigned char>& out) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

// Equal temperament with MIDI note 69 at 440 Hz: note 81 gives 880 and note 57 gives 220.
double NoteHz(double midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0); }

void Normalise(Buffer& buffer, float peak) {
    float loudest = 0.0f;
    for (float s : buffer.samples) loudest = std::fmax(loudest, std::fabs(s));
    // An empty or silent buffer is left as it is, which avoids dividing by zero. With loudest 0.5
    // and peak 0.9, every sample is scaled by 1.8.
    if (loudest <= 0.0f) return;
    const float gain = peak / loudest;
    for (float& s : buffer.samples) s *= gain;
}

bool WriteOggVorbis(const Buffer& buffer, const std::string& path) {
    vorbis_info info;
    vorbis_info_init(&info);
    // On refusal only info has been set up, so only info is cleared.
    if (vorbis_encode_init_vbr(&info, buffer.channels, buffer.rate, kQuality) != 0) {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, kSerial);

    std::vector<unsigned char> bytes;
    ogg_page page;
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // The headers get pages of their own, so the audio starts on a fresh page.
    while (ogg_stream_flush(&stream, &page) != 0) AppendPage(page, bytes);

    const int64_t frames = buffer.Frames();
    int64_t done = 0;
    bool endWritten = false;
    bool ended = false;
    while (!ended) {
        // At most 1024 frames per pass: 2500 frames go in as 1024, 1024 and 452. The next pass has
        // count 0 and signals end of stream.
        const int64_t count = std::min<int64_t>(kChunkFrames, frames - done);
        if (count > 0) {
            float** in = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (int64_t i = 0; i < count; ++i)
                for (int c = 0; c < buffer.channels; ++c)
                    in[c][i] = buffer.samples[static_cast<size_t>((done + i) * buffer.channels + c)];
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            done += count;
        } else if (!endWritten) {
            vorbis_analysis_wrote(&dsp, 0);  // end of stream
            endWritten = true;
        } else {
            break;  // everything is out
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    AppendPage(page, bytes);
                    // The page that carries the last packet has its end-of-stream flag set, which
                    // stops the outer loop.
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
    }

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The file is closed even after a short write, and true means that both the write and the
    // close succeeded.
    return std::fclose(file) == 0 && written;
}

}  // namespace soundgen
