#include "KGraphic.h"

#include "Headless.h"
#include "KGameWindow.h"
#include "Pictures.h"
#include "Platform.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

SDL_Texture* textureOf(plat::PictureSource& s) {
    return hasTexture(s) ? alphaTexture(plat::detail::renderer(), s) : nullptr;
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

// ---- the frame's draws
//
// Draws are kept as a list and run at the flip. A frame whose list is the
// one shown last (same pictures, places and looks, same fade) is already on
// the screen: it is neither drawn nor shown again. An idle screen then costs
// next to nothing.
struct Draw {
    enum Op : Uint8 { CLEAR, COPY, FILL, CLIP, UNCLIP } op = CLEAR;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    Uint8 alpha = 255;
    Uint8 colour[4] = {0, 0, 0, 0};
    std::uint64_t serial = 0;                 // the picture (COPY)
    plat::PictureSource* source = nullptr;    // null once the picture is gone
    SDL_Rect src{0, 0, 0, 0};
    SDL_Rect dst{0, 0, 0, 0};
    double angle = 0;

    bool operator==(const Draw& o) const {
        return op == o.op && blend == o.blend && flip == o.flip && alpha == o.alpha &&
               std::memcmp(colour, o.colour, sizeof colour) == 0 && serial == o.serial && angle == o.angle &&
               std::memcmp(&src, &o.src, sizeof src) == 0 && std::memcmp(&dst, &o.dst, sizeof dst) == 0;
    }
};

struct FrameDraws {
    std::vector<Draw> pending;   // this frame's, not yet run
    std::vector<Draw> shown;     // the frame on the screen
    std::size_t ran = 0;         // pending draws already run (a picture went mid-frame)
    bool shownKnown = false;     // shown is what the screen holds
    float shownFade = 1.0f;
};

FrameDraws& frameDraws() {
    static FrameDraws& f = *new FrameDraws;
    return f;
}

// Whether turned pictures are kept (a test turns it off to compare).
bool g_turnCache = true;

#ifdef __SSE2__
// (d * e) >> 16 in each 16-bit lane, d signed, e unsigned, as int arithmetic
// gives it: the unsigned high product, less e where d is negative.
inline __m128i mulShift16(__m128i d, __m128i e) {
    return _mm_sub_epi16(_mm_mulhi_epu16(d, e), _mm_and_si128(_mm_srai_epi16(d, 15), e));
}

// The same interpolation from the two neighbours above (top: the left one in
// its low half) and the two below, both rows in one register: left and
// right swapped for a flip across, above and below for a flip upside down.
template <bool FlipX, bool FlipY>
inline void interpolateRows(std::uint64_t top, std::uint64_t bottom, int ex, int ey, Uint8* out) {
    const __m128i zero = _mm_setzero_si128(), low = _mm_set1_epi16(0xff);
    const __m128i above = _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>(FlipY ? bottom : top)), zero);
    const __m128i below = _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>(FlipY ? top : bottom)), zero);
    const __m128i lefts = _mm_unpacklo_epi64(above, below), rights = _mm_unpackhi_epi64(above, below);
    const __m128i from = FlipX ? rights : lefts, to = FlipX ? lefts : rights;
    const __m128i exs = _mm_set1_epi16(static_cast<short>(ex)), eys = _mm_set1_epi16(static_cast<short>(ey));
    // t1 in the low half, t2 in the high.
    const __m128i t = _mm_and_si128(_mm_add_epi16(mulShift16(_mm_sub_epi16(to, from), exs), from), low);
    const __m128i t2 = _mm_unpackhi_epi64(t, t);
    const __m128i r = _mm_and_si128(_mm_add_epi16(mulShift16(_mm_sub_epi16(t2, t), eys), t), low);
    const std::int32_t v = _mm_cvtsi128_si32(_mm_packus_epi16(r, zero));
    std::memcpy(out, &v, 4);
}
#else
// One pixel interpolated between its four neighbours, channel by channel,
// as SDL's turning does it: t1 = ((c01 - c00) * ex >> 16) + c00 (low byte),
// t2 likewise below, then ((t2 - t1) * ey >> 16) + t1.
inline void interpolate(const Uint8* p00, const Uint8* p01, const Uint8* p10, const Uint8* p11, int ex, int ey,
                        Uint8* out) {
    for (int c = 0; c < 4; ++c) {
        const int t1 = ((((p01[c] - p00[c]) * ex) >> 16) + p00[c]) & 0xff;
        const int t2 = ((((p11[c] - p10[c]) * ex) >> 16) + p10[c]) & 0xff;
        out[c] = static_cast<Uint8>((((t2 - t1) * ey) >> 16) + t1);
    }
}
#endif

