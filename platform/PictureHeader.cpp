// What a picture file claims to be, from its first bytes: its format and its
// size. Every decode is checked here first, so that a file of a few bytes
// claiming gigabytes of pixels is refused before a decoder allocates them.
#include "Pictures.h"

#include <cstdint>
#include <string>

namespace {

std::uint32_t le16(const Uint8* b) { return b[0] | (b[1] << 8); }
std::uint32_t be16(const Uint8* b) { return (b[0] << 8) | b[1]; }
std::uint32_t le32(const Uint8* b) { return le16(b) | (le16(b + 2) << 16); }
std::uint32_t be32(const Uint8* b) { return (be16(b) << 16) | be16(b + 2); }

bool readAt(SDL_RWops* rw, Sint64 at, Uint8* out, std::size_t count)
{
    return SDL_RWseek(rw, at, RW_SEEK_SET) == at && SDL_RWread(rw, out, 1, count) == count;
}

// Width and height from the frame header of a JPEG, found by walking its
// segments; false when the file ends first.
bool jpegSize(SDL_RWops* rw, std::int64_t& width, std::int64_t& height)
{
    Sint64 at = 2;
    Uint8 b[9];
    for (;;) {
        if (!readAt(rw, at, b, 2) || b[0] != 0xFF) return false;
        const Uint8 marker = b[1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // no length
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return false;  // the image data before any frame header
        if (!readAt(rw, at + 2, b, 2)) return false;
        const std::uint32_t length = be16(b);
        if (length < 2) return false;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (!readAt(rw, at + 4, b, 5)) return false;
            height = be16(b + 1);
            width = be16(b + 3);
            return true;
        }
        at += 2 + static_cast<Sint64>(length);
    }
}

}  // namespace

namespace plat::detail {

// The first picture suffix in the name decides, as in the resource walk. TGA
// has no magic number, so it must be named; the others are recognised by
// their contents.
bool namedTga(const std::string& path)
{
    const std::string name = path.substr(path.find_last_of('/') + 1);
    for (const char* suffix : {".jpg", ".tga", ".png", ".bmp"})
        if (name.find(suffix) != std::string::npos) return std::string(suffix) == ".tga";
    return false;
}

bool checkPictureHeader(SDL_RWops* rw, bool tga, PictureType& type, std::string& problem)
{
    Uint8 head[26] = {};
    const Sint64 start = SDL_RWtell(rw);
    const std::size_t got = SDL_RWread(rw, head, 1, sizeof head);
    static const Uint8 kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::int64_t width = -1, height = -1;
    if (got >= 24 && SDL_memcmp(head, kPng, 8) == 0 && SDL_memcmp(head + 12, "IHDR", 4) == 0) {
        type = PictureType::PNG;
        width = be32(head + 16);
        height = be32(head + 20);
    } else if (got >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) {
        type = PictureType::JPEG;
        if (!jpegSize(rw, width, height)) width = height = -1;
    } else if (got >= 26 && head[0] == 'B' && head[1] == 'M') {
        type = PictureType::BMP;
        if (le32(head + 14) == 12) {  // the old OS/2 header: 16-bit sides
            width = le16(head + 18);
            height = le16(head + 20);
        } else {
            // Signed; a negative height is a picture stored top row first.
            width = static_cast<std::int32_t>(le32(head + 18));
            height = static_cast<std::int32_t>(le32(head + 22));
            if (height < 0) height = -height;
        }
    } else if (tga) {
        type = PictureType::TGA;
        if (got >= 18) {
            width = le16(head + 12);
            height = le16(head + 14);
        }
    } else {
        problem = "it is not a PNG, JPEG or BMP picture";
        return false;
    }
    SDL_RWseek(rw, start, RW_SEEK_SET);
    if (width < 0 || height < 0) {
        problem = "its header is cut short";
        return false;
    }
    if (width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide) {
        problem = "its header gives " + std::to_string(width) + " x " + std::to_string(height) +
                  " pixels, and a picture must have 1 to " + std::to_string(kMaxPictureSide) + " on each side";
        return false;
    }
    return true;
}

}  // namespace plat::detail
