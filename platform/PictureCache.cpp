// The picture cache: one source for every picture file, however many
// KGraphic load it, known by the file's identity (device, inode, size and
// modification time, so a file changed since is a new picture), and the
// textures a source gets at its first draw.
#include "Pictures.h"

#include "Headless.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Every picture source alive, so that their textures can be destroyed before
// the renderer that made them. Never destroyed: pictures may outlive main.
std::vector<plat::PictureSource*>& sources()
{
    static std::vector<plat::PictureSource*>& all = *new std::vector<plat::PictureSource*>;
    return all;
}

bool g_smooth = true;

SDL_ScaleMode scaleMode() { return g_smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest; }

// An opaque picture copied as it is (no blend, undimmed, unscaled, unturned,
// unflipped) onto the window surface is a copy of its pixels, which SDL
// makes converting each to the surface's format. A large opaque picture
// keeps its pixels in that format instead, and the copy is a plain one; for
// its other draws its pixels with alpha are made again from those (its
// alpha is 255 throughout). A test turns it off to compare.
bool g_plainTextures = true;

// The picture's pixels (which hold the format held) in the plain format,
// converted straight into the texture, or copied when they hold it already.
SDL_Texture* makePlain(SDL_Renderer* r, const SDL_Surface& pixels, Uint32 held, Uint32 format)
{
    SDL_Texture* t = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STREAMING, pixels.w, pixels.h);
    if (!t) return nullptr;
    void* out = nullptr;
    int pitch = 0;
    bool made = SDL_LockTexture(t, nullptr, &out, &pitch) == 0;
    if (made) {
        made = SDL_ConvertPixels(pixels.w, pixels.h, held, pixels.pixels, pixels.pitch, format, out, pitch) == 0;
        SDL_UnlockTexture(t);
    }
    if (!made) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    return t;
}

// Pixels in the plain format (its colours in the low 24 bits) as ARGB8888,
// with alpha 255; null when they cannot be made.
SDL_Surface* withAlpha(const void* plain, int pitch, int w, int h)
{
    SDL_Surface* argb = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!argb) return nullptr;
    for (int y = 0; y < h; ++y) {
        const std::ptrdiff_t line = y;
        const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(plain) + line * pitch);
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(argb->pixels) + line * argb->pitch);
        for (int x = 0; x < w; ++x) to[x] = from[x] | 0xFF000000u;
    }
    return argb;
}

// The file's pixels for its first draw: those decoded ahead while its file
// is the one loaded (else the file changed since: it is decoded again, as a
// first draw always decodes what the file is then), or decoded now.
plat::detail::DrawPixels pixelsToDraw(plat::PictureSource& s, Uint32 plain)
{
    if (s.job) {
        plat::detail::DrawPixels ahead = plat::detail::takeDecoding(s);
        plat::FileIdentity now;
        if (plat::detail::identify(s.path, now) && now == s.identity) return ahead;
        if (ahead.pixels) SDL_FreeSurface(ahead.pixels);
    }
    return plat::detail::decodeForDrawing(s.path, plain);
}

}  // namespace

namespace plat::detail {

const std::vector<plat::PictureSource*>& allSources() { return sources(); }

bool identify(const std::string& path, plat::FileIdentity& id)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return false;
    id = identityOf(path, st);
    return true;
}

plat::FileIdentity identityOf(const std::string& path, const struct stat& st)
{
    plat::FileIdentity id;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.size = st.st_size;
    id.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    id.tga = namedTga(path);
    return id;
}

plat::PictureSource* sourceOf(const plat::FileIdentity& id)
{
    for (plat::PictureSource* s : sources())
        if (!s->path.empty() && s->identity == id) return s;
    return nullptr;
}

plat::PictureSource* adopt(plat::PictureImpl& p, plat::PictureSource* s)
{
    ++s->users;
    p.source = s;
    return s;
}

// A picture of a file known by path (pixels null: decoded when drawn), or of
// the pixels given.
plat::PictureSource* newSource(plat::PictureImpl& p, std::string path, SDL_Surface* pixels, int width, int height)
{
    static std::uint64_t serials = 0;
    auto* s = new plat::PictureSource;
    s->serial = ++serials;
    s->path = std::move(path);
    s->pixels = pixels;
    s->width = static_cast<float>(pixels ? pixels->w : width);
    s->height = static_cast<float>(pixels ? pixels->h : height);
    sources().push_back(s);
    return adopt(p, s);
}

void deleteSource(plat::PictureSource* s)
{
    if (s->texture) SDL_DestroyTexture(s->texture);
    if (s->plain) SDL_DestroyTexture(s->plain);
    if (s->pixels) SDL_FreeSurface(s->pixels);
    plat::detail::dropTurned(*s);
    if (s->turnable) SDL_FreeSurface(s->turnable);
    plat::detail::dropDecoding(*s);
    std::vector<plat::PictureSource*>& all = sources();
    all.erase(std::find(all.begin(), all.end(), s));
    delete s;
}

Uint32 plainFormat(SDL_Renderer* r)
{
    SDL_RendererInfo info;
    if (!g_plainTextures || SDL_GetRenderTarget(r) != nullptr || SDL_GetRendererInfo(r, &info) != 0 ||
        !(info.flags & SDL_RENDERER_SOFTWARE))
        return 0;
    SDL_Window* window = plat::detail::window();
    const SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    return surface && surface->format->format == SDL_PIXELFORMAT_RGB888 ? SDL_PIXELFORMAT_RGB888 : 0;
}