// How far from its centre a picture's pixels reach: every pixel that is not
// all zero lies between the inner and the outer distance (pixel centres).
void reachOf(const SDL_Surface& src, double centreX, double centreY, double& inner, double& outer) {
    double nearest = -1, farthest = -1;
    const auto* base = static_cast<const Uint8*>(src.pixels);
    for (int y = 0; y < src.h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * src.pitch);
        const double oy = y + 0.5 - centreY;
        for (int x = 0; x < src.w; ++x) {
            if (row[x] == 0) continue;
            const double ox = x + 0.5 - centreX, d = ox * ox + oy * oy;
            if (nearest < 0 || d < nearest) nearest = d;
            if (d > farthest) farthest = d;
        }
    }
    inner = nearest < 0 ? 0 : std::sqrt(nearest);
    outer = farthest < 0 ? 0 : std::sqrt(farthest);
}

// Where a turned picture can hold anything but zeros, in its box: a turned
// pixel is interpolated from the four source pixels round the point it
// comes from, each within 1.5 pixels of it, so beyond the source's reach by
// more than that (a margin of 2 and a pixel more of rounding) it is zero,
// and so it is inside the source's hole.
struct TurnReach {
    double outer = 0, inner = 0;   // in turned pixels from the centre, margins included
    double offsetX = 0, offsetY = 0;   // a box pixel's centre less the turn's centre, at 0, 0
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;   // the part of the box that can hold pixels

    TurnReach(const SDL_Rect& box, double centreX, double centreY, double reachInner, double reachOuter)
        : outer(reachOuter + 2), inner(reachInner - 2), offsetX(box.x + 0.5 - centreX), offsetY(box.y + 0.5 - centreY) {
        x0 = std::max(0, static_cast<int>(std::floor(-outer - offsetX)) - 1);
        x1 = std::min(box.w, static_cast<int>(std::ceil(outer - offsetX)) + 2);
        y0 = std::max(0, static_cast<int>(std::floor(-outer - offsetY)) - 1);
        y1 = std::min(box.h, static_cast<int>(std::ceil(outer - offsetY)) + 2);
        if (x1 < x0) x1 = x0;
        if (y1 < y0) y1 = y0;
    }
    // The columns of row y that can hold pixels: [from, to) and, past a
    // hole, [from2, to2).
    void row(int y, int& from, int& to, int& from2, int& to2) const {
        from = to = from2 = to2 = x0;
        const double oy = y + offsetY, oy2 = oy * oy;
        if (oy2 > outer * outer) return;
        const double a = std::sqrt(outer * outer - oy2);
        from = std::max(x0, static_cast<int>(std::floor(-a - offsetX)) - 1);
        to = std::min(x1, static_cast<int>(std::ceil(a - offsetX)) + 2);
        from2 = to2 = to;
        if (inner <= 0 || oy2 >= inner * inner || to <= from) return;
        const double b = std::sqrt(inner * inner - oy2);
        const int holeFrom = static_cast<int>(std::ceil(-b - offsetX)) + 1;
        const int holeTo = static_cast<int>(std::floor(b - offsetX)) - 1;   // inclusive
        if (holeFrom > holeTo || holeTo < from || holeFrom >= to) return;
        from2 = std::max(from, holeTo + 1);
        to = std::min(to, holeFrom);
    }
    // The rectangles that hold every pixel that can be other than clear,
    // in bands of a few rows: a band's columns from its rows' first to
    // their last, less the columns that are in the hole in all of them.
    void parts(std::vector<SDL_Rect>& out) const {
        out.clear();
        const int bandRows = 8;
        for (int top = y0; top < y1; top += bandRows) {
            const int bottom = std::min(y1, top + bandRows);
            int left = x1, right = x0, holeLeft = x0, holeRight = x1;
            for (int y = top; y < bottom; ++y) {
                int from, to, from2, to2;
                row(y, from, to, from2, to2);
                const bool first = to > from, second = to2 > from2;
                if (!first && !second) {
                    holeRight = holeLeft;   // no hole in this row's columns
                    continue;
                }
                left = std::min(left, first ? from : from2);
                right = std::max(right, second ? to2 : to);
                if (first && second) {
                    holeLeft = std::max(holeLeft, to);
                    holeRight = std::min(holeRight, from2);
                } else {
                    holeRight = holeLeft;
                }
            }
            if (right <= left) continue;
            if (holeRight > holeLeft && holeLeft > left && holeRight < right) {
                out.push_back({left, top, holeLeft - left, bottom - top});
                out.push_back({holeRight, top, right - holeRight, bottom - top});
            } else {
                out.push_back({left, top, right - left, bottom - top});
            }
        }
    }
};

