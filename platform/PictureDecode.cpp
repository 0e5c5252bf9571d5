// Picture files decoded by their formats' own decoders, after their headers
// passed the check (PictureHeader.cpp), on any thread.
#include "Pictures.h"

#include "Headless.h"
#include "Platform.h"

#include <SDL_image.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

namespace plat::detail {

namespace {

// The file at path, of about size bytes, read whole into bytes with one
// read, as a stream over them (bytes must outlive it): the decoders then
// seek and read in memory instead of asking the system for every few
// kilobytes. Null, with SDL's error set as SDL_RWFromFile sets it, when the
// file cannot be opened.
SDL_RWops* readWhole(const std::string& path, std::uint64_t size, std::vector<Uint8>& bytes)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        SDL_SetError("Couldn't open %s", path.c_str());
        return nullptr;
    }
    // One byte more than the check saw, so that a file that grew since is
    // still read to its end (in more reads) and one that did not ends at
    // the first short read.
    bytes.resize(static_cast<std::size_t>(size) + 1);
    std::size_t got = 0;
    for (;;) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
        if (got < bytes.size()) break;
        if (bytes.size() > kMaxDataFileBytes) break;
        bytes.resize(bytes.size() * 2);
    }
    ::close(fd);
    bytes.resize(got);
    // SDL makes no stream over nothing: an empty file is read as a file.
    if (got == 0) return SDL_RWFromFile(path.c_str(), "rb");
    return SDL_RWFromConstMem(bytes.data(), static_cast<int>(got));
}

// The file decoded by its format's own decoder, in the decoder's own pixel
// format; null with the reason. With trial set, a PNG is only read through
// for its size (null then for a success too, the size set).
SDL_Surface* decodeAsStored(const std::string& path, const plat::DataFileCheck& check, std::string& problem, bool trial,
                            int& width, int& height)
{
    if (check.kind != plat::DataFileCheck::FINE) {
        problem = check.problem;
        return nullptr;
    }
    // TGA has no magic number, so it must be named; the others are
    // recognised by their contents.
    const bool tga = namedTga(path);
    std::vector<Uint8> bytes;
    SDL_RWops* rw = readWhole(path, check.size, bytes);
    if (!rw) {
        problem = std::string("it cannot be opened (") + SDL_GetError() + ")";
        return nullptr;
    }
    PictureType type = PictureType::PNG;
    SDL_Surface* decoded = nullptr;
    const bool checked = checkPictureHeader(rw, tga, type, problem);
    if (checked && type == PictureType::PNG && !(rw = zeroPaddedReads(rw))) {
        problem = std::string("it cannot be opened (") + SDL_GetError() + ")";
        return nullptr;
    }
    if (checked) {
        // Each format by its own decoder: nothing else may sniff the file
        // and decode a size the check did not see.
        if (trial && type == PictureType::PNG) {
            std::string why;
            const bool fine = pngDecodes(rw, width, height, why);
            SDL_RWclose(rw);
            if (!fine) problem = "it cannot be decoded (" + why + ")";
            return nullptr;
        }
        switch (type) {
        case PictureType::PNG: decoded = IMG_LoadPNG_RW(rw); break;
        case PictureType::JPEG: decoded = IMG_LoadJPG_RW(rw); break;
        case PictureType::BMP: decoded = IMG_LoadBMP_RW(rw); break;
        case PictureType::TGA: decoded = IMG_LoadTGA_RW(rw); break;
        }
        if (!decoded) problem = std::string("it cannot be decoded (") + IMG_GetError() + ")";
    }
    SDL_RWclose(rw);
    if (!decoded) return nullptr;
    // A decoder that disagrees with the header gives nothing larger.
    if (decoded->w > kMaxPictureSide || decoded->h > kMaxPictureSide) {
        SDL_FreeSurface(decoded);
        problem = "it decodes to more than " + std::to_string(kMaxPictureSide) + " pixels on a side";
        return nullptr;
    }
    return decoded;
}

}  // namespace

bool pictureFileDecodes(const std::string& path, int& width, int& height, std::string& problem)
{
    return pictureFileDecodes(path, plat::checkDataFile(path), width, height, problem);
}

