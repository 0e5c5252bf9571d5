// Trying a PNG file without decoding it: libpng reads what comes before the
// image data as SDL_image has it read, so that a broken header or palette
// fails here exactly as it fails there; the image data and what follows it
// are only checked whole (every chunk there, each critical one with its
// CRC, up to an IEND), without inflating anything. What only inflating
// shows (compressed data that does not inflate to the picture's rows) is
// found where the picture is decoded.
#include "Internal.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdint>
#include <vector>

namespace {

// As SDL_image reads: a short read is not an error of its own (libpng then
// finds the data wanting).
void readFromRw(png_structp png, png_bytep area, png_size_t size)
{
    SDL_RWread(static_cast<SDL_RWops*>(png_get_io_ptr(png)), area, size, 1);
}

SDL_RWops* inner(SDL_RWops* rw) { return static_cast<SDL_RWops*>(rw->hidden.unknown.data1); }

size_t paddedRead(SDL_RWops* rw, void* out, size_t size, size_t count)
{
    if (size == 0 || count == 0) return 0;
    const size_t wanted = size * count;
    const size_t got = SDL_RWread(inner(rw), out, 1, wanted);
    if (got < wanted) SDL_memset(static_cast<Uint8*>(out) + got, 0, wanted - got);
    return got / size;
}

Sint64 innerSize(SDL_RWops* rw) { return SDL_RWsize(inner(rw)); }
Sint64 innerSeek(SDL_RWops* rw, Sint64 offset, int whence) { return SDL_RWseek(inner(rw), offset, whence); }
size_t noWrite(SDL_RWops*, const void*, size_t, size_t) { return 0; }

int closeBoth(SDL_RWops* rw)
{
    const int result = SDL_RWclose(inner(rw));
    SDL_FreeRW(rw);
    return result;
}

}  // namespace

namespace plat::detail {

SDL_RWops* zeroPaddedReads(SDL_RWops* file)
{
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        SDL_RWclose(file);
        return nullptr;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = file;
    rw->size = innerSize;
    rw->seek = innerSeek;
    rw->read = paddedRead;
    rw->write = noWrite;
    rw->close = closeBoth;
    return rw;
}

namespace {

// Up to the image data, as SDL_image reads it; libpng's errors jump back to
// its start. What must survive the jump lives in the caller's frame.
bool readHeaders(png_structp png, png_infop info, SDL_RWops* rw, png_uint_32& w, png_uint_32& h)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, rw, readFromRw);
    png_read_info(png, info);
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
    // The transformations SDL_image asks for: libpng checks them against
    // the header as it does there.
    png_set_strip_16(png);
    png_set_interlace_handling(png);
    png_set_packing(png);
    if (colour == PNG_COLOR_TYPE_GRAY) png_set_expand(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS) && colour == PNG_COLOR_TYPE_PALETTE) {
        png_bytep alphas = nullptr;
        int count = 0;
        png_color_16p key = nullptr;
        png_get_tRNS(png, info, &alphas, &count, &key);
        // One fully transparent entry among opaque ones is a colour key;
        // anything else gives every pixel an alpha.
        int transparent = -1, i = 0;
        for (; i < count; ++i) {
            if (alphas[i] == 0) {
                if (transparent >= 0) break;
                transparent = i;
            } else if (alphas[i] != 255) {
                break;
            }
        }
        if (i != count) png_set_expand(png);
    }
    if (colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_read_update_info(png, info);
    return true;
}

std::uint32_t bigEndian32(const Uint8* b)
{
    return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
}

bool readExactly(SDL_RWops* rw, Uint8* out, std::size_t count) { return SDL_RWread(rw, out, 1, count) == count; }

// From the first image data chunk, whose header libpng read last, to the
// IEND: every chunk whole, and the CRC of every critical one right. libpng
// itself only warns of a wrong CRC in an ancillary chunk and drops it; a
// file cut anywhere before the end of its IEND is refused, even where the
// decoder, which stops reading at the last row, would not have missed it.
bool chunksWhole(SDL_RWops* rw)
{
    Uint8 head[8];
    if (SDL_RWseek(rw, -8, RW_SEEK_CUR) < 0 || !readExactly(rw, head, 8) || SDL_memcmp(head + 4, "IDAT", 4) != 0)
        return false;
    std::vector<Uint8> block(std::size_t{64} * 1024);
    for (bool first = true;; first = false) {
        if (!first && !readExactly(rw, head, 8)) return false;
        std::uint32_t left = bigEndian32(head);
        if (left > PNG_UINT_31_MAX) return false;
        uLong crc = crc32(0L, head + 4, 4);
        while (left > 0) {
            const std::uint32_t part = std::min<std::uint32_t>(left, static_cast<std::uint32_t>(block.size()));
            if (!readExactly(rw, block.data(), part)) return false;
            crc = crc32(crc, block.data(), part);
            left -= part;
        }
        Uint8 stored[4];
        if (!readExactly(rw, stored, 4)) return false;
        const bool critical = (head[4] & 0x20) == 0;
        if (critical && bigEndian32(stored) != static_cast<std::uint32_t>(crc)) return false;
        if (SDL_memcmp(head + 4, "IEND", 4) == 0) return true;
    }
}

}  // namespace

bool pngDecodes(SDL_RWops* rw, int& width, int& height, std::string& problem)
{
    // libpng's own handlers, as SDL_image has them: its complaints go to the
    // standard error stream.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) {
        problem = "Couldn't allocate memory for PNG file or incompatible PNG dll";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        problem = "Couldn't create image information for PNG file";
        return false;
    }
    png_uint_32 w = 0, h = 0;
    const bool fine = readHeaders(png, info, rw, w, h) && chunksWhole(rw);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!fine) {
        problem = "Error reading the PNG file.";
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace plat::detail