template <bool Smooth, bool FlipX, bool FlipY>
void turnRows(const SDL_Surface& src, Uint8* out, int pitch, const SDL_Rect& box, const TurnReach& reach, int isin,
              int icos, double centreX, double centreY) {
    const int cx = static_cast<int>(centreX * 65536.0), cy = static_cast<int>(centreY * 65536.0);
    const int half = 1 << 15;
    const int sw = src.w - 1, sh = src.h - 1;
    const auto* base = static_cast<const Uint8*>(src.pixels);
    const std::ptrdiff_t srcPitch = src.pitch;
    for (int y = reach.y0; y < reach.y1; ++y) {
        Uint8* row = out + static_cast<std::ptrdiff_t>(y) * pitch;
        std::memset(row + reach.x0 * 4, 0, static_cast<std::size_t>(reach.x1 - reach.x0) * 4);
        const double srcX = box.x + 0 + 0.5 - centreX;
        const double srcY = box.y + y + 0.5 - centreY;
        const int rowX = static_cast<int>((icos * srcX - isin * srcY) + cx - half);
        const int rowY = static_cast<int>((isin * srcX + icos * srcY) + cy - half);
        int spans[4];
        reach.row(y, spans[0], spans[1], spans[2], spans[3]);
        for (int span = 0; span < 4; span += 2) {
            // Stepping from the row's start, as the whole row would be.
            int sdx = rowX + spans[span] * icos, sdy = rowY + spans[span] * isin;
            Uint8* pc = row + spans[span] * 4;
            for (int x = spans[span]; x < spans[span + 1]; ++x, sdx += icos, sdy += isin, pc += 4) {
                int dx = sdx >> 16, dy = sdy >> 16;
                if (Smooth) {
                    if (FlipX) dx = sw - dx;
                    if (FlipY) dy = sh - dy;
                    if (!(dx > -1 && dy > -1 && dx < src.w - 1 && dy < src.h - 1)) continue;
                    const Uint8* p00 = base + srcPitch * dy + dx * 4;
                    const Uint8* p10 = p00 + srcPitch;
                    // Four clear pixels give a clear one, as the buffer holds.
                    std::uint64_t top = 0, bottom = 0;
                    std::memcpy(&top, p00, 8);
                    std::memcpy(&bottom, p10, 8);
                    if ((top | bottom) == 0) continue;
#ifdef __SSE2__
                    interpolateRows<FlipX, FlipY>(top, bottom, sdx & 0xffff, sdy & 0xffff, pc);
#else
                    const Uint8* p01 = p00 + 4;
                    const Uint8* p11 = p10 + 4;
                    if (FlipX) {
                        std::swap(p00, p01);
                        std::swap(p10, p11);
                    }
                    if (FlipY) {
                        std::swap(p00, p10);
                        std::swap(p01, p11);
                    }
                    interpolate(p00, p01, p10, p11, sdx & 0xffff, sdy & 0xffff, pc);
#endif
                } else {
                    if (!(static_cast<unsigned>(dx) < static_cast<unsigned>(src.w) &&
                          static_cast<unsigned>(dy) < static_cast<unsigned>(src.h)))
                        continue;
                    if (FlipX) dx = sw - dx;
                    if (FlipY) dy = sh - dy;
                    std::memcpy(pc, base + srcPitch * dy + dx * 4, 4);
                }
            }
        }
    }
}

