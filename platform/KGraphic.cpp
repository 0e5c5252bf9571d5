#include "KGraphic.h"

#include "Headless.h"
#include "KGameWindow.h"
#include "Pictures.h"
#include "Platform.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Every picture source alive, so that their textures can be destroyed before
// the renderer that made them. Never destroyed: pictures may outlive main.
std::vector<plat::PictureSource*>& sources() {
    static std::vector<plat::PictureSource*>& all = *new std::vector<plat::PictureSource*>;
    return all;
}

bool g_smooth = true;
Uint8 g_clearColour[4] = {0, 0, 0, 255};

SDL_ScaleMode scaleMode() { return g_smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest; }

Uint8 unitToByte(float v) {
    if (!(v > 0.0f)) return 0;
    return static_cast<Uint8>(std::lround(std::min(v, 1.0f) * 255.0f));
}

bool identify(const std::string& path, plat::FileIdentity& id) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return false;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.size = st.st_size;
    id.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    id.tga = plat::detail::namedTga(path);
    return true;
}

plat::PictureSource* sourceOf(const plat::FileIdentity& id) {
    for (plat::PictureSource* s : sources())
        if (!s->path.empty() && s->identity == id) return s;
    return nullptr;
}

bool everyPixelOpaque(const SDL_Surface& argb) {
    for (int y = 0; y < argb.h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb.pixels) + y * argb.pitch);
        Uint32 all = 0xFF000000u;
        for (int x = 0; x < argb.w; ++x) all &= row[x];
        if ((all & 0xFF000000u) != 0xFF000000u) return false;
    }
    return true;
}

// An opaque picture copied as it is (no blend, undimmed, unscaled, unturned,
// unflipped) onto the window surface is a copy of its pixels, which SDL
// makes converting each to the surface's format. A large opaque picture
// keeps its pixels in that format instead, and the copy is a plain one; for
// its other draws its pixels with alpha are made again from those (its
// alpha is 255 throughout). A test turns it off to compare.
bool g_plainTextures = true;
constexpr float kPlainArea = 256.0f * 256.0f;

}  // namespace

namespace plat::detail {

// The window surface's format, when the software renderer draws onto it and
// it is the pictures' format without their alpha; else 0.
Uint32 plainFormat(SDL_Renderer* r) {
    SDL_RendererInfo info;
    if (!g_plainTextures || SDL_GetRenderTarget(r) != nullptr || SDL_GetRendererInfo(r, &info) != 0 ||
        !(info.flags & SDL_RENDERER_SOFTWARE))
        return 0;
    SDL_Window* window = plat::detail::window();
    const SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    return surface && surface->format->format == SDL_PIXELFORMAT_RGB888 ? SDL_PIXELFORMAT_RGB888 : 0;
}

// The picture's pixels in the plain format, converted from its decoded ones
// straight into the texture.
SDL_Texture* makePlain(SDL_Renderer* r, const SDL_Surface& pixels, Uint32 format) {
    SDL_Texture* t = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STREAMING, pixels.w, pixels.h);
    if (!t) return nullptr;
    void* out = nullptr;
    int pitch = 0;
    bool made = SDL_LockTexture(t, nullptr, &out, &pitch) == 0;
    if (made) {
        made = SDL_ConvertPixels(pixels.w, pixels.h, pixels.format->format, pixels.pixels, pixels.pitch, format, out,
                                 pitch) == 0;
        SDL_UnlockTexture(t);
    }
    if (!made) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    return t;
}

// The texture with alpha, made again from the plain one where that is all
// the picture has.
SDL_Texture* alphaTexture(SDL_Renderer* r, plat::PictureSource& s) {
    if (s.texture || !s.plain) return s.texture;
    int w = 0, h = 0, pitch = 0;
    void* pixels = nullptr;
    SDL_QueryTexture(s.plain, nullptr, nullptr, &w, &h);
    SDL_Surface* argb = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!argb) return nullptr;
    if (SDL_LockTexture(s.plain, nullptr, &pixels, &pitch) == 0) {
        for (int y = 0; y < h; ++y) {
            const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels) + y * pitch);
            auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(argb->pixels) + y * argb->pitch);
            for (int x = 0; x < w; ++x) to[x] = from[x] | 0xFF000000u;
        }
        SDL_UnlockTexture(s.plain);
        s.texture = SDL_CreateTextureFromSurface(r, argb);
        if (s.texture) SDL_SetTextureScaleMode(s.texture, scaleMode());
    }
    SDL_FreeSurface(argb);
    return s.texture;
}

