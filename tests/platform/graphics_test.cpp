// Pictures and drawing, checked on the pixels of the shown frame (software
// renderer under the dummy video driver).
#include "PlatformTestSupport.h"
#include "platform/KGraphic.h"

using namespace platform_test;

namespace {

// A 4 x 2 picture whose every pixel has its own colour.
std::uint32_t texel(int x, int y) {
    return 0xFF000000u | static_cast<std::uint32_t>(40 + 50 * x) << 16 | static_cast<std::uint32_t>(40 + 100 * y) << 8 | 7u;
}

class Pictures : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) pixels[y * 4 + x] = texel(x, y);
        ASSERT_TRUE(picture.makePictureFromArray(pixels, 4, 2, true));
        KGraphic::setTextureQuality(false);
        KGraphic::setClearColor(0, 0, 0, 1);
        KGraphic::setView(0, 0, 0, 1, true);
    }
    void TearDown() override {
        KGraphic::setTextureQuality(true);
        WindowTest::TearDown();
    }
    std::uint32_t pixels[8] = {};
    KGraphic picture;
};

struct Probe {
    int x, y;
    std::uint32_t rgb;   // 0xRRGGBB; texel colours through rgbOf(texel())
};

void expectProbes(const std::vector<Probe>& probes, int tolerance = 0) {
    for (const Probe& p : probes) EXPECT_TRUE(pixelNear(p.x, p.y, p.rgb, tolerance));
}