// The turned picture into out (box.w x box.h; zero where nothing lands,
// within the reach's part of the box), in the steps and with the
// interpolation of SDL's own turning.
void turnPixels(const SDL_Surface& src, Uint8* out, int pitch, const SDL_Rect& box, const TurnReach& reach,
                double cosine, double sine, double centreX, double centreY, bool flipX, bool flipY, bool smooth) {
    const int isin = static_cast<int>(sine * 65536.0), icos = static_cast<int>(cosine * 65536.0);
    using Rows = void (*)(const SDL_Surface&, Uint8*, int, const SDL_Rect&, const TurnReach&, int, int, double,
                          double);
    static const Rows rows[8] = {turnRows<false, false, false>, turnRows<false, false, true>,
                                 turnRows<false, true, false>,  turnRows<false, true, true>,
                                 turnRows<true, false, false>,  turnRows<true, false, true>,
                                 turnRows<true, true, false>,   turnRows<true, true, true>};
    rows[(smooth ? 4 : 0) | (flipX ? 2 : 0) | (flipY ? 1 : 0)](src, out, pitch, box, reach, isin, icos, centreX,
                                                               centreY);
}

// The box the turned picture fills, relative to the destination's corner,
// and the turn's cosine and sine, as SDL works them out.
void turnedBoxOf(int width, int height, double angle, double centreX, double centreY, SDL_Rect& box, double& cosine,
                 double& sine) {
    const double radians = angle * (M_PI / 180.0);
    const double sn = std::sin(radians), cs = std::cos(radians);
    double xs[4], ys[4];
    const double corners[4][2] = {{0.5, 0.5}, {width - 0.5, 0.5}, {0.5, height - 0.5}, {width - 0.5, height - 0.5}};
    for (int i = 0; i < 4; ++i) {
        const double sx = corners[i][0] - centreX, sy = corners[i][1] - centreY;
        xs[i] = cs * sx - sn * sy + centreX;
        ys[i] = sn * sx + cs * sy + centreY;
    }
    const int minX = static_cast<int>(std::floor(std::min(std::min(xs[0], xs[1]), std::min(xs[2], xs[3]))));
    const int maxX = static_cast<int>(std::ceil(std::max(std::max(xs[0], xs[1]), std::max(xs[2], xs[3]))));
    const int minY = static_cast<int>(std::floor(std::min(std::min(ys[0], ys[1]), std::min(ys[2], ys[3]))));
    const int maxY = static_cast<int>(std::ceil(std::max(std::max(ys[0], ys[1]), std::max(ys[2], ys[3]))));
    box = {minX, minY, maxX - minX, maxY - minY};
    sine = -sn;   // SDL turns clockwise
    cosine = cs;
}

void dropTurned(plat::PictureSource& s) {
    if (s.turned) SDL_DestroyTexture(s.turned);
    s.turned = nullptr;
    s.turnedValid = false;
}

