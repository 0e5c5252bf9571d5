// Glyph rectangles reaching outside the font picture: only the part inside
// is drawn, where it would have been.
#include "PlatformTestSupport.h"

using namespace platform_test;

namespace {

constexpr std::uint32_t R = 0xFF0000, G = 0x00FF00, K = 0x000000;

// A 4 x 2 picture: columns 0-1 red, 2-3 green.
// clang-format off
const KGlyph kOutside[] = {
    {'a', 0, 2, -1, 5, 1, 4, 3},    // columns 2..5, rows -1..1: only 2-3 and 0-1 exist
    {'b', 0, -2, 0, 0, 1, 3, 2},    // columns -2..0: only column 0
    {'c', 0, 9, 0, 11, 1, 3, 2},    // wholly outside: nothing
    {0, 0, 0, 0, 0, 0, 0, 0},
};
// clang-format on

class FontClipping : public FontWindowTest {
protected:
    void SetUp() override
    {
        FontWindowTest::SetUp();
        makeFont("clip.font.tga", {R, R, G, G}, 2, kOutside);
    }
};

TEST_F(FontClipping, OnlyThePartInsideThePictureIsDrawnInPlace)
{
    // "a" at pen 10, y 20: its picture rows 0 and 1 land on screen rows 21
    // and 22. "b" at pen 14 (the full advance of "a"): its column 0 lands on
    // 16, rows 20 and 21.
    font->drawStringLeft("abc", 10, 20, 0);
    window->flipBackBuffer();
    EXPECT_EQ(frameRow(9, 19, 10), std::vector<std::uint32_t>(10, K));
    EXPECT_EQ(frameRow(9, 20, 10), (std::vector<std::uint32_t>{K, K, K, K, K, K, K, R, K, K}));
    EXPECT_EQ(frameRow(9, 21, 10), (std::vector<std::uint32_t>{K, G, G, K, K, K, K, R, K, K}));
    EXPECT_EQ(frameRow(9, 22, 10), (std::vector<std::uint32_t>{K, G, G, K, K, K, K, K, K, K}));
    EXPECT_EQ(frameRow(9, 23, 10), std::vector<std::uint32_t>(10, K));
}

}  // namespace