// Gives the picture its texture (or its plain one) at its first draw;
// false when it has none.
bool hasTexture(plat::PictureSource& s) {
    if (s.texture || s.plain) return true;
    SDL_Renderer* r = plat::detail::renderer();
    if (!r) return false;
    if (!s.pixels && !s.path.empty() && !s.lost) {
        std::string problem;
        if (s.decodedForFrame) {
            s.pixels = s.frameDecoded;
            problem = std::move(s.frameProblem);
            s.frameDecoded = nullptr;
            s.decodedForFrame = false;
        } else {
            s.pixels = plat::detail::decodePictureFile(s.path, problem);
        }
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
    }
    if (!s.pixels) return false;
    s.opaque = everyPixelOpaque(*s.pixels);
    const Uint32 plain = s.opaque && !s.path.empty() && s.width * s.height >= kPlainArea ? plainFormat(r) : 0;
    if (plain) s.plain = makePlain(r, *s.pixels, plain);
    if (!s.plain) {
        s.texture = SDL_CreateTextureFromSurface(r, s.pixels);
        if (!s.texture) return false;
        SDL_SetTextureScaleMode(s.texture, scaleMode());
    }
    if (!s.path.empty()) {
        SDL_FreeSurface(s.pixels);
        s.pixels = nullptr;
    }
    return true;
}

}  // namespace plat::detail