// SDL's software renderer turns a picture for every draw, through a fresh
// buffer as large as the turned picture. The same turn of the same picture
// gives the same pixels: a picture drawn turned keeps its last turn in a
// texture of its own, made the way SDL's renderer makes it (the same fixed
// point steps and interpolation, bit for bit), and that texture is drawn
// unturned, which SDL blends with the very blitter it blends its own turned
// buffer with. Only the case that renderer turns directly is taken over: the
// whole picture, unscaled, blended, turned by other than a multiple of 90
// degrees, with no scaling of the renderer's own.
// Draws d (a turned copy) from the source's turned texture when SDL would
// turn it directly; false when SDL must draw it itself.
bool drawTurned(SDL_Renderer* r, SDL_Texture* t, const Draw& d) {
    plat::PictureSource& s = *d.source;
    const int w = static_cast<int>(s.width), h = static_cast<int>(s.height);
    const double turns = d.angle / 90;
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetScale(r, &scaleX, &scaleY);
    if (!g_turnCache || d.blend != SDL_BLENDMODE_BLEND || static_cast<int>(turns) == turns || d.src.x != 0 ||
        d.src.y != 0 || d.src.w != w || d.src.h != h || d.dst.w != w || d.dst.h != h || scaleX != 1.0f ||
        scaleY != 1.0f)
        return false;
    SDL_ScaleMode mode = SDL_ScaleModeLinear;
    SDL_GetTextureScaleMode(t, &mode);
    const bool smooth = mode != SDL_ScaleModeNearest;
    if (!s.turnable) {
        if (s.pixels) {
            s.turnable = s.pixels;
            s.turnable->refcount++;
        } else {
            std::string problem;
            s.turnable = s.path.empty() ? nullptr : plat::detail::decodePictureFile(s.path, problem);
            if (!s.turnable || s.turnable->w != w || s.turnable->h != h) {
                if (s.turnable) SDL_FreeSurface(s.turnable);
                s.turnable = nullptr;
                return false;
            }
        }
        reachOf(*s.turnable, w / 2.0, h / 2.0, s.reachInner, s.reachOuter);
    }
    const float centreX = w / 2.0f, centreY = h / 2.0f;
    if (!s.turnedValid || s.turnedAngle != d.angle || s.turnedFlip != d.flip || s.turnedSmooth != smooth) {
        if (!s.turned) {
            // Room for every turn: the diagonal and a pixel each side.
            const int side = static_cast<int>(std::ceil(std::hypot(w, h))) + 2;
            s.turned = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, side, side);
            if (!s.turned) return false;
        }
        SDL_Rect box;
        double cosine = 0, sine = 0;
        turnedBoxOf(w, h, d.angle, centreX, centreY, box, cosine, sine);
        int side = 0;
        SDL_QueryTexture(s.turned, nullptr, nullptr, &side, nullptr);
        void* pixels = nullptr;
        int pitch = 0;
        const SDL_Rect area{0, 0, box.w, box.h};
        if (box.w > side || box.h > side || SDL_LockTexture(s.turned, &area, &pixels, &pitch) != 0) return false;
        const TurnReach reach(box, centreX, centreY, s.reachInner, s.reachOuter);
        turnPixels(*s.turnable, static_cast<Uint8*>(pixels), pitch, box, reach, cosine, sine, centreX, centreY,
                   (d.flip & SDL_FLIP_HORIZONTAL) != 0, (d.flip & SDL_FLIP_VERTICAL) != 0, smooth);
        SDL_UnlockTexture(s.turned);
        s.turnedBox = box;
        reach.parts(s.turnedParts);
        s.turnedAngle = d.angle;
        s.turnedFlip = d.flip;
        s.turnedSmooth = smooth;
        s.turnedValid = true;
    }
    SDL_SetTextureBlendMode(s.turned, SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(s.turned, d.alpha);
    for (const SDL_Rect& from : s.turnedParts) {
        const SDL_Rect to{d.dst.x + s.turnedBox.x + from.x, d.dst.y + s.turnedBox.y + from.y, from.w, from.h};
        SDL_RenderCopy(r, s.turned, &from, &to);
    }
    return true;
}

void record(const Draw& d) {
    if (plat::detail::renderer()) frameDraws().pending.push_back(d);
}

