// Pictures and drawing, checked on the pixels of the shown frame (software
// renderer under the dummy video driver).
#include <sys/stat.h>

#include "PlatformTestSupport.h"
#include "platform/KGraphic.h"

using namespace platform_test;

namespace {

// A 4 x 2 picture whose every pixel has its own colour.
std::uint32_t texel(int x, int y)
{
    // Red tells the column (40, 90, 140, 190) and green the row (40, 140), so a wrong pixel shows
    // which texel landed there. For example texel(3, 1) is 0xFFBE8C07. No texel is black, which
    // keeps the picture apart from the black background.
    return 0xFF000000u | static_cast<std::uint32_t>(40 + 50 * x) << 16 | static_cast<std::uint32_t>(40 + 100 * y) << 8 |
           7u;
}

// Gives each test a window, the 4 x 2 picture and a black frame to draw on. The KGraphic settings
// are static, so they are shared by all pictures and outlast a test unless they are put back.
class Pictures : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) pixels[y * 4 + x] = texel(x, y);
        // A failed assertion here ends the set-up, and GoogleTest then skips the test body but
        // still runs TearDown.
        ASSERT_TRUE(picture.makePictureFromArray(pixels, 4, 2, true));
        // Set before anything is drawn, because the probes compare single texels exactly, even in
        // a picture drawn at twice its size.
        KGraphic::setTextureQuality(false);
        KGraphic::setClearColor(0, 0, 0, 1);
        KGraphic::setView(0, 0, 0, 1, true);
    }
    void TearDown() override
    {
        // Puts the static setting back, so that tests outside this fixture do not inherit the
        // false from SetUp.
        KGraphic::setTextureQuality(true);
        WindowTest::TearDown();
    }
    std::uint32_t pixels[8] = {};
    KGraphic picture;
};

struct Probe {
    int x, y;
    std::uint32_t rgb;  // 0xRRGGBB; texel colours through rgbOf(texel())
};

// Uses EXPECT, so one wrong pixel does not hide the results of the others. A tolerance of 0 asks
// for the exact colour; blended colours need a little room for rounding.
void expectProbes(const std::vector<Probe>& probes, int tolerance = 0)
{
    for (const Probe& p : probes) EXPECT_TRUE(pixelNear(p.x, p.y, p.rgb, tolerance));
}