namespace {

SDL_Texture* textureOf(plat::PictureSource& s) {
    return plat::detail::hasTexture(s) ? plat::detail::alphaTexture(plat::detail::renderer(), s) : nullptr;
}

plat::PictureSource* adopt(plat::PictureImpl& p, plat::PictureSource* s) {
    ++s->users;
    p.source = s;
    return s;
}

// A picture of a file known by path (pixels null: decoded when drawn), or of
// the pixels given.
plat::PictureSource* newSource(plat::PictureImpl& p, std::string path, SDL_Surface* pixels, int width, int height) {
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

// Source corners truncated to whole picture pixels; false for an empty one.
bool sourceRect(float x1, float y1, float x2, float y2, SDL_Rect& src) {
    src.x = static_cast<int>(x1);
    src.y = static_cast<int>(y1);
    src.w = static_cast<int>(x2) - src.x;
    src.h = static_cast<int>(y2) - src.y;
    return src.w > 0 && src.h > 0;
}

SDL_RendererFlip flips(bool flipX, bool flipY) {
    return static_cast<SDL_RendererFlip>((flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0));
}

}  // namespace

namespace plat::detail {

void destroyAllTextures() {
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

}  // namespace plat::detail

namespace plat::test {

PictureMemory pictureMemory() {
    PictureMemory m;
    for (const plat::PictureSource* s : sources()) {
        ++m.sources;
        if (s->texture || s->plain) ++m.textures;
        for (SDL_Texture* t : {s->texture, s->plain, s->turned}) {
            Uint32 format = 0;
            int w = 0;
            int h = 0;
            if (t && SDL_QueryTexture(t, &format, nullptr, &w, &h) == 0)
                m.textureBytes += static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * SDL_BYTESPERPIXEL(format);
        }
        for (const SDL_Surface* kept : {s->turnable, s->frameDecoded})
            if (kept) m.textureBytes += static_cast<std::size_t>(kept->pitch) * kept->h;
        if (s->pixels && !s->path.empty()) m.pixelBytes += static_cast<std::size_t>(s->pixels->pitch) * s->pixels->h;
    }
    return m;
}

void setPlainPictures(bool kept) {
    g_plainTextures = kept;
    plat::detail::destroyAllTextures();
}

}  // namespace plat::test

KGraphic::KGraphic() : impl_(new plat::PictureImpl) {}

KGraphic::~KGraphic() {
    freePicture();
    delete impl_;
}

void KGraphic::freePicture() {
    plat::PictureSource* s = impl_->source;
    impl_->source = nullptr;
    if (!s || --s->users > 0) return;
    // Draws of this frame that use it run now, while it exists.
    plat::detail::finishDrawsOf(*s);
    if (s->texture) SDL_DestroyTexture(s->texture);
    if (s->plain) SDL_DestroyTexture(s->plain);
    if (s->pixels) SDL_FreeSurface(s->pixels);
    plat::detail::dropTurned(*s);
    if (s->turnable) SDL_FreeSurface(s->turnable);
    if (s->frameDecoded) SDL_FreeSurface(s->frameDecoded);
    std::vector<plat::PictureSource*>& all = sources();
    all.erase(std::find(all.begin(), all.end(), s));
    delete s;
}

bool KGraphic::loadPicture(const std::string& file, bool, bool, std::string* problem) {
    freePicture();
    const std::string path = plat::nativePath(file);
    std::string why;
    int width = 0, height = 0;
    const bool decodedAhead = plat::detail::takeDecodedAhead(path, width, height, why);
    plat::FileIdentity id;
    const bool identified = identify(path, id);
    if (identified) {
        if (plat::PictureSource* same = sourceOf(id)) {
            adopt(*impl_, same);
            return true;
        }
    }
    // A file that cannot be found again by path keeps its pixels now.
    SDL_Surface* kept = nullptr;
    bool decodes = false;
    if (!identified) {
        kept = plat::detail::decodePictureFile(path, why);
        decodes = kept != nullptr;
    } else {
        decodes = decodedAhead ? why.empty() : plat::detail::pictureFileDecodes(path, width, height, why);
    }
    if (!decodes) {
        if (problem) *problem = why;
        return false;
    }
    plat::PictureSource* s = newSource(*impl_, identified ? path : std::string(), kept, width, height);
    s->identity = id;
    return true;
}

bool KGraphic::makePictureFromArray(std::uint32_t* pixels, int width, int height, bool) {
    freePicture();
    if (!pixels || width <= 0 || height <= 0 || width > plat::detail::kMaxPictureSide ||
        height > plat::detail::kMaxPictureSide)
        return false;
    // The caller keeps the array alive: the surface is only a view of it.
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!view) return false;
    textureOf(*newSource(*impl_, std::string(), view, width, height));
    return true;
}

float KGraphic::getWidth() const { return impl_->source ? impl_->source->width : 0.0f; }

float KGraphic::getHeight() const { return impl_->source ? impl_->source->height : 0.0f; }

void KGraphic::blitAlphaRect(float x1, float y1, float x2, float y2, int dx, int dy, bool flipX, bool flipY) {
    SDL_Rect src;
    if (!sourceRect(x1, y1, x2, y2, src)) return;
    const SDL_Rect dst{dx, dy, src.w, src.h};
    plat::detail::recordCopy(*impl_, src, dst, 0.0, flips(flipX, flipY), SDL_BLENDMODE_BLEND, 255);
}

void KGraphic::blitRect(float x1, float y1, float x2, float y2, int dx, int dy, bool flipX, bool flipY) {
    SDL_Rect src;
    if (!sourceRect(x1, y1, x2, y2, src)) return;
    const SDL_Rect dst{dx, dy, src.w, src.h};
    plat::detail::recordCopy(*impl_, src, dst, 0.0, flips(flipX, flipY), SDL_BLENDMODE_NONE, 255);
}

void KGraphic::blitAlphaRectFx(float x1, float y1, float x2, float y2, int dx, int dy, float angle, float zoom,
                               float alpha, bool flipX, bool flipY) {
    if (zoom == 0.0f || std::isnan(zoom) || !(alpha > 0.0f)) return;
    SDL_Rect src;
    if (!sourceRect(x1, y1, x2, y2, src)) return;
    // A negative zoom mirrors the picture through its centre, as a scaled
    // quad would.
    if (zoom < 0.0f) {
        zoom = -zoom;
        flipX = !flipX;
        flipY = !flipY;
    }
    const int w = static_cast<int>(std::lround(src.w * static_cast<double>(zoom)));
    const int h = static_cast<int>(std::lround(src.h * static_cast<double>(zoom)));
    if (w <= 0 || h <= 0) return;
    // Scaled about the centre of the unscaled destination; SDL turns
    // clockwise for a positive angle, the callers expect counter-clockwise.
    const SDL_Rect dst{dx + static_cast<int>(std::floor((src.w - w) / 2.0)),
                       dy + static_cast<int>(std::floor((src.h - h) / 2.0)), w, h};
    plat::detail::recordCopy(*impl_, src, dst, -static_cast<double>(angle), flips(flipX, flipY), SDL_BLENDMODE_BLEND,
                             unitToByte(alpha));
}

namespace {

// A float pixel coordinate as an int, truncated, held within +-2^30 (NaN 0).
int pixelOf(float v) {
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(static_cast<double>(v), -1073741824.0, 1073741824.0));
}

// The tiles [first, end) of size `size` from `origin` that meet [low, high).
void tilesWithin(int origin, double size, int count, long long low, long long high, int& first, int& end) {
    const double n = count;
    first = static_cast<int>(std::clamp(std::floor((low - origin) / size), 0.0, n));
    end = static_cast<int>(std::clamp(std::ceil((high - origin) / size), static_cast<double>(first), n));
}

}  // namespace

