// Pictures drawn turned.
//
// SDL's software renderer turns a picture for every draw, through a fresh
// buffer as large as the turned picture. The same turn of the same picture
// gives the same pixels: a picture drawn turned keeps its last turn in a
// texture of its own, made the way SDL's renderer makes it (the same fixed
// point steps and interpolation, bit for bit), and that texture is drawn
// unturned, which SDL blends with the very blitter it blends its own turned
// buffer with. Only the case that renderer turns directly is taken over: the
// whole picture, unscaled, blended, turned by other than a multiple of 90
// degrees, with no scaling of the renderer's own.
#include "Pictures.h"

#include "Headless.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Whether turned pictures are kept (a test turns it off to compare).
bool g_turnCache = true;

#ifdef __SSE2__
// (d * e) >> 16 in each 16-bit lane, d signed, e unsigned, as int arithmetic
// gives it: the unsigned high product, less e where d is negative.
inline __m128i mulShift16(__m128i d, __m128i e)
{
    return _mm_sub_epi16(_mm_mulhi_epu16(d, e), _mm_and_si128(_mm_srai_epi16(d, 15), e));
}

// The same interpolation from the two neighbours above (top: the left one in
// its low half) and the two below, both rows in one register: left and
// right swapped for a flip across, above and below for a flip upside down.
template <bool FlipX, bool FlipY>
inline void interpolateRows(std::uint64_t top, std::uint64_t bottom, int ex, int ey, Uint8* out)
{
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
                        Uint8* out)
{
    for (int c = 0; c < 4; ++c) {
        const int t1 = ((((p01[c] - p00[c]) * ex) >> 16) + p00[c]) & 0xff;
        const int t2 = ((((p11[c] - p10[c]) * ex) >> 16) + p10[c]) & 0xff;
        out[c] = static_cast<Uint8>((((t2 - t1) * ey) >> 16) + t1);
    }
}
#endif

