// The frame's draws.
//
// Draws are kept as a list and run at the flip. A frame whose list is the
// one shown last (same pictures, places and looks, same fade) is already on
// the screen: it is neither drawn nor shown again. An idle screen then costs
// next to nothing.
#include "Pictures.h"

#include <algorithm>
#include <vector>

namespace plat::detail {

namespace {

struct FrameDraws {
    std::vector<Draw> pending;  // this frame's, not yet run
    std::vector<Draw> shown;    // the frame on the screen
    std::size_t ran = 0;        // pending draws already run (a picture went mid-frame)
    bool shownKnown = false;    // shown is what the screen holds
    float shownFade = 1.0f;
    std::vector<plat::PictureSource*> fresh;  // decodeNewPictures's, kept for its room
};

FrameDraws& frameDraws()
{
    static FrameDraws& f = *new FrameDraws;
    return f;
}

// Whether d, drawn next, puts a pixel of its own on every pixel of the
// frame: an opaque picture (known once it has its texture), whole, unturned,
// unscaled, undimmed, over all the frame, nothing clipped.
bool coversFrame(SDL_Renderer* r, const Draw& d)
{
    if (d.op != Draw::COPY || !d.source || !(d.source->texture || d.source->plain) || !d.source->opaque ||
        d.alpha != 255 || d.angle != 0.0 || (d.blend != SDL_BLENDMODE_NONE && d.blend != SDL_BLENDMODE_BLEND) ||
        d.src.x < 0 || d.src.y < 0 || d.src.x + d.src.w > static_cast<int>(d.source->width) ||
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
void run(const Draw& d, const Draw* next)
{
    SDL_Renderer* r = plat::detail::renderer();
    switch (d.op) {
    case Draw::CLEAR:
        // Cleared only to be drawn over entirely.
        if (next && coversFrame(r, *next)) return;
        [[fallthrough]];
    case Draw::FILL:
        SDL_SetRenderDrawBlendMode(r, d.op == Draw::CLEAR ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r, d.colour[0], d.colour[1], d.colour[2], d.colour[3]);
        if (d.op == Draw::CLEAR) SDL_RenderClear(r);
        else SDL_RenderFillRect(r, &d.dst);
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
        if (d.angle != 0.0 && plat::detail::drawTurned(r, t, d)) return;
        SDL_SetTextureBlendMode(t, blend);
        SDL_SetTextureAlphaMod(t, d.alpha);
        SDL_RenderCopyEx(r, t, &d.src, &d.dst, d.angle, nullptr, d.flip);
        return;
    }
    }
}

// The pictures the pending draws will decode, queued first for the workers
// (those queued for later move ahead) before the draws run one by one (each
// takes its own, or decodes it when no worker has come to it): a new
// screen's first frame decodes its pictures at once rather than in turn. Their
// failures are told by the draws, in order, as when each decodes its own.
void decodeNewPictures()
{
    FrameDraws& f = frameDraws();
    std::vector<plat::PictureSource*>& fresh = f.fresh;
    fresh.clear();
    for (std::size_t i = f.ran; i < f.pending.size(); ++i) {
        plat::PictureSource* s = f.pending[i].source;
        if (f.pending[i].op != Draw::COPY || !s || s->texture || s->plain || s->pixels || s->path.empty() || s->lost ||
            std::find(fresh.begin(), fresh.end(), s) != fresh.end())
            continue;
        fresh.push_back(s);
    }
    if (fresh.size() < 2) return;
    const Uint32 plain = plainFormat(plat::detail::renderer());
    std::size_t incoming = 0;
    for (plat::PictureSource* s : fresh) {
        if (!s->job) incoming += pixelBytesOf(*s);
        queueDecoding(*s, plain, true);
    }
    makeRoomFor(incoming);
}

// Runs the pending draws not run yet.
void runPending()
{
    FrameDraws& f = frameDraws();
    for (; f.ran < f.pending.size(); ++f.ran)
        run(f.pending[f.ran], f.ran + 1 < f.pending.size() ? &f.pending[f.ran + 1] : nullptr);
}

}  // namespace

void recordDraw(const Draw& d)
{
    if (plat::detail::renderer()) frameDraws().pending.push_back(d);
}

void recordCopy(plat::PictureImpl& p, const SDL_Rect& src, const SDL_Rect& dst, double angle, SDL_RendererFlip flip,
                SDL_BlendMode blend, Uint8 alpha)
{
    if (!p.source || !plat::detail::renderer()) return;
    markUsed(*p.source);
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
    recordDraw(d);
    plat::detail::countCopy();
}

bool drawFrame(float fadeLevel)
{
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
    endFrameOfUse();
    return !same;
}

void forgetShownFrame()
{
    FrameDraws& f = frameDraws();
    f.shownKnown = false;
    f.shown.clear();
}

void finishDrawsOf(const PictureSource& s)
{
    FrameDraws& f = frameDraws();
    for (std::size_t i = f.ran; i < f.pending.size(); ++i)
        if (f.pending[i].source == &s) {
            runPending();
            break;
        }
    for (Draw& d : f.pending)
        if (d.source == &s) d.source = nullptr;
}

void flushDraws()
{
    runPending();
    frameDraws().pending.clear();
    frameDraws().ran = 0;
    forgetShownFrame();
}

}  // namespace plat::detail