// Whether d, drawn next, puts a pixel of its own on every pixel of the
// frame: an opaque picture (known once it has its texture), whole, unturned,
// unscaled, undimmed, over all the frame, nothing clipped.
bool coversFrame(SDL_Renderer* r, const Draw& d) {
    if (d.op != Draw::COPY || !d.source || !(d.source->texture || d.source->plain) || !d.source->opaque ||
        d.alpha != 255 ||
        d.angle != 0.0 || (d.blend != SDL_BLENDMODE_NONE && d.blend != SDL_BLENDMODE_BLEND) || d.src.x < 0 ||
        d.src.y < 0 || d.src.x + d.src.w > static_cast<int>(d.source->width) ||
        d.src.y + d.src.h > static_cast<int>(d.source->height) || d.src.w != d.dst.w || d.src.h != d.dst.h ||
        d.dst.x > 0 || d.dst.y > 0 || SDL_RenderIsClipEnabled(r))
        return false;
    int w = 0, h = 0;
    float scaleX = 1, scaleY = 1;
    SDL_Rect view{0, 0, 0, 0};
    SDL_GetRendererOutputSize(r, &w, &h);
    SDL_RenderGetScale(r, &scaleX, &scaleY);
    SDL_RenderGetViewport(r, &view);
    return scaleX == 1.0f && scaleY == 1.0f && view.x == 0 && view.y == 0 && view.w == w && view.h == h &&
           d.dst.x + d.dst.w >= w && d.dst.y + d.dst.h >= h;
}

// Runs d; next is the draw that follows it, if any.
void run(const Draw& d, const Draw* next) {
    SDL_Renderer* r = plat::detail::renderer();
    switch (d.op) {
    case Draw::CLEAR:
        // Cleared only to be drawn over entirely.
        if (next && coversFrame(r, *next)) return;
        [[fallthrough]];
    case Draw::FILL:
        SDL_SetRenderDrawBlendMode(r, d.op == Draw::CLEAR ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r, d.colour[0], d.colour[1], d.colour[2], d.colour[3]);
        if (d.op == Draw::CLEAR)
            SDL_RenderClear(r);
        else
            SDL_RenderFillRect(r, &d.dst);
        return;
    case Draw::CLIP: SDL_RenderSetClipRect(r, &d.dst); return;
    case Draw::UNCLIP: SDL_RenderSetClipRect(r, nullptr); return;
    case Draw::COPY: {
        if (!d.source || !hasTexture(*d.source)) return;
        SDL_BlendMode blend = d.blend;
        // Blending an opaque picture, unscaled and unturned, gives its own
        // pixels: a plain copy draws the same for a fraction of the work.
        if (blend == SDL_BLENDMODE_BLEND && d.alpha == 255 && d.angle == 0.0 && d.src.w == d.dst.w &&
            d.src.h == d.dst.h && d.source->opaque)
            blend = SDL_BLENDMODE_NONE;
        if (d.source->plain && blend == SDL_BLENDMODE_NONE && d.alpha == 255 && d.angle == 0.0 &&
            d.flip == SDL_FLIP_NONE && d.src.w == d.dst.w && d.src.h == d.dst.h && plainFormat(r) != 0) {
            SDL_RenderCopy(r, d.source->plain, &d.src, &d.dst);
            return;
        }
        SDL_Texture* t = alphaTexture(r, *d.source);
        if (!t) return;
        if (d.angle != 0.0 && drawTurned(r, t, d)) return;
        SDL_SetTextureBlendMode(t, blend);
        SDL_SetTextureAlphaMod(t, d.alpha);
        SDL_RenderCopyEx(r, t, &d.src, &d.dst, d.angle, nullptr, d.flip);
        return;
    }
    }
}

