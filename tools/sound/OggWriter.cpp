/*
 * Feeds PCM through libvorbisenc in small blocks and writes the resulting Ogg pages to disk as
 * they fill. Data moves from analysis buffer to block, then packet, stream and page, and each
 * stage is drained before the next samples go in. The three header packets must precede the audio,
 * and a zero-length write marks its end. A failure at any stage surfaces as an exception, after
 * the codec state has been released.
 */
#include "OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace synth {

namespace {

constexpr int kSerial = 0x57647261;  // every stream of the game uses the same one
constexpr long kBlock = 1024;        // frames handed to the encoder at a time

struct FileCloser {
    void operator()(std::FILE* f) const
    {
        if (f) std::fclose(f);
    }
};

void writePage(std::FILE* out, const ogg_page& page, const std::string& path)
{
    if (std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), out) !=
            static_cast<size_t>(page.header_len) ||
        std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), out) != static_cast<size_t>(page.body_len))
        throw std::runtime_error("cannot write " + path);
}

}  // namespace

void writeOggVorbis(const std::string& path, const std::vector<float>& interleaved, int channels, int rate,
                    float quality)
{
    std::unique_ptr<std::FILE, FileCloser> out(std::fopen(path.c_str(), "wb"));
    if (!out) throw std::runtime_error("cannot write " + path);

    vorbis_info info;
    vorbis_info_init(&info);
    // Only the info struct exists at this point, so it is cleared by hand; later failures go
    // through cleanUp.
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
        vorbis_info_clear(&info);
        throw std::runtime_error("the encoder refused the settings for " + path);
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, kSerial);

    // Releases in the reverse order of initialisation, because the block refers to the DSP state
    // and that to the info. Both the normal and the exception path call it exactly once.
    auto cleanUp = [&] {
        ogg_stream_clear(&stream);
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    };

    try {
        ogg_packet header, headerComment, headerCode;
        vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
        ogg_stream_packetin(&stream, &header);
        ogg_stream_packetin(&stream, &headerComment);
        ogg_stream_packetin(&stream, &headerCode);
        // Flushing forces the headers out even though they do not fill a page, so audio begins on
        // a fresh page as Vorbis in Ogg requires.
        ogg_page page;
        while (ogg_stream_flush(&stream, &page) != 0) writePage(out.get(), page, path);

        const long frames = static_cast<long>(interleaved.size()) / channels;
        long done = 0;
        bool finished = false;
        while (!finished) {
            // With 2500 frames the passes take 1024, 1024, 452 and then 0; that last pass signals
            // the end. Empty input goes straight to it.
            long count = std::min(kBlock, frames - done);
            if (count > 0) {
                float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
                for (long i = 0; i < count; ++i)
                    for (int c = 0; c < channels; ++c)
                        buffer[c][i] = interleaved[static_cast<size_t>((done + i) * channels + c)];
                vorbis_analysis_wrote(&dsp, static_cast<int>(count));
                done += count;
            } else {
                vorbis_analysis_wrote(&dsp, 0);  // end of stream
            }
            // One write may complete no block or several, so this loop runs until the encoder
            // wants more input.
            while (vorbis_analysis_blockout(&dsp, &block) == 1) {
                vorbis_analysis(&block, nullptr);
                vorbis_bitrate_addblock(&block);
                ogg_packet packet;
                while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                    ogg_stream_packetin(&stream, &packet);
                    while (ogg_stream_pageout(&stream, &page) != 0) {
                        writePage(out.get(), page, path);
                        if (ogg_page_eos(&page)) finished = true;
                    }
                }
            }
            if (count <= 0 && !finished) {
                // every packet is out; flush what is left of the last page
                while (ogg_stream_flush(&stream, &page) != 0) writePage(out.get(), page, path);
                finished = true;
            }
        }
    } catch (...) {
        cleanUp();
        throw;
    }
    cleanUp();
    // FileCloser discards the result of fclose, so buffered data that cannot be written has to be
    // detected here.
    if (std::fflush(out.get()) != 0) throw std::runtime_error("cannot write " + path);
}

}  // namespace synth