// How far from its centre a picture's pixels reach: every pixel that is not
// all zero lies between the inner and the outer distance (pixel centres).
void reachOf(const SDL_Surface& src, double centreX, double centreY, double& inner, double& outer)
{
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
    double outer = 0, inner = 0;         // in turned pixels from the centre, margins included
    double offsetX = 0, offsetY = 0;     // a box pixel's centre less the turn's centre, at 0, 0
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the part of the box that can hold pixels

    TurnReach(const SDL_Rect& box, double centreX, double centreY, double reachInner, double reachOuter)
        : outer(reachOuter + 2), inner(reachInner - 2), offsetX(box.x + 0.5 - centreX), offsetY(box.y + 0.5 - centreY)
    {
        x0 = std::max(0, static_cast<int>(std::floor(-outer - offsetX)) - 1);
        x1 = std::min(box.w, static_cast<int>(std::ceil(outer - offsetX)) + 2);
        y0 = std::max(0, static_cast<int>(std::floor(-outer - offsetY)) - 1);
        y1 = std::min(box.h, static_cast<int>(std::ceil(outer - offsetY)) + 2);
        if (x1 < x0) x1 = x0;
        if (y1 < y0) y1 = y0;
    }
    // The columns of row y that can hold pixels: [from, to) and, past a
    // hole, [from2, to2).
    void row(int y, int& from, int& to, int& from2, int& to2) const
    {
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
        const int holeTo = static_cast<int>(std::floor(b - offsetX)) - 1;  // inclusive
        if (holeFrom > holeTo || holeTo < from || holeFrom >= to) return;
        from2 = std::max(from, holeTo + 1);
        to = std::min(to, holeFrom);
    }
    // The rectangles that hold every pixel that can be other than clear,
    // in bands of a few rows: a band's columns from its rows' first to
    // their last, less the columns that are in the hole in all of them.
    void parts(std::vector<SDL_Rect>& out) const
    {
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
                    holeRight = holeLeft;  // no hole in this row's columns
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
              int icos, double centreX, double centreY)
{
    const int cx = static_cast<int>(centreX * 65536.0), cy = static_cast<int>(centreY * 65536.0);
    const int half = 1 << 15;
    const int sw = src.w - 1, sh = src.h - 1;
    const auto* base = static_cast<const Uint8*>(src.pixels);
    const std::ptrdiff_t srcPitch = src.pitch;
    for (int y = reach.y0; y < reach.y1; ++y) {
        Uint8* row = out + static_cast<std::ptrdiff_t>(y) * pitch;
        std::memset(row + static_cast<std::ptrdiff_t>(reach.x0) * 4, 0,
                    static_cast<std::size_t>(reach.x1 - reach.x0) * 4);
        const double srcX = box.x + 0 + 0.5 - centreX;
        const double srcY = box.y + y + 0.5 - centreY;
        const int rowX = static_cast<int>((icos * srcX - isin * srcY) + cx - half);
        const int rowY = static_cast<int>((isin * srcX + icos * srcY) + cy - half);
        int spans[4];
        reach.row(y, spans[0], spans[1], spans[2], spans[3]);
        for (int span = 0; span < 4; span += 2) {
            // Stepping from the row's start, as the whole row would be.
            int sdx = rowX + spans[span] * icos, sdy = rowY + spans[span] * isin;
            Uint8* pc = row + static_cast<std::ptrdiff_t>(spans[span]) * 4;
            for (int x = spans[span]; x < spans[span + 1]; ++x, sdx += icos, sdy += isin, pc += 4) {
                int dx = sdx >> 16, dy = sdy >> 16;
                if (Smooth) {
                    if (FlipX) dx = sw - dx;
                    if (FlipY) dy = sh - dy;
                    if (!(dx > -1 && dy > -1 && dx < src.w - 1 && dy < src.h - 1)) continue;
                    const Uint8* p00 = base + srcPitch * dy + static_cast<std::ptrdiff_t>(dx) * 4;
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
                    std::memcpy(pc, base + srcPitch * dy + static_cast<std::ptrdiff_t>(dx) * 4, 4);
                }
            }
        }
    }
}

// The turned picture into out (box.w x box.h; zero where nothing lands,
// within the reach's part of the box), in the steps and with the
// interpolation of SDL's own turning.
void turnPixels(const SDL_Surface& src, Uint8* out, int pitch, const SDL_Rect& box, const TurnReach& reach,
                double cosine, double sine, double centreX, double centreY, bool flipX, bool flipY, bool smooth)
{
    const int isin = static_cast<int>(sine * 65536.0), icos = static_cast<int>(cosine * 65536.0);
    using Rows = void (*)(const SDL_Surface&, Uint8*, int, const SDL_Rect&, const TurnReach&, int, int, double, double);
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
                 double& sine)
{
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
    sine = -sn;  // SDL turns clockwise
    cosine = cs;
}

}  // namespace

namespace plat::detail {

void dropTurned(plat::PictureSource& s)
{
    if (s.turned) SDL_DestroyTexture(s.turned);
    s.turned = nullptr;
    s.turnedValid = false;
}

bool drawTurned(SDL_Renderer* r, SDL_Texture* t, const Draw& d)
{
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
        plat::detail::noteKeptPixels();
    }
    const float centreX = static_cast<float>(w) / 2.0f, centreY = static_cast<float>(h) / 2.0f;
    if (!s.turnedValid || s.turnedAngle != d.angle || s.turnedFlip != d.flip || s.turnedSmooth != smooth) {
        if (!s.turned) {
            // Room for every turn: the diagonal and a pixel each side.
            const int side = static_cast<int>(std::ceil(std::hypot(w, h))) + 2;
            s.turned = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, side, side);
            if (!s.turned) return false;
            plat::detail::noteKeptPixels();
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

}  // namespace plat::detail

namespace plat::test {

void setTurnedPictures(bool kept) { g_turnCache = kept; }

}  // namespace plat::test