// The pictures the pending draws will decode, decoded side by side on a few
// threads (the caller's among them) before the draws run one by one: a new
// screen's first frame decodes its pictures at once rather than in turn.
// Their failures are told by the draws, in order, as when each decodes its
// own.
void decodeNewPictures() {
    FrameDraws& f = frameDraws();
    std::vector<plat::PictureSource*> fresh;
    for (std::size_t i = f.ran; i < f.pending.size(); ++i) {
        plat::PictureSource* s = f.pending[i].source;
        if (f.pending[i].op != Draw::COPY || !s || s->texture || s->plain || s->pixels || s->path.empty() || s->lost ||
            s->decodedForFrame || std::find(fresh.begin(), fresh.end(), s) != fresh.end())
            continue;
        fresh.push_back(s);
    }
    if (fresh.size() < 2) return;
    plat::detail::decodeSideBySide(fresh);
}

// Runs the pending draws not run yet.
void runPending() {
    FrameDraws& f = frameDraws();
    for (; f.ran < f.pending.size(); ++f.ran)
        run(f.pending[f.ran], f.ran + 1 < f.pending.size() ? &f.pending[f.ran + 1] : nullptr);
}

void copy(plat::PictureImpl& p, const SDL_Rect& src, const SDL_Rect& dst, double angle, SDL_RendererFlip flip,
          SDL_BlendMode blend, Uint8 alpha) {
    if (!p.source || !plat::detail::renderer()) return;
    Draw d;
    d.op = Draw::COPY;
    d.source = p.source;
    d.serial = p.source->serial;
    d.src = src;
    d.dst = dst;
    d.angle = angle;
    d.flip = flip;
    d.blend = blend;
    d.alpha = alpha;
    record(d);
    plat::detail::countCopy();
}

}  // namespace

namespace plat::detail {

bool drawFrame(float fadeLevel) {
    FrameDraws& f = frameDraws();
    // Only a frame that starts by clearing the whole frame is the same
    // picture whatever it is drawn over.
    const bool same = f.ran == 0 && f.shownKnown && f.shownFade == fadeLevel && !f.pending.empty() &&
                      f.pending.front().op == Draw::CLEAR && f.pending == f.shown;
    if (!same) {
        decodeNewPictures();
        runPending();
        // The frame ends unclipped, whatever its draws left.
        SDL_RenderSetClipRect(renderer(), nullptr);
    }
    f.shown.swap(f.pending);
    f.pending.clear();
    f.ran = 0;
    f.shownKnown = true;
    f.shownFade = fadeLevel;
    return !same;
}

void forgetShownFrame() {
    FrameDraws& f = frameDraws();
    f.shownKnown = false;
    f.shown.clear();
}

void destroyAllTextures() {
    runPending();
    frameDraws().pending.clear();
    frameDraws().ran = 0;
    forgetShownFrame();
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

void setTurnedPictures(bool kept) { g_turnCache = kept; }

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
    FrameDraws& f = frameDraws();
    for (std::size_t i = f.ran; i < f.pending.size(); ++i)
        if (f.pending[i].source == s) {
            runPending();
            break;
        }
    for (Draw& d : f.pending)
        if (d.source == s) d.source = nullptr;
    if (s->texture) SDL_DestroyTexture(s->texture);
    if (s->plain) SDL_DestroyTexture(s->plain);
    if (s->pixels) SDL_FreeSurface(s->pixels);
    dropTurned(*s);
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
    Draw clipTo;
    clipTo.op = Draw::CLIP;
    clipTo.dst = clip;
    record(clipTo);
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
            copy(*impl_, src, dst, 0.0, SDL_FLIP_NONE, SDL_BLENDMODE_NONE, 255);
        }
    }
    Draw unclip;
    unclip.op = Draw::UNCLIP;
    record(unclip);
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
    Draw d;
    d.op = Draw::FILL;
    d.dst = rect;
    d.colour[0] = channel(r);
    d.colour[1] = channel(g);
    d.colour[2] = channel(b);
    d.colour[3] = unitToByte(a);
    record(d);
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
    Draw d;
    d.op = Draw::CLEAR;
    std::memcpy(d.colour, g_clearColour, sizeof d.colour);
    record(d);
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