TEST_F(Pictures, BlitAlphaRectCopiesTheSourceRectangleWithEachFlip)
{
    struct Case {
        bool flipX, flipY;
        int topLeftX, topLeftY;  // texel shown at the destination's top-left
    };
    // The source columns are 1 and 2 and the rows 0 and 1. Without a flip texel (1, 0) comes
    // first; flipX brings column 2 to the left and flipY brings row 1 to the top. The flips change
    // the order inside the rectangle, never which texels are taken.
    const Case cases[] = {{false, false, 1, 0}, {true, false, 2, 0}, {false, true, 1, 1}, {true, true, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flipX " << c.flipX << " flipY " << c.flipY);
        // Each case starts a new frame, so pixels of the case before cannot satisfy its probes.
        KGraphic::setView(0, 0, 0, 1, true);
        // Source (1, 0)-(3, 2): right and bottom exclusive, so 2 x 2 texels.
        picture.blitAlphaRect(1, 0, 3, 2, 100, 50, c.flipX, c.flipY);
        window->flipBackBuffer();
        // Only two columns and two rows take part, so the other one follows from the first: column
        // 2 for 1, row 1 for 0.
        const int otherX = c.topLeftX == 1 ? 2 : 1;
        const int otherY = 1 - c.topLeftY;
        // The four inner probes check every drawn pixel, and the four outer ones lie just beyond
        // the left, right, top and bottom edges, where an inclusive edge would show.
        expectProbes({
            {100, 50, rgbOf(texel(c.topLeftX, c.topLeftY))},
            {101, 50, rgbOf(texel(otherX, c.topLeftY))},
            {100, 51, rgbOf(texel(c.topLeftX, otherY))},
            {101, 51, rgbOf(texel(otherX, otherY))},
            {99, 50, 0},
            {102, 50, 0},
            {100, 49, 0},
            {100, 52, 0},
        });
    }
}

TEST_F(Pictures, TheClearColourShowsWhereAFullFramePictureLeavesAnyOfTheFrame)
{
    // An opaque picture of the frame's size over the whole frame hides the
    // clear colour; moved, cut short or dimmed, it shows it.
    std::vector<std::uint32_t> frame(800 * 600);
    // Multiplying by a large odd number gives neighbouring pixels very different colours, so a
    // shift by one pixel is noticed. Pixel 0 is black, and pixel 1 is 0x9E3779B1 >> 8 = 0x9E3779.
    // The OR with 0xFF000000 makes each pixel opaque, whatever bits the shift leaves up there.
    for (std::size_t i = 0; i < frame.size(); ++i)
        frame[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
    // Reads the expected colour straight from the source array, row by row with 800 pixels to a
    // row. It refers to frame, which must therefore stay alive and unchanged.
    const auto at = [&frame](int x, int y) { return rgbOf(frame[static_cast<std::size_t>(y) * 800 + x]); };
    KGraphic full;
    ASSERT_TRUE(full.makePictureFromArray(frame.data(), 800, 600, true));
    // Red is set before each setView below, so the frames of this test start from it.
    KGraphic::setClearColor(1, 0, 0, 1);
    // Holds where the picture goes, how much of its width is used and what the frame must then
    // show.
    struct Case {
        const char* name;
        int x, y;
        float sourceWidth;
        std::vector<Probe> probes;
    };
    // Each case after the first misses the full frame by a single pixel. Moved right by 1, column
    // 0 is bare; moved up by 1, row 0 shows picture row 1 and row 599 is bare; with a source width
    // of 799, column 799 is bare.
    const Case cases[] = {
        {"whole", 0, 0, 800, {{0, 0, at(0, 0)}, {799, 599, at(799, 599)}, {400, 300, at(400, 300)}}},
        {"moved right", 1, 0, 800, {{0, 0, 0xFF0000u}, {0, 599, 0xFF0000u}, {1, 0, at(0, 0)}}},
        {"moved up", 0, -1, 800, {{0, 0, at(0, 1)}, {0, 599, 0xFF0000u}, {799, 599, 0xFF0000u}}},
        {"cut short", 0, 0, 799, {{798, 0, at(798, 0)}, {799, 0, 0xFF0000u}, {799, 599, 0xFF0000u}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KGraphic::setView(0, 0, 0, 1, true);
        full.blitAlphaRect(0, 0, c.sourceWidth, 600, c.x, c.y);
        window->flipBackBuffer();
        expectProbes(c.probes);
    }
    // Dimmed, it is blended over the clear colour.
    KGraphic::setView(0, 0, 0, 1, true);
    // The last three arguments are angle, zoom and opacity. The picture still covers the whole
    // frame here, so only the opacity of 0.5 lets the red through.
    full.blitAlphaRectFx(0, 0, 800, 600, 0, 0, 0, 1, 0.5f);
    window->flipBackBuffer();
    const std::uint32_t under = at(0, 0);
    // Half picture and half red: the red channel is the mean of the picture's red and 255, and the
    // other two channels are halved because the clear colour has none of them. Pixel (0, 0) is
    // black, so the result is 255 / 2 = 127, or 0x7F0000, give or take 2 for rounding.
    const std::uint32_t red = ((under >> 16 & 0xFF) + 255) / 2;
    EXPECT_TRUE(pixelNear(0, 0, red << 16 | ((under >> 8 & 0xFF) / 2) << 8 | (under & 0xFF) / 2, 2));
    // Black again, since the clear colour is static as well.
    KGraphic::setClearColor(0, 0, 0, 1);
}

TEST_F(Pictures, ZoomScalesAboutTheCentre)
{
    // 4 x 2 at (200, 100), zoom 2: 8 x 4 at (198, 99).
    picture.blitAlphaRectFx(0, 0, 4, 2, 200, 100, 0, 2, 1);
    window->flipBackBuffer();
    // Each texel covers 2 x 2 pixels, so (199, 100) still shows texel (0, 0) and (200, 99) is the
    // first pixel of the next one. The last texel ends at (205, 102); column 206 and row 103 are
    // already outside.
    expectProbes({
        {198, 99, rgbOf(texel(0, 0))},
        {199, 100, rgbOf(texel(0, 0))},
        {200, 99, rgbOf(texel(1, 0))},
        {205, 102, rgbOf(texel(3, 1))},
        {198, 101, rgbOf(texel(0, 1))},
        {197, 99, 0},
        {206, 99, 0},
        {198, 98, 0},
        {198, 103, 0},
    });
}

TEST_F(Pictures, AGrowingAngleTurnsCounterClockwiseAboutTheCentre)
{
    // 4 x 2 at (300, 100), centre (302, 101): turned by +90 it stands 2 x 4 at
    // (301, 99), its right end on top.
    picture.blitAlphaRectFx(0, 0, 4, 2, 300, 100, 90, 1, 1);
    window->flipBackBuffer();
    // Turning counter-clockwise takes the right end to the top and the top row to the left, so
    // texel (3, 0) arrives at the upper left. The probes at (300, 100) and (303, 100) lie where
    // the unturned picture would be, and must be black.
    expectProbes({
        {301, 99, rgbOf(texel(3, 0))},
        {302, 99, rgbOf(texel(3, 1))},
        {301, 102, rgbOf(texel(0, 0))},
        {302, 102, rgbOf(texel(0, 1))},
        {300, 100, 0},
        {303, 100, 0},
        {301, 98, 0},
        {301, 103, 0},
    });
}

// Five red squares stand 20 pixels apart on blue, each probed in its middle. An opacity of 0 or
// below and a zoom of 0 draw nothing, and an opacity above 1 counts as 1.
TEST_F(Pictures, AlphaAndZoomLimits)
{
    std::uint32_t red[100];
    std::fill(std::begin(red), std::end(red), 0xFFFF0000u);
    KGraphic solid;
    ASSERT_TRUE(solid.makePictureFromArray(red, 10, 10, true));
    // On blue, a square that is not drawn leaves 0x0000FF, which differs from both red and an
    // uncleared black frame.
    KGraphic::setClearColor(0, 0, 1, 1);
    KGraphic::setView(0, 0, 0, 1, true);
    solid.blitAlphaRectFx(0, 0, 10, 10, 10, 10, 0, 1, 0.5f);   // half over blue
    solid.blitAlphaRectFx(0, 0, 10, 10, 30, 10, 0, 1, 0.0f);   // nothing
    solid.blitAlphaRectFx(0, 0, 10, 10, 50, 10, 0, 0, 1.0f);   // nothing
    solid.blitAlphaRectFx(0, 0, 10, 10, 70, 10, 0, 1, -1.0f);  // nothing
    solid.blitAlphaRectFx(0, 0, 10, 10, 90, 10, 0, 1, 3.0f);   // clamped to 1
    window->flipBackBuffer();
    // Half red over blue gives about 128 in red and 127 in blue; the tolerance covers the rounding
    // of the blend.
    expectProbes({{15, 15, 0x80007F}}, 3);
    expectProbes({{35, 15, 0x0000FF}, {55, 15, 0x0000FF}, {75, 15, 0x0000FF}, {95, 15, 0xFF0000}});
    KGraphic::setClearColor(0, 0, 0, 1);
}

TEST_F(Pictures, BlendedBlitsUseThePicturesAlphaAndOpaqueOnesDoNot)
{
    // The upper row is red at alpha 0x80, the lower row red at alpha 0, so the colour alone never
    // tells the rows apart.
    std::uint32_t halfRed[4] = {0x80FF0000u, 0x80FF0000u, 0x00FF0000u, 0x00FF0000u};
    KGraphic translucent;
    ASSERT_TRUE(translucent.makePictureFromArray(halfRed, 2, 2, true));
    KGraphic::setClearColor(1, 1, 1, 1);
    KGraphic::setView(0, 0, 0, 1, true);
    translucent.blitAlphaRect(0, 0, 2, 2, 10, 10);
    translucent.blitRect(0, 0, 2, 2, 20, 10);
    window->flipBackBuffer();
    // Over white at alpha 128 of 255, green and blue keep 255 * 127 / 255 = 127, within 3 of the
    // 0x7E expected here.
    expectProbes({{10, 10, 0xFD7E7E}}, 3);
    // With blending the alpha 0 row leaves the white background; blitRect ignores alpha and shows
    // both rows as full red.
    expectProbes({{10, 11, 0xFFFFFF}, {20, 10, 0xFF0000}, {20, 11, 0xFF0000}});
    KGraphic::setClearColor(0, 0, 0, 1);
}

TEST_F(Pictures, LaterDrawsCoverEarlierOnes)
{
    picture.blitAlphaRect(0, 0, 4, 2, 10, 10);
    // The source (3, 1)-(4, 2) is the single texel (3, 1). It replaces texel (1, 0) at x 11, while
    // its neighbours at 10 and 12 keep the first picture.
    picture.blitAlphaRect(3, 1, 4, 2, 11, 10);  // one texel over the first picture
    window->flipBackBuffer();
    expectProbes({{10, 10, rgbOf(texel(0, 0))}, {11, 10, rgbOf(texel(3, 1))}, {12, 10, rgbOf(texel(2, 0))}});
}

TEST_F(Pictures, DrawRectIsTruncatedWithExclusiveEdgesAndByteColours)
{
    // Coordinates lose their fraction before the edges are applied: 10.7 becomes 10 and 13.9
    // becomes 13, which is excluded. Rounding to the nearest would fill x 11 to 13 instead.
    // Colours run from 0 to 255, the opacity from 0 to 1.
    KGraphic::drawRect(10.7f, 20.2f, 13.9f, 22.0f, 128, 64, 255, 1);  // x 10..12, y 20..21
    // Corners given in the wrong order are exchanged, which fills x 40 to 42 and y 20 to 21. The
    // colour is limited to 0..255 per channel, so 300, -5, 10 becomes 0xFF000A.
    KGraphic::drawRect(43.0f, 22.0f, 40.0f, 20.0f, 300, -5, 10, 1);   // reversed, clamped
    // Left and right are equal, so with an exclusive right edge there is no column to fill.
    KGraphic::drawRect(60, 20, 60, 30, 255, 255, 255, 1);             // empty
    KGraphic::drawRect(70, 20, 72, 22, 128, 64, 255, 0.5f);           // half over black
    window->flipBackBuffer();
    expectProbes({
        {10, 20, 0x8040FF},
        {12, 21, 0x8040FF},
        {13, 20, 0},
        {10, 22, 0},
        {9, 20, 0},
        {10, 19, 0},
        {40, 20, 0xFF000A},
        {42, 21, 0xFF000A},
        {43, 20, 0},
        {40, 22, 0},
        {60, 25, 0},
    });
    // Half of 0x8040FF over black is 0x40, 0x20 and 127 or 128, hence the tolerance.
    expectProbes({{70, 20, 0x402080}, {71, 21, 0x402080}}, 2);
}

TEST_F(Pictures, DrawRotatedRepeatsThePictureOpaqueAndClipped)
{
    // Red and green in the upper row, blue and white in the lower. The green texel has alpha 0 and
    // would vanish if this call blended.
    std::uint32_t four[4] = {0xFFFF0000u, 0x0000FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    KGraphic tile;
    ASSERT_TRUE(tile.makePictureFromArray(four, 2, 2, true));
    // Extent 2 over 8 x 8: four tiles of 4 x 4, each the picture doubled.
    tile.drawRotated(400, 300, 8, 8, 2, 0);
    // Extent 1.5 over 8 x 8: tiles of 5.33 pixels, the second one cut at 8.
    tile.drawRotated(500, 300, 8, 8, 1.5f, 0);
    window->flipBackBuffer();
    // In the first square a texel is 2 pixels wide, so green starts at 402 and the next tile at
    // 404. In the second a texel is 8 / 1.5 / 2 = 2.67 pixels wide: the middle of pixel 504, at
    // 4.5, is still in the first tile's green, while pixels 505 to 507 show the second tile's red.
    // Column 508 is black because the tile is cut there.
    expectProbes({
        {400, 300, 0xFF0000},
        {402, 300, 0x00FF00},  // transparent texel drawn opaque
        {400, 302, 0x0000FF},
        {403, 303, 0xFFFFFF},
        {404, 300, 0xFF0000},
        {407, 307, 0xFFFFFF},
        {404, 304, 0xFF0000},
        {408, 300, 0},
        {400, 308, 0},
        {399, 300, 0},
        {500, 300, 0xFF0000},
        {504, 300, 0x00FF00},
        {504, 304, 0xFFFFFF},
        {505, 305, 0xFF0000},
        {507, 300, 0xFF0000},
        {508, 300, 0},
        {500, 308, 0},
    });
}

TEST(PictureFiles, LoadingByNameAndContents)
{
    ensurePlatform();
    plat::test::reset();
    const TempDir temp;
    const std::string dir = temp.path() + "/";
    const std::vector<std::uint32_t> argb = {0xFFFF0000u, 0x00000000u, 0x8000FF00u, 0xFF0000FFu};
    // The same bytes go under three names. TGA has no signature at its start, so the name has to
    // say what the file is.
    const std::string tga = tgaBytes(2, 2, argb);
    writeFile(dir + "pic.tga", tga);
    writeFile(dir + "pic.tga.old", tga);  // ".tga" in the name: read as TGA
    writeFile(dir + "pic.png.bak", tga);  // TGA bytes without the name: not recognised
    writeFile(dir + "garbage.png", "not a picture at all");
    // One pixel beyond the largest side and, below, exactly the largest side, to pin the limit of
    // 4096 from both directions.
    writeFile(dir + "wide.tga", tgaBytes(4097, 1, std::vector<std::uint32_t>(4097, 0xFFFFFFFFu)));
    writeFile(dir + "edge.tga", tgaBytes(4096, 1, std::vector<std::uint32_t>(4096, 0xFFFFFFFFu)));

    struct Case {
        std::string file;
        bool loads;
        float width, height;
    };
    // clang-format off
    const Case cases[] = {
        {dir + "pic.tga", true, 2, 2},
        {dir + "pic.tga.old", true, 2, 2},
        {dir + "pic.png.bak", false, 0, 0},
        {dir + "garbage.png", false, 0, 0},
        {dir + "missing.png", false, 0, 0},
        {dir + "wide.tga", false, 0, 0},
        {dir + "edge.tga", true, 4096, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A new object for each case, so that a size of 0 x 0 after a refusal cannot be mixed up
        // with an earlier picture's size.
        KGraphic g;
        EXPECT_EQ(g.loadPicture(c.file, true, true), c.loads);
        EXPECT_EQ(g.getWidth(), c.width);
        EXPECT_EQ(g.getHeight(), c.height);
    }
    std::vector<std::uint32_t> big(4097, 0xFFFFFFFFu);
    KGraphic g;
    // Pictures from memory obey the same limit as files, and the refusal leaves the object fit for
    // the next call, which succeeds.
    EXPECT_FALSE(g.makePictureFromArray(big.data(), 4097, 1, true));
    EXPECT_TRUE(g.makePictureFromArray(big.data(), 4096, 1, true));
}

namespace {

// Turns each pair of hex digits into one byte, zeros included. A single digit left at the end is
// dropped: "2a3" gives only 0x2A. Anything that is not hex makes std::stoi throw.
std::string fromHex(const std::string& hex)
{
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

// Low byte first, as TGA and BMP store numbers: 4096 becomes 00 10. Bits above the sixteenth are
// dropped. The braces build the string from two characters, so a zero byte is kept.
std::string le16(unsigned v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
// The low half goes first, so 54 becomes 36 00 00 00.
std::string le32(std::uint32_t v) { return le16(v & 0xFFFF) + le16(v >> 16); }

// A 32-bit uncompressed TGA header claiming w x h, without the pixels.
std::string tgaHeader(unsigned w, unsigned h)
{
    // The lengths are given because a plain literal would end at its first zero byte. The parts
    // add up to the 18 bytes of a TGA header: 3 + 9 + 2 + 2 + 2.
    return std::string("\0\0\2", 3) + std::string(9, '\0') + le16(w) + le16(h) + "\x20\x28";
}

// A 24-bit BMP with a Windows header claiming w x h, and the pixel bytes.
std::string bmp(std::int32_t w, std::int32_t h, const std::string& pixels)
{
    // The pixels start at byte 54, after 14 bytes of file header and 40 of picture header. The
    // sizes come from the bytes really passed in, whatever w and h claim. A negative height, which
    // in BMP means rows from the top down, survives the cast: -2 is written as 0xFFFFFFFE.
    return "BM" + le32(54 + static_cast<std::uint32_t>(pixels.size())) + le32(0) + le32(54) + le32(40) +
           le32(static_cast<std::uint32_t>(w)) + le32(static_cast<std::uint32_t>(h)) + le16(1) + le16(24) + le32(0) +
           le32(static_cast<std::uint32_t>(pixels.size())) + le32(2835) + le32(2835) + le32(0) + le32(0) + pixels;
}

// A white 3 x 2 JPEG, and the same with its frame header claiming 65535 x
// 65535.
const std::string kJpeg = fromHex(
    "ffd8ffe000104a46494600010100000100010000ffdb0043000302020302020303030304030304050805050404050a070706080c0a0c0c0b"
    "0a0b0b0d0e12100d0e110e0b0b1016101113141515150c0f171816141812141514ffdb00430103040405040509050509140d0b0d14141414"
    "14141414141414141414141414141414141414141414141414141414141414141414141414141414141414141414ffc00011080002000303"
    "012200021101031101ffc4001f0000010501010101010100000000000000000102030405060708090a0bffc400b510000201030302040305"
    "0504040000017d01020300041105122131410613516107227114328191a1082342b1c11552d1f02433627282090a161718191a2526272829"
    "2a3435363738393a434445464748494a535455565758595a636465666768696a737475767778797a838485868788898a9293949596979899"
    "9aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae1e2e3e4e5e6e7e8e9eaf1f2f3f4f5f6f7f8f9"
    "faffc4001f0100030101010101010101010000000000000102030405060708090a0bffc400b5110002010204040304070504040001027700"
    "0102031104052131061241510761711322328108144291a1b1c109233352f0156272d10a162434e125f11718191a262728292a3536373839"
    "3a434445464748494a535455565758595a636465666768696a737475767778797a82838485868788898a92939495969798999aa2a3a4a5a6"
    "a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae2e3e4e5e6e7e8e9eaf2f3f4f5f6f7f8f9faffda000c030100"
    "02110311003f00fd53a28a2803ffd9");

// Works on a copy of kJpeg, so the good picture stays usable. After the marker ff c0 come two
// bytes of length and one of precision; height follows at offset 5 and width at 7, each high byte
// first.
std::string jpegClaiming(unsigned w, unsigned h)
{
    std::string out = kJpeg;
    const std::size_t frame = out.find(std::string("\xff\xc0", 2));
    out[frame + 5] = static_cast<char>(h >> 8);
    out[frame + 6] = static_cast<char>(h & 0xFF);
    out[frame + 7] = static_cast<char>(w >> 8);
    out[frame + 8] = static_cast<char>(w & 0xFF);
    return out;
}

}  // namespace

TEST(PictureFiles, SizesAreCheckedFromTheHeaderBeforeDecoding)
{
    ensurePlatform();
    plat::test::reset();
    const TempDir temp;
    const std::string dir = temp.path() + "/";
    // 72 bytes of PNG claiming 65535 x 65535: decoding it first would fill
    // 16 GB with zeros.
    const std::string hugePng = fromHex(
        "89504e470d0a1a0a0000000d494844520000ffff0000ffff0806000000b605d9500000000f4944415478da636840030ca40b00004080"
        "200173facafc0000000049454e44ae426082");
    // Two rows of two white pixels: 6 bytes of colour each, filled up with 2 zeros because BMP
    // rows are multiples of 4 bytes long.
    const std::string white2x2 =
        std::string(6, '\xff') + std::string(2, '\0') + std::string(6, '\xff') + std::string(2, '\0');
    // A width of 0 also tells the loop that the load must fail. The message is a borrowed pointer,
    // so the string behind it has to outlive the cases; an empty message goes with a picture that
    // loads.
    struct Case {
        const char* file;
        std::string bytes;
        float width, height;  // 0: refused
        const char* problem;
    };
    // The text names the claimed size, which shows that the header was read. For a BMP stored from
    // the top down the sign is left out: -70000 is reported as 70000.
    const std::string tooBig = "its header gives 65535 x 65535 pixels, and a picture must have 1 to 4096 on each side";
    // clang-format off
    const Case cases[] = {
        {"huge.png", hugePng, 0, 0, tooBig.c_str()},
        {"huge.tga", tgaHeader(65535, 65535) + std::string(64, '\xff'), 0, 0, tooBig.c_str()},
        {"huge.bmp", bmp(65535, 65535, white2x2), 0, 0, tooBig.c_str()},
        {"huge.jpg", jpegClaiming(65535, 65535), 0, 0, tooBig.c_str()},
        {"tall.bmp", bmp(2, -70000, white2x2), 0, 0,
         "its header gives 2 x 70000 pixels, and a picture must have 1 to 4096 on each side"},
        {"flat.tga", tgaHeader(5, 0), 0, 0, "its header gives 5 x 0 pixels, and a picture must have 1 to 4096 on each side"},
        // PNG bytes in a file named like a TGA are read as the PNG they are.
        {"png.tga", hugePng, 0, 0, tooBig.c_str()},
        {"cut.jpg", kJpeg.substr(0, 100), 0, 0, "its header is cut short"},
        {"anim.png", "GIF89a\xff\xff\xff\xff", 0, 0, "it is not a PNG, JPEG or BMP picture"},
        {"photo.jpg", kJpeg, 3, 2, ""},
        {"small.bmp", bmp(2, 2, white2x2), 2, 2, ""},
        {"upside.bmp", bmp(2, -2, white2x2), 2, 2, ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        writeFile(dir + c.file, c.bytes);
        KGraphic g;
        std::string problem;
        EXPECT_EQ(g.loadPicture(dir + c.file, true, true, &problem), c.width > 0);
        // The string starts empty for each case, so a successful load must leave no message
        // behind.
        EXPECT_EQ(problem, c.problem);
        EXPECT_EQ(g.getWidth(), c.width);
        EXPECT_EQ(g.getHeight(), c.height);
    }
}

TEST(PictureFiles, OnlyRegularFilesAreOpened)
{
    ensurePlatform();
    const TempDir temp;
    const std::string dir = temp.path() + "/";
    // A pipe would block the reader for ever, a device never ends.
    ASSERT_EQ(mkfifo((dir + "pipe.png").c_str(), 0600), 0);
    // The name is a link, so the check has to judge what the link leads to, not the link itself.
    std::filesystem::create_symlink("/dev/zero", dir + "zero.tga");
    std::filesystem::create_directories(dir + "folder.png");
    for (const char* name : {"pipe.png", "zero.tga"}) {
        KGraphic g;
        std::string problem;
        EXPECT_FALSE(g.loadPicture(dir + name, true, true, &problem)) << name;
        EXPECT_EQ(problem, "it is not a regular file") << name;
    }
    KGraphic g;
    std::string problem;
    EXPECT_FALSE(g.loadPicture(dir + "folder.png", true, true, &problem));
    EXPECT_EQ(problem, "it is a folder, not a regular file");
    // The same string is used again: the new message must replace the one about the folder, not
    // follow it.
    EXPECT_FALSE(g.loadPicture(dir + "none.png", true, true, &problem));
    EXPECT_EQ(problem, "it cannot be found (No such file or directory)");
}

TEST(PictureFiles, TgaPixelsAndAlphaArriveIntact)
{
    ensurePlatform();
    plat::test::reset();
    const TempDir temp;
    const std::string file = temp.path() + "/pic.tga";
    writeFile(file, tgaBytes(2, 2, {0xFFFF0000u, 0x00000000u, 0x8000FF00u, 0xFF0000FFu}));
    // Loaded before any window exists: the texture comes at the first draw.
    KGraphic g;
    ASSERT_TRUE(g.loadPicture(file, true, true));
    {
        // The inner block destroys this window before the second one is created, while g stays
        // alive.
        KGameWindow window;
        ASSERT_TRUE(window.createGameWindow(800, 600, 16, true, "t"));
        plat::test::setFrameCapture(true);
        // White shows the alpha: the transparent texel leaves 0xFFFFFF, and the half green one
        // turns into about 0x7EFD7E.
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
    // Frame capture is not switched on again; the setting made for the first window must still
    // hold.
    ASSERT_TRUE(window.createGameWindow(800, 600, 16, true, "t"));
    KGraphic::setClearColor(0, 0, 0, 1);
    KGraphic::setView(0, 0, 0, 1, true);
    g.blitRect(0, 0, 2, 2, 10, 10);
    window.flipBackBuffer();
    // The lower right texel, drawn at 10 + 1 in both directions, proves that the new window got
    // the picture's contents.
    EXPECT_TRUE(pixelNear(11, 11, 0x0000FF));
    EXPECT_TRUE(pixelNear(11, 10, 0x000000));
    plat::test::reset();
}

}  // namespace
