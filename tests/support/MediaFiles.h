#pragma once
// Small media files written by the tests themselves: pictures (PNG, TGA),
// sounds (WAV, Ogg Vorbis), and frames compared pixel by pixel.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vorl::testkit {

// Pixels 0xAARRGGBB, row by row from the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    Picture() = default;
    Picture(int w, int h, std::uint32_t fill = 0xFF000000u);
    std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    // A picture whose every pixel is colour(x, y).
    static Picture generate(int w, int h, const std::function<std::uint32_t(int, int)>& colour);
};

// 32-bit RGBA PNG (folders are made as needed).
void writePng(const std::string& path, const Picture& picture);
// 32-bit uncompressed TGA, top-left origin.
void writeTga(const std::string& path, const Picture& picture);
// The bytes of that TGA file.
std::string tgaBytes(const Picture& picture);
// Mono 16-bit PCM WAV of a sine tone.
void writeWav(const std::string& path, int milliseconds, int rate = 22050);
// The bytes of that WAV file.
std::string wavBytes(int milliseconds, int rate = 22050);
// Ogg Vorbis of a sine tone (one per channel), encoded with libvorbisenc.
void writeOgg(const std::string& path, int milliseconds, int rate = 22050, int channels = 1);

// Colour helpers.
constexpr std::uint32_t argb(unsigned a, unsigned r, unsigned g, unsigned b)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}
inline int channel(std::uint32_t colour, int shift) { return static_cast<int>((colour >> shift) & 0xFFu); }
// Each of r, g, b within tolerance.
bool nearColour(std::uint32_t actual, std::uint32_t expected, int tolerance);
std::string colourText(std::uint32_t colour);

// Compares the captured frame (plat::test::lastFrame) with expected, pixel by
// pixel, where mask (if given) is true; on a difference beyond tolerance in
// any channel it saves expected and actual as PNG files beside each other in
// the folder named by failureDir and answers a message naming them and the
// first differing pixels. Empty when the frames agree.
std::string compareFrame(const Picture& expected, int tolerance, const std::string& failureDir, const std::string& name,
                         const std::vector<bool>* mask = nullptr);

}  // namespace vorl::testkit