TEST_F(Pictures, BlitAlphaRectCopiesTheSourceRectangleWithEachFlip) {
    struct Case {
        bool flipX, flipY;
        int topLeftX, topLeftY;   // texel shown at the destination's top-left
    };
    const Case cases[] = {{false, false, 1, 0}, {true, false, 2, 0}, {false, true, 1, 1}, {true, true, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flipX " << c.flipX << " flipY " << c.flipY);
        KGraphic::setView(0, 0, 0, 1, true);
        // Source (1, 0)-(3, 2): right and bottom exclusive, so 2 x 2 texels.
        picture.blitAlphaRect(1, 0, 3, 2, 100, 50, c.flipX, c.flipY);
        window->flipBackBuffer();
        const int otherX = c.topLeftX == 1 ? 2 : 1;
        const int otherY = 1 - c.topLeftY;
        expectProbes({
            {100, 50, rgbOf(texel(c.topLeftX, c.topLeftY))},
            {101, 50, rgbOf(texel(otherX, c.topLeftY))},
            {100, 51, rgbOf(texel(c.topLeftX, otherY))},
            {101, 51, rgbOf(texel(otherX, otherY))},
            {99, 50, 0}, {102, 50, 0}, {100, 49, 0}, {100, 52, 0},
        });
    }
}

TEST_F(Pictures, ZoomScalesAboutTheCentre) {
    // 4 x 2 at (200, 100), zoom 2: 8 x 4 at (198, 99).
    picture.blitAlphaRectFx(0, 0, 4, 2, 200, 100, 0, 2, 1);
    window->flipBackBuffer();
    expectProbes({
        {198, 99, rgbOf(texel(0, 0))}, {199, 100, rgbOf(texel(0, 0))}, {200, 99, rgbOf(texel(1, 0))},
        {205, 102, rgbOf(texel(3, 1))}, {198, 101, rgbOf(texel(0, 1))},
        {197, 99, 0}, {206, 99, 0}, {198, 98, 0}, {198, 103, 0},
    });
}

TEST_F(Pictures, AGrowingAngleTurnsCounterClockwiseAboutTheCentre) {
    // 4 x 2 at (300, 100), centre (302, 101): turned by +90 it stands 2 x 4 at
    // (301, 99), its right end on top.
    picture.blitAlphaRectFx(0, 0, 4, 2, 300, 100, 90, 1, 1);
    window->flipBackBuffer();
    expectProbes({
        {301, 99, rgbOf(texel(3, 0))}, {302, 99, rgbOf(texel(3, 1))},
        {301, 102, rgbOf(texel(0, 0))}, {302, 102, rgbOf(texel(0, 1))},
        {300, 100, 0}, {303, 100, 0}, {301, 98, 0}, {301, 103, 0},
    });
}

TEST_F(Pictures, AlphaAndZoomLimits) {
    std::uint32_t red[100];
    std::fill(std::begin(red), std::end(red), 0xFFFF0000u);
    KGraphic solid;
    ASSERT_TRUE(solid.makePictureFromArray(red, 10, 10, true));
    KGraphic::setClearColor(0, 0, 1, 1);
    KGraphic::setView(0, 0, 0, 1, true);
    solid.blitAlphaRectFx(0, 0, 10, 10, 10, 10, 0, 1, 0.5f);    // half over blue
    solid.blitAlphaRectFx(0, 0, 10, 10, 30, 10, 0, 1, 0.0f);    // nothing
    solid.blitAlphaRectFx(0, 0, 10, 10, 50, 10, 0, 0, 1.0f);    // nothing
    solid.blitAlphaRectFx(0, 0, 10, 10, 70, 10, 0, 1, -1.0f);   // nothing
    solid.blitAlphaRectFx(0, 0, 10, 10, 90, 10, 0, 1, 3.0f);    // clamped to 1
    window->flipBackBuffer();
    expectProbes({{15, 15, 0x80007F}}, 3);
    expectProbes({{35, 15, 0x0000FF}, {55, 15, 0x0000FF}, {75, 15, 0x0000FF}, {95, 15, 0xFF0000}});
    KGraphic::setClearColor(0, 0, 0, 1);
}

TEST_F(Pictures, BlendedBlitsUseThePicturesAlphaAndOpaqueOnesDoNot) {
    std::uint32_t halfRed[4] = {0x80FF0000u, 0x80FF0000u, 0x00FF0000u, 0x00FF0000u};
    KGraphic translucent;
    ASSERT_TRUE(translucent.makePictureFromArray(halfRed, 2, 2, true));
    KGraphic::setClearColor(1, 1, 1, 1);
    KGraphic::setView(0, 0, 0, 1, true);
    translucent.blitAlphaRect(0, 0, 2, 2, 10, 10);
    translucent.blitRect(0, 0, 2, 2, 20, 10);
    window->flipBackBuffer();
    expectProbes({{10, 10, 0xFD7E7E}}, 3);
    expectProbes({{10, 11, 0xFFFFFF}, {20, 10, 0xFF0000}, {20, 11, 0xFF0000}});
    KGraphic::setClearColor(0, 0, 0, 1);
}

TEST_F(Pictures, LaterDrawsCoverEarlierOnes) {
    picture.blitAlphaRect(0, 0, 4, 2, 10, 10);
    picture.blitAlphaRect(3, 1, 4, 2, 11, 10);   // one texel over the first picture
    window->flipBackBuffer();
    expectProbes({{10, 10, rgbOf(texel(0, 0))}, {11, 10, rgbOf(texel(3, 1))}, {12, 10, rgbOf(texel(2, 0))}});
}

TEST_F(Pictures, DrawRectIsTruncatedWithExclusiveEdgesAndByteColours) {
    KGraphic::drawRect(10.7f, 20.2f, 13.9f, 22.0f, 128, 64, 255, 1);    // x 10..12, y 20..21
    KGraphic::drawRect(43.0f, 22.0f, 40.0f, 20.0f, 300, -5, 10, 1);      // reversed, clamped
    KGraphic::drawRect(60, 20, 60, 30, 255, 255, 255, 1);                // empty
    KGraphic::drawRect(70, 20, 72, 22, 128, 64, 255, 0.5f);              // half over black
    window->flipBackBuffer();
    expectProbes({
        {10, 20, 0x8040FF}, {12, 21, 0x8040FF}, {13, 20, 0}, {10, 22, 0}, {9, 20, 0}, {10, 19, 0},
        {40, 20, 0xFF000A}, {42, 21, 0xFF000A}, {43, 20, 0}, {40, 22, 0},
        {60, 25, 0},
    });
    expectProbes({{70, 20, 0x402080}, {71, 21, 0x402080}}, 2);
}

TEST_F(Pictures, DrawRotatedRepeatsThePictureOpaqueAndClipped) {
    std::uint32_t four[4] = {0xFFFF0000u, 0x0000FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    KGraphic tile;
    ASSERT_TRUE(tile.makePictureFromArray(four, 2, 2, true));
    // Extent 2 over 8 x 8: four tiles of 4 x 4, each the picture doubled.
    tile.drawRotated(400, 300, 8, 8, 2, 0);
    // Extent 1.5 over 8 x 8: tiles of 5.33 pixels, the second one cut at 8.
    tile.drawRotated(500, 300, 8, 8, 1.5f, 0);
    window->flipBackBuffer();
    expectProbes({
        {400, 300, 0xFF0000}, {402, 300, 0x00FF00},   // transparent texel drawn opaque
        {400, 302, 0x0000FF}, {403, 303, 0xFFFFFF},
        {404, 300, 0xFF0000}, {407, 307, 0xFFFFFF}, {404, 304, 0xFF0000},
        {408, 300, 0}, {400, 308, 0}, {399, 300, 0},
        {500, 300, 0xFF0000}, {504, 300, 0x00FF00}, {504, 304, 0xFFFFFF}, {505, 305, 0xFF0000},
        {507, 300, 0xFF0000}, {508, 300, 0}, {500, 308, 0},
    });
}

TEST(PictureFiles, LoadingByNameAndContents) {
    ensurePlatform();
    plat::test::reset();
    const TempDir temp;
    const std::string dir = temp.path() + "/";
    const std::vector<std::uint32_t> argb = {0xFFFF0000u, 0x00000000u, 0x8000FF00u, 0xFF0000FFu};
    const std::string tga = tgaBytes(2, 2, argb);
    writeFile(dir + "pic.tga", tga);
    writeFile(dir + "pic.tga.old", tga);      // ".tga" in the name: read as TGA
    writeFile(dir + "pic.png.bak", tga);      // TGA bytes without the name: not recognised
    writeFile(dir + "garbage.png", "not a picture at all");
    writeFile(dir + "wide.tga", tgaBytes(4097, 1, std::vector<std::uint32_t>(4097, 0xFFFFFFFFu)));
    writeFile(dir + "edge.tga", tgaBytes(4096, 1, std::vector<std::uint32_t>(4096, 0xFFFFFFFFu)));

    struct Case {
        std::string file;
        bool loads;
        float width, height;
    };
    const Case cases[] = {
        {dir + "pic.tga", true, 2, 2},
        {dir + "pic.tga.old", true, 2, 2},
        {dir + "pic.png.bak", false, 0, 0},
        {dir + "garbage.png", false, 0, 0},
        {dir + "missing.png", false, 0, 0},
        {dir + "wide.tga", false, 0, 0},
        {dir + "edge.tga", true, 4096, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        KGraphic g;
        EXPECT_EQ(g.loadPicture(c.file, true, true), c.loads);
        EXPECT_EQ(g.getWidth(), c.width);
        EXPECT_EQ(g.getHeight(), c.height);
    }
    std::vector<std::uint32_t> big(4097, 0xFFFFFFFFu);
    KGraphic g;
    EXPECT_FALSE(g.makePictureFromArray(big.data(), 4097, 1, true));
    EXPECT_TRUE(g.makePictureFromArray(big.data(), 4096, 1, true));
}

TEST(PictureFiles, TgaPixelsAndAlphaArriveIntact) {
    ensurePlatform();
    plat::test::reset();
    const TempDir temp;
    const std::string file = temp.path() + "/pic.tga";
    writeFile(file, tgaBytes(2, 2, {0xFFFF0000u, 0x00000000u, 0x8000FF00u, 0xFF0000FFu}));
    // Loaded before any window exists: the texture comes at the first draw.
    KGraphic g;
    ASSERT_TRUE(g.loadPicture(file, true, true));
    {
        KGameWindow window;
        ASSERT_TRUE(window.createGameWindow(800, 600, 16, true, "t"));
        plat::test::setFrameCapture(true);
        KGraphic::setClearColor(1, 1, 1, 1);
        KGraphic::setView(0, 0, 0, 1, true);
        g.blitAlphaRect(0, 0, 2, 2, 0, 0);
        window.flipBackBuffer();
        EXPECT_TRUE(pixelNear(0, 0, 0xFF0000));
        EXPECT_TRUE(pixelNear(1, 0, 0xFFFFFF));
        EXPECT_TRUE(pixelNear(0, 1, 0x7EFD7E, 3));
        EXPECT_TRUE(pixelNear(1, 1, 0x0000FF));
    }
    // The picture outlived the window; a new window draws it again.
    KGameWindow window;
    ASSERT_TRUE(window.createGameWindow(800, 600, 16, true, "t"));
    KGraphic::setClearColor(0, 0, 0, 1);
    KGraphic::setView(0, 0, 0, 1, true);
    g.blitRect(0, 0, 2, 2, 10, 10);
    window.flipBackBuffer();
    EXPECT_TRUE(pixelNear(11, 11, 0x0000FF));
    EXPECT_TRUE(pixelNear(11, 10, 0x000000));
    plat::test::reset();
}

}  // namespace
