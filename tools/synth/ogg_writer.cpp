// Ogg Vorbis encoding through libvorbisenc.
#include "tools/synth/ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace synth {
namespace {

// Compresses interleaved float samples with libvorbisenc and gathers the resulting Ogg pages in
// memory. encode_vorbis emits the three header packets, then alternates between feeding a block of
// samples and draining the packets that are ready, until a zero-length write ends the input.
// write_vorbis finishes encoding before it opens a file, so a refused format leaves the disk
// untouched. The library states are plain C structs, cleared by hand in the reverse order of their
// setup.
constexpr int kSerial = 0x43525953;
constexpr std::size_t kBlock = 1024;

// The page points into memory owned by the stream, which later stream calls may reuse, so the
// bytes are copied at once.
void append(std::vector<unsigned char>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<unsigned char> encode_vorbis(const Audio& audio, float quality) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, audio.channels, audio.rate, quality) != 0) {
        vorbis_info_clear(&info);
        throw std::runtime_error("the Vorbis encoder refused the format");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "crystal-synth");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, kSerial);

    std::vector<unsigned char> out;
    ogg_packet header, header_comment, header_code;
    vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &header_comment);
    ogg_stream_packetin(&stream, &header_code);
    ogg_page page;
    // Audio starts on a fresh page, as decoders expect.
    while (ogg_stream_flush(&stream, &page) != 0) append(out, page);

    const std::size_t frames = audio.frames();
    const auto channels = static_cast<std::size_t>(audio.channels);
    std::size_t done = 0;
    bool eos = false;
    while (!eos) {
        // Counts frames, not samples: 2500 frames are fed as 1024, 1024, 452 and then 0. Empty
        // audio goes straight to the 0 that ends the stream.
        const std::size_t n = std::min(kBlock, frames - done);
        if (n == 0) {
            // Zero means end of input: the encoder releases what it still holds and marks the last
            // packet.
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (std::size_t k = 0; k < n; ++k) {
                for (std::size_t c = 0; c < channels; ++c) {
                    // The encoder wants one array per channel, so the interleaved samples are
                    // split here.
                    buffer[c][k] = audio.samples[(done + k) * channels + c];
                }
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            done += n;
        }
        // The encoder looks ahead, so one write may yield no block or several.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    append(out, page);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
        if (n == 0) {
            // The final packets are out; make sure the last page is written.
            while (ogg_stream_flush(&stream, &page) != 0) {
                append(out, page);
                if (ogg_page_eos(&page)) eos = true;
            }
            // Ends the loop even if no page carried the end mark.
            eos = true;
        }
    }

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

std::string write_vorbis(const Audio& audio, const std::string& path, float quality) {
    std::vector<unsigned char> bytes;
    try {
        bytes = encode_vorbis(audio, quality);
    } catch (const std::exception& e) {
        return e.what();
    }
    // Write beside the target and rename, so an interrupted build leaves no half file.
    const std::string temp = path + ".part";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return "cannot write " + temp;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing flushes buffered data and can fail by itself. It stands first in the condition so
    // the file is closed even after a short write.
    if (std::fclose(f) != 0 || !ok) {
        std::remove(temp.c_str());
        return "cannot write " + temp;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return "cannot move " + temp + " to " + path;
    }
    return {};
}

}  // namespace synth
