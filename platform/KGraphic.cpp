#include "KGraphic.h"

#include "KGameWindow.h"
#include "Pictures.h"
#include "Platform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

Uint8 g_clearColour[4] = {0, 0, 0, 255};

Uint8 unitToByte(float v)
{
    if (!(v > 0.0f)) return 0;
    return static_cast<Uint8>(std::lround(std::min(v, 1.0f) * 255.0f));
}

// Source corners truncated to whole picture pixels; false for an empty one.
bool sourceRect(float x1, float y1, float x2, float y2, SDL_Rect& src)
{
    src.x = static_cast<int>(x1);
    src.y = static_cast<int>(y1);
    src.w = static_cast<int>(x2) - src.x;
    src.h = static_cast<int>(y2) - src.y;
    return src.w > 0 && src.h > 0;
}

SDL_RendererFlip flips(bool flipX, bool flipY)
{
    return static_cast<SDL_RendererFlip>((flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0));
}

}  // namespace

KGraphic::KGraphic() : impl_(new plat::PictureImpl) {}

KGraphic::~KGraphic()
{
    freePicture();
    delete impl_;
}

void KGraphic::freePicture()
{
    plat::PictureSource* s = impl_->source;
    impl_->source = nullptr;
    if (!s || --s->users > 0) return;
    // Draws of this frame that use it run now, while it exists.
    plat::detail::finishDrawsOf(*s);
    plat::detail::deleteSource(s);
}

bool KGraphic::loadPicture(const std::string& file, bool, bool, std::string* problem)
{
    freePicture();
    const std::string path = plat::nativePath(file);
    std::string why;
    int width = 0, height = 0;
    plat::FileIdentity id;
    bool identified = false;
    const bool decodedAhead = plat::detail::takeDecodedAhead(path, width, height, why, id, identified);
    // The file's identity when it was decoded ahead, else now: one look at it.
    if (!decodedAhead) identified = plat::detail::identify(path, id);
    if (identified) {
        if (plat::PictureSource* same = plat::detail::sourceOf(id)) {
            plat::detail::adopt(*impl_, same);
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
    plat::PictureSource* s = plat::detail::newSource(*impl_, identified ? path : std::string(), kept, width, height);
    s->identity = id;
    return true;
}

bool KGraphic::makePictureFromArray(std::uint32_t* pixels, int width, int height, bool)
{
    freePicture();
    if (!pixels || width <= 0 || height <= 0 || width > plat::detail::kMaxPictureSide ||
        height > plat::detail::kMaxPictureSide)
        return false;
    // The caller keeps the array alive: the surface is only a view of it.
    SDL_Surface* view =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!view) return false;
    plat::detail::textureOf(*plat::detail::newSource(*impl_, std::string(), view, width, height));
    return true;
}

void KGraphic::decodeAhead(const std::vector<KGraphic*>& pictures)
{
    SDL_Renderer* r = plat::detail::renderer();
    const Uint32 plain = r ? plat::detail::plainFormat(r) : 0;
    std::size_t incoming = 0;
    for (const KGraphic* picture : pictures) {
        plat::PictureSource* s = picture ? picture->impl_->source : nullptr;
        if (!s || s->path.empty() || s->lost) continue;
        plat::detail::markUsed(*s);
        if (s->texture || s->plain || s->pixels || s->job) continue;
        plat::detail::queueDecoding(*s, plain, false);
        incoming += plat::detail::pixelBytesOf(*s);
    }
    if (incoming > 0) plat::detail::makeRoomFor(incoming);
}

float KGraphic::getWidth() const { return impl_->source ? impl_->source->width : 0.0f; }

float KGraphic::getHeight() const { return impl_->source ? impl_->source->height : 0.0f; }

void KGraphic::blitAlphaRect(float x1, float y1, float x2, float y2, int dx, int dy, bool flipX, bool flipY)
{
    SDL_Rect src;
    if (!sourceRect(x1, y1, x2, y2, src)) return;
    const SDL_Rect dst{dx, dy, src.w, src.h};
    plat::detail::recordCopy(*impl_, src, dst, 0.0, flips(flipX, flipY), SDL_BLENDMODE_BLEND, 255);
}

void KGraphic::blitRect(float x1, float y1, float x2, float y2, int dx, int dy, bool flipX, bool flipY)
{
    SDL_Rect src;
    if (!sourceRect(x1, y1, x2, y2, src)) return;
    const SDL_Rect dst{dx, dy, src.w, src.h};
    plat::detail::recordCopy(*impl_, src, dst, 0.0, flips(flipX, flipY), SDL_BLENDMODE_NONE, 255);
}

void KGraphic::blitAlphaRectFx(float x1, float y1, float x2, float y2, int dx, int dy, float angle, float zoom,
                               float alpha, bool flipX, bool flipY)
{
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
int pixelOf(float v)
{
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(static_cast<double>(v), -1073741824.0, 1073741824.0));
}

// The tiles [first, end) of size `size` from `origin` that meet [low, high).
void tilesWithin(int origin, double size, int count, long long low, long long high, int& first, int& end)
{
    const double n = count;
    first = static_cast<int>(std::clamp(std::floor(static_cast<double>(low - origin) / size), 0.0, n));
    end = static_cast<int>(
        std::clamp(std::ceil(static_cast<double>(high - origin) / size), static_cast<double>(first), n));
}

}  // namespace

void KGraphic::drawRotated(float x, float y, float w, float h, float extent, float)
{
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

void KGraphic::drawRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a)
{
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

void KGraphic::setClearColor(float r, float g, float b, float a)
{
    g_clearColour[0] = unitToByte(r);
    g_clearColour[1] = unitToByte(g);
    g_clearColour[2] = unitToByte(b);
    g_clearColour[3] = unitToByte(a);
}

void KGraphic::setTextureQuality(bool smooth) { plat::detail::setSmoothTextures(smooth); }

void KGraphic::setView(float, float, float, float, bool clear)
{
    if (!plat::detail::renderer() || !clear) return;
    plat::detail::Draw d;
    d.op = plat::detail::Draw::CLEAR;
    std::memcpy(d.colour, g_clearColour, sizeof d.colour);
    plat::detail::recordDraw(d);
}

void KGraphic::resetView() {}

bool KGraphic::getFrameSize(int& width, int& height)
{
    // The frame may be drawn straight into the window: its size is the
    // window's frame size, not the render target's.
    width = height = 0;
    const KGameWindow* window = KGameWindow::current();
    if (!plat::detail::renderer() || !window) return false;
    width = window->getWidth();
    height = window->getHeight();
    return width > 0 && height > 0;
}