void KGraphic::drawRotated(float x, float y, float w, float h, float extent, float) {
    int frameW = 0, frameH = 0;
    if (!impl_->source || !(extent > 0.0f) || !getFrameSize(frameW, frameH)) return;
    const SDL_Rect quad{pixelOf(x), pixelOf(y), pixelOf(w), pixelOf(h)};
    if (quad.w <= 0 || quad.h <= 0) return;
    // SDL has no repeating texture coordinates: lay the tiles by hand and
    // clip them to the quad. Only the tiles within the frame are laid.
    const int tiles = std::min(static_cast<int>(std::ceil(std::min(extent, 1024.0f))), 1024);
    const double tileW = quad.w / static_cast<double>(extent);
    const double tileH = quad.h / static_cast<double>(extent);
    // The part of the quad in the frame: the clip, and where tiles count.
    const long long clipLeft = std::max(quad.x, 0), clipTop = std::max(quad.y, 0);
    const long long clipRight = std::min<long long>(quad.x + 0LL + quad.w, frameW);
    const long long clipBottom = std::min<long long>(quad.y + 0LL + quad.h, frameH);
    if (clipRight <= clipLeft || clipBottom <= clipTop) return;
    const SDL_Rect clip{static_cast<int>(clipLeft), static_cast<int>(clipTop), static_cast<int>(clipRight - clipLeft),
                        static_cast<int>(clipBottom - clipTop)};
    int firstColumn = 0, endColumn = 0, firstRow = 0, endRow = 0;
    tilesWithin(quad.x, tileW, tiles, clipLeft, clipRight, firstColumn, endColumn);
    tilesWithin(quad.y, tileH, tiles, clipTop, clipBottom, firstRow, endRow);
    const SDL_Rect src{0, 0, static_cast<int>(getWidth()), static_cast<int>(getHeight())};
    plat::detail::Draw clipTo;
    clipTo.op = plat::detail::Draw::CLIP;
    clipTo.dst = clip;
    plat::detail::recordDraw(clipTo);
    // Tiles reaching beyond +-2^30 (only a direct call can ask for them) are
    // left out rather than overflow the rectangle.
    const auto edge = [](int origin, double offset, long long& out) {
        out = origin + static_cast<long long>(std::min(std::floor(offset), 4.0e18));
        return out >= -(1LL << 30) && out <= (1LL << 30);
    };
    for (int j = firstRow; j < endRow; ++j) {
        long long top = 0, bottom = 0;
        if (!edge(quad.y, j * tileH, top) || !edge(quad.y, (j + 1) * tileH, bottom) || bottom <= top) continue;
        for (int i = firstColumn; i < endColumn; ++i) {
            long long left = 0, right = 0;
            if (!edge(quad.x, i * tileW, left) || !edge(quad.x, (i + 1) * tileW, right) || right <= left) continue;
            const SDL_Rect dst{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                               static_cast<int>(bottom - top)};
            plat::detail::recordCopy(*impl_, src, dst, 0.0, SDL_FLIP_NONE, SDL_BLENDMODE_NONE, 255);
        }
    }
    plat::detail::Draw unclip;
    unclip.op = plat::detail::Draw::UNCLIP;
    plat::detail::recordDraw(unclip);
}

void KGraphic::drawRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
    SDL_Renderer* ren = plat::detail::renderer();
    if (!ren) return;
    int left = static_cast<int>(x1), top = static_cast<int>(y1);
    int right = static_cast<int>(x2), bottom = static_cast<int>(y2);
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    const SDL_Rect rect{left, top, right - left, bottom - top};
    if (rect.w <= 0 || rect.h <= 0) return;
    auto channel = [](float v) { return v > 0.0f ? static_cast<Uint8>(std::min(v, 255.0f)) : Uint8{0}; };
    plat::detail::Draw d;
    d.op = plat::detail::Draw::FILL;
    d.dst = rect;
    d.colour[0] = channel(r);
    d.colour[1] = channel(g);
    d.colour[2] = channel(b);
    d.colour[3] = unitToByte(a);
    plat::detail::recordDraw(d);
}

void KGraphic::setClearColor(float r, float g, float b, float a) {
    g_clearColour[0] = unitToByte(r);
    g_clearColour[1] = unitToByte(g);
    g_clearColour[2] = unitToByte(b);
    g_clearColour[3] = unitToByte(a);
}

void KGraphic::setTextureQuality(bool smooth) {
    if (smooth != g_smooth) plat::detail::forgetShownFrame();
    g_smooth = smooth;
    for (plat::PictureSource* s : sources())
        if (s->texture) SDL_SetTextureScaleMode(s->texture, scaleMode());
}

void KGraphic::setView(float, float, float, float, bool clear) {
    if (!plat::detail::renderer() || !clear) return;
    plat::detail::Draw d;
    d.op = plat::detail::Draw::CLEAR;
    std::memcpy(d.colour, g_clearColour, sizeof d.colour);
    plat::detail::recordDraw(d);
}

void KGraphic::resetView() {}

bool KGraphic::getFrameSize(int& width, int& height) {
    // The frame may be drawn straight into the window: its size is the
    // window's frame size, not the render target's.
    width = height = 0;
    const KGameWindow* window = KGameWindow::current();
    if (!plat::detail::renderer() || !window) return false;
    width = window->getWidth();
    height = window->getHeight();
    return width > 0 && height > 0;
}
