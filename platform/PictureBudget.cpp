// The picture budget: how many bytes of pixels the pictures keep.
//
// A picture keeps its texture once drawn, so that the next frames draw it at
// once; over a long run that would be every picture of the data tree. Past
// the budget the pictures used longest ago (drawn, or decoded ahead for a
// screen to come) let go of their pixels and are decoded again when next
// drawn or decoded ahead. The frame being drawn keeps all of its own,
// whatever they come to.
#include "Pictures.h"

#include <algorithm>
#include <vector>

namespace {

std::uint64_t g_frameOfUse = 1;
std::size_t g_budget = plat::detail::kPictureBudgetBytes;
bool g_grown = false;  // pixels kept since the last look

// While the pictures keep more than limit, the textures and pixels of the
// one used longest ago, before the frame keptFrom, go.
void keepWithin(std::size_t limit, std::uint64_t keptFrom)
{
    struct Held {
        plat::PictureSource* source;
        std::size_t bytes;
    };
    static std::vector<Held>& held = *new std::vector<Held>;
    held.clear();
    std::size_t total = 0;
    for (plat::PictureSource* s : plat::detail::allSources()) {
        const std::size_t bytes = plat::detail::keptBytes(*s);
        total += bytes;
        if (bytes > 0 && !s->path.empty() && s->lastUse < keptFrom) held.push_back({s, bytes});
    }
    if (total <= limit) return;
    std::sort(held.begin(), held.end(),
              [](const Held& a, const Held& b) { return a.source->lastUse < b.source->lastUse; });
    for (const Held& h : held) {
        if (total <= limit) break;
        plat::detail::dropPixels(*h.source);
        total -= h.bytes;
    }
}

}  // namespace

namespace plat::detail {

std::uint64_t frameOfUse() { return g_frameOfUse; }

std::size_t keptBytes(const PictureSource& s) { return textureBytesOf(s) + decodedBytes(s); }

void noteKeptPixels() { g_grown = true; }

void makeRoomFor(std::size_t incoming)
{
    // The screen shown now (drawn in the last frame) keeps its own.
    keepWithin(incoming < g_budget ? g_budget - incoming : 0, g_frameOfUse - 1);
}

std::size_t pixelBytesOf(const PictureSource& s)
{
    return static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height) * 4;
}

void endFrameOfUse()
{
    // Both checks run: each forgets what it answered.
    const bool finished = decodingFinishedSince();
    if (g_grown || finished) keepWithin(g_budget, g_frameOfUse);
    g_grown = false;
    ++g_frameOfUse;
}

}  // namespace plat::detail

namespace plat::test {

void setPictureBudget(std::size_t bytes)
{
    g_budget = bytes;
    plat::detail::noteKeptPixels();
}

}  // namespace plat::test
