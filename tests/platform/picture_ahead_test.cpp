// Pictures decoded for drawing on worker threads ahead of their first draw,
// and the budget that bounds the pixels kept for pictures not on screen.
#include <string>
#include <vector>

#include "PlatformTestSupport.h"
#include "platform/KGraphic.h"

using namespace platform_test;

namespace {

using vorl::testkit::Picture;
using vorl::testkit::writePng;

class PicturesAhead : public PlainViewTest {
protected:
    void TearDown() override
    {
        plat::test::awaitDecoding();
        PlainViewTest::TearDown();
    }
    // A w x h picture file of one colour, loaded.
    void load(KGraphic& picture, const std::string& name, int w, int h, std::uint32_t argb)
    {
        const std::string file = temp.path() + "/" + name;
        writePng(file, Picture(w, h, argb));
        ASSERT_TRUE(picture.loadPicture(file, true, true));
    }
    TempDir temp;
};

TEST_F(PicturesAhead, APictureDecodedAheadIsDrawnWithoutADecodeOnTheDrawingThread)
{
    KGraphic red, green, never;
    load(red, "red.png", 40, 30, 0xFFFF0000u);
    load(green, "green.png", 300, 260, 0xFF00FF00u);  // large and opaque: drawn as a plain copy
    KGraphic::decodeAhead({&red, nullptr, &never, &green, &red});
    plat::test::awaitDecoding();
    const plat::test::PictureDecodes before = plat::test::pictureDecodes();

    green.blitRect(0, 0, 300, 260, 0, 0);
    red.blitRect(0, 0, 40, 30, 400, 0);
    window->flipBackBuffer();
    EXPECT_TRUE(pixelNear(299, 259, 0x00FF00));
    EXPECT_TRUE(pixelNear(439, 29, 0xFF0000));
    const plat::test::PictureDecodes after = plat::test::pictureDecodes();
    EXPECT_EQ(after.drawing, before.drawing);
    EXPECT_EQ(after.ahead, before.ahead) << "each was decoded once, before the frame";

    // Drawn, a picture is not decoded ahead again.
    KGraphic::decodeAhead({&red, &green});
    plat::test::awaitDecoding();
    EXPECT_EQ(plat::test::pictureDecodes().ahead, after.ahead);
}

TEST_F(PicturesAhead, AFileChangedSinceItWasDecodedAheadIsDrawnAsItIsNow)
{
    KGraphic picture;
    load(picture, "p.png", 20, 20, 0xFFFF0000u);
    KGraphic::decodeAhead({&picture});
    plat::test::awaitDecoding();
    writePng(temp.path() + "/p.png", Picture(20, 20, 0xFF0000FFu));
    picture.blitRect(0, 0, 20, 20, 0, 0);
    window->flipBackBuffer();
    EXPECT_TRUE(pixelNear(10, 10, 0x0000FF));
}

// Past the budget the pictures drawn longest ago let go of their pixels and
// are decoded again when next drawn; those of the frame drawn keep theirs
// whatever they come to.
TEST_F(PicturesAhead, PastTheBudgetThePicturesDrawnLongestAgoAreDecodedAgainWhenNeeded)
{
    KGraphic a, b, c;
    load(a, "a.png", 64, 64, 0xFFFF0000u);
    load(b, "b.png", 64, 64, 0xFF00FF00u);
    load(c, "c.png", 64, 64, 0xFF0000FFu);
    const int texturesBefore = plat::test::pictureMemory().textures;
    plat::test::setPictureBudget(0);
    a.blitRect(0, 0, 64, 64, 0, 0);
    b.blitRect(0, 0, 64, 64, 100, 0);
    window->flipBackBuffer();
    EXPECT_EQ(plat::test::pictureMemory().textures - texturesBefore, 2) << "both are on screen";

    plat::test::setPictureBudget(2 * 64 * 64 * 4);
    c.blitRect(0, 0, 64, 64, 200, 0);
    window->flipBackBuffer();
    EXPECT_EQ(plat::test::pictureMemory().textures - texturesBefore, 2) << "one of a and b went";

    const auto decodes = [] { return plat::test::pictureDecodes().drawing + plat::test::pictureDecodes().ahead; };
    const long before = decodes();
    a.blitRect(0, 0, 64, 64, 0, 0);
    b.blitRect(0, 0, 64, 64, 100, 0);
    c.blitRect(0, 0, 64, 64, 200, 0);
    window->flipBackBuffer();
    EXPECT_TRUE(pixelNear(32, 32, 0xFF0000));
    EXPECT_TRUE(pixelNear(132, 32, 0x00FF00));
    EXPECT_TRUE(pixelNear(232, 32, 0x0000FF));
    EXPECT_EQ(decodes(), before + 1) << "only the one that went is decoded again";
}

// Pictures asked for ahead make room before they decode, from those not on
// the screen shown now, so the pictures do not hold more than the budget
// while a screen to come decodes.
TEST_F(PicturesAhead, PicturesAskedForAheadMakeRoomFromThoseNotOnScreen)
{
    KGraphic a, b, c;
    load(a, "a.png", 64, 64, 0xFFFF0000u);
    load(b, "b.png", 64, 64, 0xFF00FF00u);
    load(c, "c.png", 64, 64, 0xFF0000FFu);
    const int texturesBefore = plat::test::pictureMemory().textures;
    plat::test::setPictureBudget(2 * 64 * 64 * 4);
    a.blitRect(0, 0, 64, 64, 0, 0);
    b.blitRect(0, 0, 64, 64, 100, 0);
    window->flipBackBuffer();
    for (int frame = 0; frame < 2; ++frame) {
        b.blitRect(0, 0, 64, 64, 100, 0);
        window->flipBackBuffer();
    }
    ASSERT_EQ(plat::test::pictureMemory().textures - texturesBefore, 2);

    KGraphic::decodeAhead({&c});
    EXPECT_EQ(plat::test::pictureMemory().textures - texturesBefore, 1) << "a, off screen, went at once";
    plat::test::awaitDecoding();
    const plat::test::PictureDecodes before = plat::test::pictureDecodes();
    b.blitRect(0, 0, 64, 64, 100, 0);
    c.blitRect(0, 0, 64, 64, 200, 0);
    window->flipBackBuffer();
    EXPECT_TRUE(pixelNear(132, 32, 0x00FF00));
    EXPECT_TRUE(pixelNear(232, 32, 0x0000FF));
    EXPECT_EQ(plat::test::pictureDecodes().drawing, before.drawing) << "b kept its texture, c came decoded";
}

}  // namespace