bool pictureFileDecodes(const std::string& path, const DataFileCheck& check, int& width, int& height,
                        std::string& problem)
{
    width = height = 0;
    SDL_Surface* decoded = decodeAsStored(path, check, problem, true, width, height);
    if (!decoded) return problem.empty() && width > 0;
    width = decoded->w;
    height = decoded->h;
    SDL_FreeSurface(decoded);
    return true;
}

namespace {

// Decodes for drawing, by the thread that draws and by the workers ahead of
// it (plat::test::pictureDecodes).
std::atomic<long> g_decodesDrawing{0};
std::atomic<long> g_decodesAhead{0};
thread_local bool t_decodingAhead = false;

}  // namespace

namespace {

// The file decoded and made ARGB8888; null with the reason. opaque: the
// file's own pixels have no alpha at all (true colour without a colour key).
SDL_Surface* decodeToArgb(const std::string& path, std::string& problem, bool& opaque)
{
    ++(t_decodingAhead ? g_decodesAhead : g_decodesDrawing);
    int width = 0, height = 0;
    SDL_Surface* decoded = decodeAsStored(path, plat::checkDataFile(path), problem, false, width, height);
    if (!decoded) return nullptr;
    opaque = decoded->format->Amask == 0 && decoded->format->BytesPerPixel >= 3 && !SDL_HasColorKey(decoded);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(decoded);
    if (!argb) problem = std::string("it cannot be converted (") + SDL_GetError() + ")";
    return argb;
}

}  // namespace

SDL_Surface* decodePictureFile(const std::string& path, std::string& problem)
{
    bool opaque = false;
    return decodeToArgb(path, problem, opaque);
}

DrawPixels decodeForDrawing(const std::string& path, Uint32 plain)
{
    DrawPixels out;
    bool opaque = false;
    out.pixels = decodeToArgb(path, out.problem, opaque);
    if (!out.pixels) return out;
    out.format = out.pixels->format->format;
    out.opaque = opaque || everyPixelOpaque(*out.pixels);
    if (plain != SDL_PIXELFORMAT_RGB888 || !out.opaque || out.pixels->w * out.pixels->h < kPlainArea) return out;
    // In place: an opaque ARGB8888 pixel without its alpha is the RGB888
    // one, as SDL converts it.
    for (int y = 0; y < out.pixels->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out.pixels->pixels) +
                                              static_cast<std::ptrdiff_t>(y) * out.pixels->pitch);
        for (int x = 0; x < out.pixels->w; ++x) row[x] &= 0x00FFFFFFu;
    }
    out.format = plain;
    return out;
}

void countDecodesAsAhead() { t_decodingAhead = true; }

bool everyPixelOpaque(const SDL_Surface& argb)
{
    for (int y = 0; y < argb.h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb.pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * argb.pitch);
        Uint32 all = 0xFF000000u;
        for (int x = 0; x < argb.w; ++x) all &= row[x];
        if ((all & 0xFF000000u) != 0xFF000000u) return false;
    }
    return true;
}

std::vector<SDL_PixelFormat*> holdPixelFormats()
{
    std::vector<SDL_PixelFormat*> held;
    for (Uint32 format :
         {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGBA8888, SDL_PIXELFORMAT_BGRA8888,
          SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_BGR888, SDL_PIXELFORMAT_RGB24, SDL_PIXELFORMAT_BGR24,
          SDL_PIXELFORMAT_RGB565, SDL_PIXELFORMAT_RGB555, SDL_PIXELFORMAT_ARGB1555})
        if (SDL_PixelFormat* one = SDL_AllocFormat(format)) held.push_back(one);
    return held;
}

void releasePixelFormats(std::vector<SDL_PixelFormat*>& held)
{
    for (SDL_PixelFormat* format : held) SDL_FreeFormat(format);
    held.clear();
}

}  // namespace plat::detail

namespace plat::test {

PictureDecodes pictureDecodes() { return {plat::detail::g_decodesDrawing.load(), plat::detail::g_decodesAhead.load()}; }

bool decodePictureToDraw(const std::string& path, int& width, int& height, std::string& problem)
{
    SDL_Surface* pixels = plat::detail::decodePictureFile(path, problem);
    if (!pixels) return false;
    width = pixels->w;
    height = pixels->h;
    SDL_FreeSurface(pixels);
    return true;
}

}  // namespace plat::test