SDL_Texture* alphaTexture(SDL_Renderer* r, plat::PictureSource& s)
{
    if (s.texture || !s.plain) return s.texture;
    int w = 0, h = 0, pitch = 0;
    void* pixels = nullptr;
    SDL_QueryTexture(s.plain, nullptr, nullptr, &w, &h);
    if (SDL_LockTexture(s.plain, nullptr, &pixels, &pitch) != 0) return nullptr;
    SDL_Surface* argb = withAlpha(pixels, pitch, w, h);
    SDL_UnlockTexture(s.plain);
    if (!argb) return nullptr;
    s.texture = SDL_CreateTextureFromSurface(r, argb);
    if (s.texture) SDL_SetTextureScaleMode(s.texture, scaleMode());
    SDL_FreeSurface(argb);
    noteKeptPixels();
    return s.texture;
}

bool hasTexture(plat::PictureSource& s)
{
    if (s.texture || s.plain) return true;
    SDL_Renderer* r = plat::detail::renderer();
    if (!r) return false;
    const bool file = !s.path.empty();
    const Uint32 plain = file ? plainFormat(r) : 0;
    Uint32 held = SDL_PIXELFORMAT_ARGB8888;
    if (!s.pixels && file && !s.lost) {
        DrawPixels decoded = pixelsToDraw(s, plain);
        std::string problem = std::move(decoded.problem);
        s.pixels = decoded.pixels;
        held = decoded.format;
        s.opaque = decoded.opaque;
        if (s.pixels && (s.pixels->w != static_cast<int>(s.width) || s.pixels->h != static_cast<int>(s.height))) {
            problem = "it is now " + std::to_string(s.pixels->w) + " x " + std::to_string(s.pixels->h) +
                      " pixels, not " + std::to_string(static_cast<int>(s.width)) + " x " +
                      std::to_string(static_cast<int>(s.height));
            SDL_FreeSurface(s.pixels);
            s.pixels = nullptr;
        }
        if (!s.pixels) {
            s.lost = true;
            std::fprintf(stderr, "Picture %s could not be decoded again (%s); it is not drawn.\n", s.path.c_str(),
                         problem.c_str());
        }
    } else if (s.pixels && !file) {
        s.opaque = everyPixelOpaque(*s.pixels);
    }
    if (!s.pixels) return false;
    const Uint32 wanted = s.opaque && file && s.width * s.height >= static_cast<float>(kPlainArea) ? plain : 0;
    if (wanted) s.plain = makePlain(r, *s.pixels, held, wanted);
    if (!s.plain) {
        // Pixels decoded without alpha for a renderer that no longer takes
        // them so are given it back.
        SDL_Surface* argb = held != SDL_PIXELFORMAT_ARGB8888
                                ? withAlpha(s.pixels->pixels, s.pixels->pitch, s.pixels->w, s.pixels->h)
                                : s.pixels;
        s.texture = argb ? SDL_CreateTextureFromSurface(r, argb) : nullptr;
        if (argb && argb != s.pixels) SDL_FreeSurface(argb);
        if (!s.texture) return false;
        SDL_SetTextureScaleMode(s.texture, scaleMode());
    }
    if (file) {
        SDL_FreeSurface(s.pixels);
        s.pixels = nullptr;
    }
    noteKeptPixels();
    return true;
}

SDL_Texture* textureOf(plat::PictureSource& s)
{
    return plat::detail::hasTexture(s) ? plat::detail::alphaTexture(plat::detail::renderer(), s) : nullptr;
}

void setSmoothTextures(bool smooth)
{
    if (smooth != g_smooth) plat::detail::forgetShownFrame();
    g_smooth = smooth;
    for (plat::PictureSource* s : sources())
        if (s->texture) SDL_SetTextureScaleMode(s->texture, scaleMode());
}

void destroyAllTextures()
{
    flushDraws();
    for (plat::PictureSource* s : sources()) {
        if (s->texture) SDL_DestroyTexture(s->texture);
        if (s->plain) SDL_DestroyTexture(s->plain);
        s->texture = nullptr;
        s->plain = nullptr;
        s->lost = false;
        dropTurned(*s);
    }
}

std::size_t textureBytesOf(const plat::PictureSource& s)
{
    std::size_t bytes = 0;
    for (SDL_Texture* t : {s.texture, s.plain, s.turned}) {
        Uint32 format = 0;
        int w = 0;
        int h = 0;
        if (t && SDL_QueryTexture(t, &format, nullptr, &w, &h) == 0)
            bytes += static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * SDL_BYTESPERPIXEL(format);
    }
    if (s.turnable) bytes += static_cast<std::size_t>(s.turnable->pitch) * static_cast<std::size_t>(s.turnable->h);
    return bytes;
}

void dropPixels(plat::PictureSource& s)
{
    if (s.path.empty()) return;
    if (s.texture) SDL_DestroyTexture(s.texture);
    if (s.plain) SDL_DestroyTexture(s.plain);
    s.texture = nullptr;
    s.plain = nullptr;
    dropTurned(s);
    if (s.turnable) SDL_FreeSurface(s.turnable);
    s.turnable = nullptr;
    dropDecoding(s);
}

}  // namespace plat::detail

namespace plat::test {

PictureMemory pictureMemory()
{
    PictureMemory m;
    for (const plat::PictureSource* s : sources()) {
        ++m.sources;
        if (s->texture || s->plain) ++m.textures;
        m.textureBytes += plat::detail::textureBytesOf(*s);
        if (s->pixels && !s->path.empty()) m.pixelBytes += static_cast<std::size_t>(s->pixels->pitch) * s->pixels->h;
        const std::size_t ahead = plat::detail::decodedBytes(*s);
        m.pixelBytes += ahead;
        if (ahead > 0) ++m.decodedAhead;
    }
    return m;
}

void setPlainPictures(bool kept)
{
    g_plainTextures = kept;
    plat::detail::destroyAllTextures();
}

}  // namespace plat::test
