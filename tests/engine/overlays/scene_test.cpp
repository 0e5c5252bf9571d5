// A whole frame of overlapping, rotated, zoomed and faded pictures from a
// fixture tree, painted in z order and compared pixel by pixel with the same
// scene composed in software.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/resources/Graphic.h"
#include "engine/resources/ResourceManager.h"
#include "support/SceneFixture.h"

namespace {

using namespace vorl;
using namespace vorl::testkit;

// One row drives both sides of the comparison: the file and draw call given to the engine, and the
// software model. x and y place the top-left corner of the unzoomed picture, and alpha multiplies
// the alpha of each pixel.
struct Layer {
    const char* file;
    Picture picture;
    int x, y, z;
    float zoom, angle, alpha;
};

// Colours go a top left, b top right, c bottom left, d bottom right, so a turn in the wrong
// direction puts visibly wrong colours in the corners.
Picture quarters(int size, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
{
    return Picture::generate(size, size, [=](int x, int y) {
        if (y < size / 2) return x < size / 2 ? a : b;
        return x < size / 2 ? c : d;
    });
}

// The picture pixel a layer shows at screen pixel (X, Y), if any. Zoom and
// rotation act about the centre of the unscaled destination; a growing angle
// turns counter-clockwise. Only the angles 0 and 90 are needed here.
bool sourceOf(const Layer& l, int X, int Y, int& sx, int& sy)
{
    const int w = l.picture.width, h = l.picture.height;
    const int zw = static_cast<int>(std::lround(w * l.zoom)), zh = static_cast<int>(std::lround(h * l.zoom));
    // Half the growth goes to each side. For zoomed.png, 30 wide at x 60 with zoom 2, zw is 60 and
    // left is 60 + floor(-30 / 2) = 45. nearEdge repeats this arithmetic and must stay in step
    // with it.
    const int left = l.x + static_cast<int>(std::floor((w - zw) / 2.0));
    const int top = l.y + static_cast<int>(std::floor((h - zh) / 2.0));
    const int u = X - left, v = Y - top;
    if (u < 0 || v < 0 || u >= zw || v >= zh) return false;
    // u and v are not negative here, so the cast rounds down: at zoom 2, screen offsets 0 and 1
    // both read picture pixel 0.
    const int pu = static_cast<int>(u / l.zoom), pv = static_cast<int>(v / l.zoom);
    if (l.angle == 90.0f) {
        // The top-left screen pixel reads the top-right picture pixel: in turned.png, 40 wide,
        // offset (0, 0) gives sx 39, sy 0, which is blue. Width and height of the box are not
        // swapped, so this holds for square pictures only.
        sx = w - 1 - pv;
        sy = pu;
    } else {
        sx = pu;
        sy = pv;
    }
    return true;
}

// Within a pixel of a layer's outline, where rasterising may differ.
bool nearEdge(const Layer& l, int X, int Y)
{
    const int w = l.picture.width, h = l.picture.height;
    const int zw = static_cast<int>(std::lround(w * l.zoom)), zh = static_cast<int>(std::lround(h * l.zoom));
    const int left = l.x + static_cast<int>(std::floor((w - zw) / 2.0));
    const int top = l.y + static_cast<int>(std::floor((h - zh) / 2.0));
    // The band is two pixels wide on each side, one outside the outline and one inside. With left
    // 45 and zw 60 it takes columns 44, 45, 104 and 105.
    const bool inOuter = X >= left - 1 && X <= left + zw && Y >= top - 1 && Y <= top + zh;
    const bool inInner = X >= left + 1 && X < left + zw - 1 && Y >= top + 1 && Y < top + zh - 1;
    return inOuter && !inInner;
}

// The result is always opaque. Red 224 at alpha 0.5 over red 60 gives 112 + 30 = 142; a pixel with
// alpha 0 leaves what lies under it unchanged.
std::uint32_t blend(std::uint32_t under, std::uint32_t over, float alpha)
{
    const float a = static_cast<float>((over >> 24) & 0xFF) / 255.0f * alpha;
    std::uint32_t out = 0xFF000000u;
    for (int shift : {16, 8, 0}) {
        const float c = channel(over, shift) * a + channel(under, shift) * (1.0f - a);
        out |= static_cast<std::uint32_t>(std::lround(c)) << shift;
    }
    return out;
}

class Scene : public SceneTest {};

TEST_F(Scene, OverlappingRotatedAndFadedPicturesInZOrder)
{
    const std::uint32_t red = 0xFFE02020u, green = 0xFF20C040u, blue = 0xFF3040E0u, yellow = 0xFFF0E030u;
    // clang-format off
    std::vector<Layer> layers = {
        {"bg.png", Picture::generate(220, 160,
                                     [](int x, int y) {
                                         // Red follows x and green follows y, so no two background
                                         // pixels are alike and a shifted picture shows up. Both
                                         // sizes stay below 256, so each value fits its channel.
                                         return argb(255, static_cast<unsigned>(x), static_cast<unsigned>(y),
                                                     static_cast<unsigned>(255 - x));
                                     }),
         40, 40, 0, 1, 0, 1},
        {"faded.png", quarters(60, red, green, blue, yellow), 80, 70, 10, 1, 0, 0.5f},
        {"turned.png", quarters(40, yellow, blue, green, red), 120, 100, 20, 1, 90, 1},
        {"zoomed.png", Picture(30, 30, 0xFF30D0D0u), 60, 120, 5, 2, 0, 1},
        // Half opaque magenta, half see-through (a TGA with its alpha).
        {"window.tga",
         Picture::generate(50, 20, [](int x, int) { return x < 25 ? 0xFFD020D0u : 0x00FFFFFFu; }), 170, 60, 15, 1, 0,
         1},
        {"turnedfaded.png", quarters(30, green, red, yellow, blue), 200, 150, 25, 1, 90, 0.75f},
    };
    // clang-format on
    for (const Layer& l : layers) {
        // Odd z values (5, 15 and 25) go into a subfolder, yet every picture is later fetched by
        // its bare file name, so the walk has to reach nested folders too.
        const std::string path = data(std::string("data/gfx/") + (l.z % 2 ? "a/" : "") + l.file);
        if (std::string(l.file).find(".tga") != std::string::npos) writeTga(path, l.picture);
        else writePng(path, l.picture);
    }
    walk("data\\gfx\\");

    // Queued out of z order; painted in z order.
    std::vector<std::unique_ptr<PaintOverlay>> overlays;
    for (const Layer& l : layers) {
        Graphic* g = dynamic_cast<Graphic*>(Singleton<ResourceManager>::instance()->get(l.file));
        ASSERT_NE(g, nullptr) << l.file;
        // The lambda runs only while the frame is painted. It keeps a reference into layers, so
        // that vector must not grow or go away before frame() returns.
        overlays.push_back(std::make_unique<PaintOverlay>(
            [g, &l] {
                g->setZoom(l.zoom);
                g->setAngle(l.angle);
                g->setAlpha(l.alpha);
                g->draw(l.x, l.y);
            },
            l.z));
    }
    // These indices queue the z values 20, 0, 15, 10, 25, 5.
    for (int i : {2, 0, 4, 1, 5, 3}) overlays[static_cast<std::size_t>(i)]->draw();
    frame();

    std::vector<const Layer*> byZ;
    for (const Layer& l : layers) byZ.push_back(&l);
    // An unstable sort is enough because all z values differ. Two layers with equal z would have
    // to follow the queue order above, which byZ does not know.
    std::sort(byZ.begin(), byZ.end(), [](const Layer* a, const Layer* b) { return a->z < b->z; });
    Picture expected(800, 600, 0xFF000000u);
    std::vector<bool> mask(expected.pixels.size(), true);
    for (int Y = 0; Y < 600; ++Y) {
        for (int X = 0; X < 800; ++X) {
            std::uint32_t colour = 0xFF000000u;
            for (const Layer* l : byZ) {
                // A layer's outline is masked out even where a higher layer covers it.
                if (nearEdge(*l, X, Y)) mask[static_cast<std::size_t>(Y) * 800 + X] = false;
                int sx = 0, sy = 0;
                // Layers are blended from the lowest z up, each over the colour so far; another
                // order would give other colours wherever a see-through layer overlaps.
                if (sourceOf(*l, X, Y, sx, sy)) colour = blend(colour, l->picture.at(sx, sy), l->alpha);
            }
            expected.at(X, Y) = colour;
        }
    }
    EXPECT_EQ(compareFrame(expected, 3, failureFolder(), "scene", &mask), "");
}

}  // namespace
