/*
 * Makes test media in memory (PNG, TGA, WAV and Ogg Vorbis) and compares the last captured frame
 * with an expected picture. A Picture holds its pixels row by row from the top as 0xAARRGGBB, and
 * each writer puts the bytes into its format's order. The byte helpers at the top serve those
 * writers: big-endian for PNG, little-endian for TGA and WAV. compareFrame returns an empty string
 * on a match; otherwise it returns a report and saves both pictures through the same PNG road.
 */
#include "support/MediaFiles.h"

#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Headless.h"
#include "tools/sound/OggWriter.h"

namespace vorl::testkit {

namespace fs = std::filesystem;

namespace {

// Creates the missing folders first, as an ofstream does not. Binary mode keeps bytes of value 10
// from being turned into line ends on Windows.
std::ofstream openOut(const std::string& path)
{
    fs::create_directories(fs::path(path).parent_path());
    return std::ofstream(path, std::ios::binary);
}

// PNG stores its numbers with the highest byte first: 64 goes out as 00 00 00 40.
void put32be(std::string& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// Lowest byte first, and bits above the given byte count are dropped: 44100 (0xAC44) in 2 bytes
// goes out as 44 AC.
void putLe(std::ostream& out, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The length counts the data alone, while the checksum covers type and data but not the length.
// The type must have four characters.
void pngChunk(std::string& out, const char* type, const std::string& data)
{
    put32be(out, static_cast<std::uint32_t>(data.size()));
    std::string body(type, 4);
    body += data;
    out += body;
    put32be(out, static_cast<std::uint32_t>(
                     crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

}  // namespace

// The sizes are widened before the multiplication, so the product is not formed in int.
Picture::Picture(int w, int h, std::uint32_t fill)
    : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill)
{
}

Picture Picture::generate(int w, int h, const std::function<std::uint32_t(int, int)>& colour)
{
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.at(x, y) = colour(x, y);
    return p;
}

void writePng(const std::string& path, const Picture& picture)
{
    // Each row takes one filter byte and then four bytes a pixel, R, G, B, A: a 2 x 2 picture
    // gives 18 bytes.
    std::string raw;
    for (int y = 0; y < picture.height; ++y) {
        raw.push_back('\0');  // no filter
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t c = picture.at(x, y);
            raw.push_back(static_cast<char>((c >> 16) & 0xFF));
            raw.push_back(static_cast<char>((c >> 8) & 0xFF));
            raw.push_back(static_cast<char>(c & 0xFF));
            raw.push_back(static_cast<char>((c >> 24) & 0xFF));
        }
    }
    // compressBound gives the largest size the result can have; compress then sets packedSize to
    // the real one, and the resize below cuts off the unused tail.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
             static_cast<uLong>(raw.size()));
    packed.resize(packedSize);

    std::string header;
    put32be(header, static_cast<std::uint32_t>(picture.width));
    put32be(header, static_cast<std::uint32_t>(picture.height));
    // The explicit length is needed because the text holds zero bytes; without it the string would
    // end after the first two.
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace

    std::string out("\x89PNG\r\n\x1a\n", 8);
    pngChunk(out, "IHDR", header);
    pngChunk(out, "IDAT", packed);
    pngChunk(out, "IEND", std::string());
    openOut(path) << out;
}

std::string tgaBytes(const Picture& picture)
{
    // Type 2 is uncompressed true colour. Width and height are split into two bytes, low one
    // first: 300 becomes 2C 01. The last byte, 0x28, declares 8 alpha bits and a top-left origin,
    // so the rows can be written in the Picture's own order.
    const unsigned char header[18] = {0,
                                      0,
                                      2,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      static_cast<unsigned char>(picture.width & 0xFF),
                                      static_cast<unsigned char>(picture.width >> 8),
                                      static_cast<unsigned char>(picture.height & 0xFF),
                                      static_cast<unsigned char>(picture.height >> 8),
                                      32,
                                      0x28};
    std::ostringstream out;
    out.write(reinterpret_cast<const char*>(header), sizeof(header));
    for (std::uint32_t c : picture.pixels) putLe(out, c, 4);  // B, G, R, A
    return out.str();
}

void writeTga(const std::string& path, const Picture& picture) { openOut(path) << tgaBytes(picture); }

std::string wavBytes(int milliseconds, int rate)
{
    // The product is formed in long long so that long tones do not overflow, and a part sample is
    // cut off: 100 ms at 22050 gives 2205 samples.
    const std::uint32_t samples = static_cast<std::uint32_t>(static_cast<long long>(rate) * milliseconds / 1000);
    std::ostringstream out;
    out << "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 2205 samples make 4410 data bytes, so 4446
    // here and 4454 for the whole text.
    putLe(out, 36 + samples * 2, 4);
    out << "WAVEfmt ";
    putLe(out, 16, 4);
    putLe(out, 1, 2);  // PCM
    putLe(out, 1, 2);  // mono
    putLe(out, static_cast<std::uint32_t>(rate), 4);
    // Bytes a second, then bytes a sample frame, then bits a sample; all three follow from 16-bit
    // mono and must change together.
    putLe(out, static_cast<std::uint32_t>(rate) * 2, 4);
    putLe(out, 2, 2);
    putLe(out, 16, 2);
    out << "data";
    putLe(out, samples * 2, 4);
    for (std::uint32_t i = 0; i < samples; ++i) {
        // A 440 Hz sine with a peak of 8000, well inside the 16-bit range.
        const double v = std::sin(2.0 * M_PI * 440.0 * i / rate) * 8000.0;
        // The step through int16_t keeps the sign in two's complement: -1 is written as FF FF.
        putLe(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(v)) & 0xFFFF, 2);
    }
    return out.str();
}

void writeWav(const std::string& path, int milliseconds, int rate) { openOut(path) << wavBytes(milliseconds, rate); }

void writeOgg(const std::string& path, int milliseconds, int rate, int channels)
{
    fs::create_directories(fs::path(path).parent_path());
    const long total = static_cast<long>(static_cast<long long>(rate) * milliseconds / 1000);
    // The channels are interleaved: with two of them, sample 3 of the second channel lies at index
    // 3 * 2 + 1 = 7.
    std::vector<float> tone(static_cast<std::size_t>(total) * static_cast<std::size_t>(channels));
    // Each channel a fifth above the one before, so that they differ.
    for (long i = 0; i < total; ++i)
        for (int c = 0; c < channels; ++c)
            tone[static_cast<std::size_t>(i) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
                static_cast<float>(0.25 * std::sin(2.0 * M_PI * 440.0 * std::pow(1.5, c) * i / rate));
    synth::writeOggVorbis(path, tone, channels, rate, 0.1f);
}

// Each channel is judged alone, the limit itself still passes, and alpha is ignored: with
// tolerance 2, 0x102030 matches 0x122030 but not 0x132030.
bool nearColour(std::uint32_t actual, std::uint32_t expected, int tolerance)
{
    for (int shift : {16, 8, 0}) {
        if (std::abs(channel(actual, shift) - channel(expected, shift)) > tolerance) return false;
    }
    return true;
}

std::string colourText(std::uint32_t colour)
{
    // Alpha is masked off, so the text is "#" and six digits, which fits with its end mark.
    char text[16];
    std::snprintf(text, sizeof(text), "#%06X", colour & 0xFFFFFFu);
    return text;
}

// A mask needs one entry for each pixel, row by row; pixels whose entry is false are skipped.
// Without a mask the whole frame is compared.
std::string compareFrame(const Picture& expected, int tolerance, const std::string& failureDir, const std::string& name,
                         const std::vector<bool>* mask)
{
    const std::vector<std::uint32_t>& actual = plat::test::lastFrame();
    // The width is checked besides the pixel count, since 300 x 800 and 800 x 300 have equally
    // many pixels.
    if (static_cast<int>(actual.size()) != expected.width * expected.height ||
        plat::test::frameWidth() != expected.width)
        return "no captured frame of " + std::to_string(expected.width) + " x " + std::to_string(expected.height);
    std::ostringstream report;
    int differing = 0;
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * expected.width + x;
            if (mask != nullptr && !(*mask)[i]) continue;
            if (nearColour(actual[i], expected.pixels[i], tolerance)) continue;
            // Every differing pixel is counted, but only the first five are spelled out, which
            // keeps the message short.
            if (++differing <= 5)
                report << " (" << x << ", " << y << ") is " << colourText(actual[i]) << " not "
                       << colourText(expected.pixels[i]) << ";";
        }
    }
    if (differing == 0) return std::string();
    fs::create_directories(failureDir);
    const std::string expectedFile = failureDir + "/" + name + ".expected.png";
    const std::string actualFile = failureDir + "/" + name + ".actual.png";
    // The comparison ignores alpha, so an expected picture may have none set; the saved copy is
    // made opaque to be visible in a viewer.
    Picture opaque = expected;
    for (std::uint32_t& c : opaque.pixels) c |= 0xFF000000u;
    writePng(expectedFile, opaque);
    plat::test::saveFramePng(actualFile);
    return std::to_string(differing) + " pixels differ beyond " + std::to_string(tolerance) + ":" + report.str() +
           " saved " + expectedFile + " and " + actualFile;
}

}  // namespace vorl::testkit
