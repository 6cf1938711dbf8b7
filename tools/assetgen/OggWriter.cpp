/*
 * Encodes mono samples into a complete Ogg Vorbis stream built up in a string. Samples pass in
 * chunks to the Vorbis encoder, its packets go into an Ogg stream, and finished pages are appended
 * to the result. The order is fixed: three header packets, audio, an end mark, a last flush, then
 * clean-up.
 */
#include "tools/assetgen/OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstring>

namespace assetgen {

namespace {
// The page only points into the stream's own buffers, which later calls reuse, so both pieces are
// copied out at once.
void appendPage(std::string& out, const ogg_page& og) {
    out.append(reinterpret_cast<const char*>(og.header), size_t(og.header_len));
    out.append(reinterpret_cast<const char*>(og.body), size_t(og.body_len));
}
} // namespace

std::string OggWriter::encode(const std::vector<float>& samples, int rate, float quality, int serial) {
    std::string out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    // A rate or quality the encoder refuses gives an empty string; only vi exists yet, so only vi
    // is cleared.
    if (vorbis_encode_init_vbr(&vi, 1, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page og;
    // Flushing forces the headers out even on a part-filled page, so audio begins on a fresh page
    // as Vorbis requires.
    while (ogg_stream_flush(&os, &og) != 0)
        appendPage(out, og);

    auto drain = [&] {
        ogg_packet op;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og) != 0)
                    appendPage(out, og);
            }
        }
    };
    const size_t chunk = 4096;
    for (size_t pos = 0; pos < samples.size(); pos += chunk) {
        size_t n = std::min(chunk, samples.size() - pos);
        float** buf = vorbis_analysis_buffer(&vd, int(n));
        std::memcpy(buf[0], samples.data() + pos, n * sizeof(float));
        vorbis_analysis_wrote(&vd, int(n));
        drain();
    }
    // Zero samples mark the end, which lets the encoder release what it still holds back.
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &og) != 0)
        appendPage(out, og);

    // vb and vd refer to vi, so vi is cleared last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

} // namespace assetgen
