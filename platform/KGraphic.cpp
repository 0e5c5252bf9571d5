#include "KGraphic.h"

#include "Internal.h"
#include "Platform.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace plat {

struct PictureImpl {
    SDL_Surface* surface = nullptr;   // ARGB8888, kept for textures made later
    SDL_Texture* texture = nullptr;   // on the current window's renderer
    float width = 0;
    float height = 0;
};

}  // namespace plat

namespace {

constexpr int kMaxPictureSide = 4096;

// Every live picture, so that their textures can be destroyed before the
// renderer that made them. Never destroyed: pictures may outlive main.
std::set<plat::PictureImpl*>& registry() {
    static std::set<plat::PictureImpl*>& pictures = *new std::set<plat::PictureImpl*>;
    return pictures;
}

bool g_smooth = true;
Uint8 g_clearColour[4] = {0, 0, 0, 255};

SDL_ScaleMode scaleMode() { return g_smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest; }

Uint8 unitToByte(float v) {
    if (!(v > 0.0f)) return 0;
    return static_cast<Uint8>(std::lround(std::min(v, 1.0f) * 255.0f));
}

SDL_Texture* textureOf(plat::PictureImpl& p) {
    if (p.texture || !p.surface) return p.texture;
    SDL_Renderer* r = plat::detail::renderer();
    if (!r) return nullptr;
    p.texture = SDL_CreateTextureFromSurface(r, p.surface);
    if (p.texture) SDL_SetTextureScaleMode(p.texture, scaleMode());
    return p.texture;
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

void copy(plat::PictureImpl& p, const SDL_Rect& src, const SDL_Rect& dst, double angle, SDL_RendererFlip flip,
          SDL_BlendMode blend, Uint8 alpha) {
    SDL_Texture* t = textureOf(p);
    if (!t) return;
    SDL_SetTextureBlendMode(t, blend);
    SDL_SetTextureAlphaMod(t, alpha);
    SDL_RenderCopyEx(plat::detail::renderer(), t, &src, &dst, angle, nullptr, flip);
}

}  // namespace

namespace plat::detail {

void destroyAllTextures() {
    for (plat::PictureImpl* p : registry()) {
        if (p->texture) SDL_DestroyTexture(p->texture);
        p->texture = nullptr;
    }
}

}  // namespace plat::detail

KGraphic::KGraphic() : impl_(new plat::PictureImpl) { registry().insert(impl_); }

KGraphic::~KGraphic() {
    freePicture();
    registry().erase(impl_);
    delete impl_;
}

void KGraphic::freePicture() {
    if (impl_->texture) SDL_DestroyTexture(impl_->texture);
    if (impl_->surface) SDL_FreeSurface(impl_->surface);
    *impl_ = plat::PictureImpl{};
}

bool KGraphic::loadPicture(const std::string& file, bool, bool) {
    freePicture();
    const std::string path = plat::nativePath(file);
    const std::string name = path.substr(path.find_last_of('/') + 1);
    // The first picture suffix in the name decides, as in the resource walk.
    // TGA has no magic number, so it must be named; the others are
    // recognised by their contents.
    bool tga = false;
    for (const char* suffix : {".jpg", ".tga", ".png", ".bmp"}) {
        if (name.find(suffix) != std::string::npos) {
            tga = std::string(suffix) == ".tga";
            break;
        }
    }
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return false;
    SDL_Surface* decoded = tga ? IMG_LoadTyped_RW(rw, 1, "TGA") : IMG_Load_RW(rw, 1);
    if (!decoded) return false;
    if (decoded->w > kMaxPictureSide || decoded->h > kMaxPictureSide) {
        SDL_FreeSurface(decoded);
        return false;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(decoded);
    if (!argb) return false;
    impl_->surface = argb;
    impl_->width = static_cast<float>(argb->w);
    impl_->height = static_cast<float>(argb->h);
    textureOf(*impl_);
    return true;
}

bool KGraphic::makePictureFromArray(std::uint32_t* pixels, int width, int height, bool) {
    freePicture();
    if (!pixels || width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) return false;
    impl_->surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!impl_->surface) return false;
    impl_->width = static_cast<float>(width);
    impl_->height = static_cast<float>(height);
    textureOf(*impl_);
    return true;
}

float KGraphic::getWidth() const { return impl_->width; }

float KGraphic::getHeight() const { return impl_->height; }

void KGraphic::blitAlphaRect(float x1, float y1, float x2, float y2, int dx, int dy, bool flipX, bool flipY) {
    SDL_Rect src;
    if (!sourceRect(x1, y1, x2, y2, src)) return;
    const SDL_Rect dst{dx, dy, src.w, src.h};
    copy(*impl_, src, dst, 0.0, flips(flipX, flipY), SDL_BLENDMODE_BLEND, 255);
}

void KGraphic::blitRect(float x1, float y1, float x2, float y2, int dx, int dy, bool flipX, bool flipY) {
    SDL_Rect src;
    if (!sourceRect(x1, y1, x2, y2, src)) return;
    const SDL_Rect dst{dx, dy, src.w, src.h};
    copy(*impl_, src, dst, 0.0, flips(flipX, flipY), SDL_BLENDMODE_NONE, 255);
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
    copy(*impl_, src, dst, -static_cast<double>(angle), flips(flipX, flipY), SDL_BLENDMODE_BLEND, unitToByte(alpha));
}

void KGraphic::drawRotated(float x, float y, float w, float h, float extent, float) {
    SDL_Renderer* r = plat::detail::renderer();
    SDL_Texture* t = textureOf(*impl_);
    if (!r || !t || !(extent > 0.0f)) return;
    const SDL_Rect quad{static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h)};
    if (quad.w <= 0 || quad.h <= 0) return;
    // SDL has no repeating texture coordinates: lay the tiles by hand and
    // clip them to the quad.
    const int tiles = std::min(static_cast<int>(std::ceil(extent)), 1024);
    const double tileW = quad.w / static_cast<double>(extent);
    const double tileH = quad.h / static_cast<double>(extent);
    const SDL_Rect src{0, 0, static_cast<int>(impl_->width), static_cast<int>(impl_->height)};
    const bool hadClip = SDL_RenderIsClipEnabled(r);
    SDL_Rect oldClip{};
    SDL_RenderGetClipRect(r, &oldClip);
    SDL_RenderSetClipRect(r, &quad);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    SDL_SetTextureAlphaMod(t, 255);
    for (int j = 0; j < tiles; ++j) {
        const int top = quad.y + static_cast<int>(std::floor(j * tileH));
        const int bottom = quad.y + static_cast<int>(std::floor((j + 1) * tileH));
        if (bottom <= top) continue;
        for (int i = 0; i < tiles; ++i) {
            const int left = quad.x + static_cast<int>(std::floor(i * tileW));
            const int right = quad.x + static_cast<int>(std::floor((i + 1) * tileW));
            if (right <= left) continue;
            const SDL_Rect dst{left, top, right - left, bottom - top};
            SDL_RenderCopy(r, t, &src, &dst);
        }
    }
    SDL_RenderSetClipRect(r, hadClip ? &oldClip : nullptr);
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
    SDL_SetRenderDrawBlendMode(ren, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(ren, channel(r), channel(g), channel(b), unitToByte(a));
    SDL_RenderFillRect(ren, &rect);
}

void KGraphic::setClearColor(float r, float g, float b, float a) {
    g_clearColour[0] = unitToByte(r);
    g_clearColour[1] = unitToByte(g);
    g_clearColour[2] = unitToByte(b);
    g_clearColour[3] = unitToByte(a);
}

void KGraphic::setTextureQuality(bool smooth) {
    g_smooth = smooth;
    for (plat::PictureImpl* p : registry())
        if (p->texture) SDL_SetTextureScaleMode(p->texture, scaleMode());
}

void KGraphic::setView(float, float, float, float, bool clear) {
    SDL_Renderer* r = plat::detail::renderer();
    if (!r || !clear) return;
    SDL_SetRenderDrawColor(r, g_clearColour[0], g_clearColour[1], g_clearColour[2], g_clearColour[3]);
    SDL_RenderClear(r);
}

void KGraphic::resetView() {}
