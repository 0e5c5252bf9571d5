// A large opaque picture keeps its pixels in the window surface's format for
// its plain copies, and makes its pixels with alpha again from those for its
// other draws: the frames must be those drawn from its pixels with alpha
// alone, bit for bit, whatever the order of its draws.
#include <cstdint>
#include <random>
#include <vector>

#include "PlatformTestSupport.h"
#include "platform/KGraphic.h"

using namespace platform_test;

namespace {

using vorl::testkit::Picture;
using vorl::testkit::writePng;

class PlainPictures : public WindowTest {
protected:
    void TearDown() override
    {
        plat::test::setPlainPictures(true);
        WindowTest::TearDown();
    }
    TempDir temp;
};

std::vector<std::uint32_t> opaqueNoise(int w, int h, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
    for (std::uint32_t& p : pixels) p = 0xFF000000u | (random() & 0xFFFFFFu);
    return pixels;
}

}  // namespace

TEST_F(PlainPictures, FramesAreThoseOfThePicturesWithAlpha)
{
    std::vector<std::uint32_t> backPixels = opaqueNoise(800, 600, 1);
    KGraphic back;
    ASSERT_TRUE(back.makePictureFromArray(backPixels.data(), 800, 600, true));
    Picture wallPicture(300, 260);
    wallPicture.pixels = opaqueNoise(300, 260, 2);
    const std::string wallFile = temp.path() + "/wall.png";
    writePng(wallFile, wallPicture);
    Picture panelPicture(280, 240);
    panelPicture.pixels = opaqueNoise(280, 240, 3);
    const std::string panelFile = temp.path() + "/panel.png";
    writePng(panelFile, panelPicture);

    struct Step {
        const char* name;
        bool panel;  // else the wall
        float x1, y1, x2, y2;
        int x, y;
        float angle, zoom, alpha;
        bool flipX;
    };
    // The wall is first copied plainly, the panel first dimmed; each is then
    // drawn every other way and copied plainly again.
    const std::vector<Step> steps = {
        {"wall plain", false, 0, 0, 300, 260, 100, 50, 0, 1, 1, false},
        {"wall off the frame", false, 0, 0, 300, 260, -40, 500, 0, 1, 1, false},
        {"wall in part", false, 10, 20, 210, 120, 300, 300, 0, 1, 1, false},
        {"wall dimmed", false, 0, 0, 300, 260, 200, 100, 0, 1, 0.5f, false},
        {"wall zoomed", false, 0, 0, 300, 260, 250, 150, 0, 1.5f, 1, false},
        {"wall flipped", false, 0, 0, 300, 260, 120, 80, 0, 1, 1, true},
        {"wall turned", false, 0, 0, 300, 260, 260, 170, 30, 1, 1, false},
        {"wall plain again", false, 0, 0, 300, 260, 101, 52, 0, 1, 1, false},
        {"panel dimmed", true, 0, 0, 280, 240, 400, 200, 0, 1, 0.7f, false},
        {"panel plain", true, 0, 0, 280, 240, 410, 210, 0, 1, 1, false},
    };
    auto frames = [&](bool plain) {
        plat::test::setPlainPictures(plain);
        KGraphic wall, panel;
        EXPECT_TRUE(wall.loadPicture(wallFile, true, true));
        EXPECT_TRUE(panel.loadPicture(panelFile, true, true));
        std::vector<std::vector<std::uint32_t>> out;
        for (const Step& s : steps) {
            KGraphic::setView(0, 0, 0, 1, true);
            back.blitRect(0, 0, 800, 600, 0, 0);
            (s.panel ? panel : wall)
                .blitAlphaRectFx(s.x1, s.y1, s.x2, s.y2, s.x, s.y, s.angle, s.zoom, s.alpha, s.flipX, false);
            window->flipBackBuffer();
            out.push_back(plat::test::lastFrame());
        }
        return out;
    };
    const auto withAlphaOnly = frames(false);
    const auto withPlain = frames(true);
    ASSERT_EQ(withAlphaOnly.size(), withPlain.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].name);
        std::size_t differing = 0, first = 0;
        for (std::size_t p = 0; p < withPlain[i].size(); ++p)
            if (withPlain[i][p] != withAlphaOnly[i][p] && differing++ == 0) first = p;
        EXPECT_EQ(differing, 0u) << "first at (" << first % 800 << ", " << first / 800 << ")";
    }
}
