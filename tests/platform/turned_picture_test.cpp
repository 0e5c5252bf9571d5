// A picture drawn turned keeps its last turn for the next draws: the frames
// must be those SDL's renderer draws when it turns the picture itself, bit
// for bit, for every angle, flip, alpha, place and texture quality.
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "PlatformTestSupport.h"
#include "platform/KGraphic.h"

using namespace platform_test;

namespace {

using vorl::testkit::Picture;
using vorl::testkit::writePng;

class TurnedPictures : public WindowTest {
protected:
    void TearDown() override
    {
        plat::test::setTurnedPictures(true);
        WindowTest::TearDown();
    }
    TempDir temp;
};

std::vector<std::uint32_t> noise(int w, int h, unsigned seed, bool opaque)
{
    std::mt19937 random(seed);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
    for (std::uint32_t& p : pixels) {
        p = random() & 0xFFFFFFu;
        const unsigned pick = random() % 4;
        const std::uint32_t alpha = opaque || pick == 0 ? 255u : pick == 1 ? 0u : random() % 256;
        p |= alpha << 24;
    }
    return pixels;
}

// A ring of noise: clear beyond its outer edge and inside its hole, as the
// game's wheels are, so that a turn has clear corners and a clear middle.
std::vector<std::uint32_t> ring(int side, double inner, double outer, unsigned seed)
{
    std::vector<std::uint32_t> pixels = noise(side, side, seed, false);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double dx = x + 0.5 - side / 2.0, dy = y + 0.5 - side / 2.0, d = std::sqrt(dx * dx + dy * dy);
            if (d < inner || d > outer) pixels[static_cast<std::size_t>(y) * side + x] = 0;
        }
    return pixels;
}

}  // namespace

TEST_F(TurnedPictures, FramesAreThoseSdlDrawsTurningEachTime)
{
    // A background of noise, a picture of noise with every kind of alpha in
    // an array, and the same kind of picture in a file.
    std::vector<std::uint32_t> backPixels = noise(800, 600, 1, true);
    std::vector<std::uint32_t> arrayPixels = noise(61, 47, 2, false);
    KGraphic back, fromArray, fromFile;
    ASSERT_TRUE(back.makePictureFromArray(backPixels.data(), 800, 600, true));
    ASSERT_TRUE(fromArray.makePictureFromArray(arrayPixels.data(), 61, 47, true));
    Picture filePicture(38, 52);
    filePicture.pixels = noise(38, 52, 3, false);
    const std::string file = temp.path() + "/ring.png";
    writePng(file, filePicture);
    ASSERT_TRUE(fromFile.loadPicture(file, true, true));
    KGraphic wheel;
    Picture wheelPicture(150, 150);
    wheelPicture.pixels = ring(150, 41.5, 73.2, 4);
    const std::string wheelFile = temp.path() + "/wheel.png";
    writePng(wheelFile, wheelPicture);
    ASSERT_TRUE(wheel.loadPicture(wheelFile, true, true));

    struct Case {
        KGraphic* picture;
        float angle, alpha;
        bool flipX, flipY;
        int x, y;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {&fromArray, 16.0f, 1.0f, false, false, 300, 200},  {&fromArray, 29.5f, 1.0f, false, false, 301, 203},
        {&fromArray, -7.3f, 0.5f, false, false, 10, 10},    {&fromArray, 45.0f, 1.0f, true, false, 400, 300},
        {&fromArray, 123.4f, 0.8f, false, true, 500, 100},  {&fromArray, -200.7f, 1.0f, true, true, 100, 400},
        {&fromArray, 359.9f, 1.0f, false, false, 650, 450}, {&fromArray, 33.0f, 1.0f, false, false, -25, -20},
        {&fromArray, 61.0f, 1.0f, false, false, 770, 570},  {&fromArray, 90.0f, 1.0f, false, false, 200, 200},
        {&fromFile, 12.25f, 1.0f, false, false, 350, 250},  {&fromFile, -80.0f, 0.3f, true, false, 0, 560},
        {&fromFile, 0.01f, 1.0f, false, false, 420, 20},
        {&wheel, 7.5f, 1.0f, false, false, 300, 200},       {&wheel, 45.0f, 1.0f, false, false, 320, 210},
        {&wheel, -133.3f, 0.6f, true, false, 100, 100},     {&wheel, 200.1f, 1.0f, false, true, 700, 500},
        {&wheel, 31.7f, 1.0f, true, true, -60, 480},
    };
    // clang-format on
    auto frame = [&](const Case& c, float angle) {
        KGraphic::setView(0, 0, 0, 1, true);
        back.blitRect(0, 0, 800, 600, 0, 0);
        c.picture->blitAlphaRectFx(0, 0, c.picture->getWidth(), c.picture->getHeight(), c.x, c.y, angle, 1.0f, c.alpha,
                                   c.flipX, c.flipY);
        window->flipBackBuffer();
        return plat::test::lastFrame();
    };
    auto blank = [&] {
        KGraphic::setView(0, 0, 0, 1, true);
        window->flipBackBuffer();
    };
    for (bool smooth : {true, false}) {
        KGraphic::setTextureQuality(smooth);
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "angle " << c.angle << " alpha " << c.alpha << " flips " << c.flipX
                                              << c.flipY << " at " << c.x << "," << c.y << " smooth " << smooth);
            plat::test::setTurnedPictures(false);
            blank();
            const std::vector<std::uint32_t> bySdl = frame(c, c.angle);
            plat::test::setTurnedPictures(true);
            // Turned anew, then kept, then turned anew after another turn.
            for (float angle : {c.angle, c.angle, c.angle + 1.0f, c.angle}) {
                blank();
                const std::vector<std::uint32_t> kept = frame(c, angle);
                if (angle != c.angle) continue;
                std::size_t differing = 0, first = 0;
                for (std::size_t i = 0; i < kept.size(); ++i)
                    if (kept[i] != bySdl[i] && differing++ == 0) first = i;
                EXPECT_EQ(differing, 0u) << "first at (" << first % 800 << ", " << first / 800 << ")";
            }
        }
    }
    KGraphic::setTextureQuality(true);
}
