// Bitmap text: glyph lookup, pen movement, alignment and measuring, checked on
// the drawn pixels.
#include "PlatformTestSupport.h"

using namespace platform_test;

namespace {

// Picture columns: 0-1 red "A", 2-4 green "B", 5 blue for code 0xE9, 6-7
// white for a record that stands after the end of the table.
// clang-format off
const KGlyph kTable[] = {
    {'A', 0, 0, 0, 1, 3, 2, 4},
    {'B', 0, 2, 0, 4, 3, 3, 4},
    {0xE9, 0, 5, 0, 5, 3, 1, 4},
    {'A', 0, 6, 0, 7, 3, 2, 4},   // a second "A": the first record wins
    {0, 0, 0, 0, 0, 0, 0, 0},
    {'C', 0, 6, 0, 7, 3, 2, 4},   // after the end: never found
};
// clang-format on

constexpr std::uint32_t R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, K = 0x000000;

class Fonts : public FontWindowTest {
protected:
    // Runs the base set-up before making the font, and fills picturePath before makeFont takes it.
    void SetUp() override
    {
        FontWindowTest::SetUp();
        picturePath = dir.path() + "\\normal.font.tga";  // the engine's backslash form
        // The eight colours are the picture's columns, so a glyph looks the same in each of its 4
        // rows.
        makeFont("normal.font.tga", {R, R, G, G, G, B, 0xFFFFFFu, 0xFFFFFFu}, 4, kTable, picturePath);
    }

    // Kept so that a test can build another font on the same picture.
    std::string picturePath;
};

TEST_F(Fonts, LeftAlignedTextSkipsMissingGlyphsWithoutMovingThePen)
{
    // With spacing 1 the pen goes 10, 13, 17: A is 2 wide, B is 3, and x adds neither width nor
    // spacing. The code 0xE9 must match its record although a plain char may hold it as a negative
    // number.
    font->drawStringLeft("AxB\xE9", 10, 10, 1);
    window->flipBackBuffer();
    EXPECT_EQ(frameRow(9, 10, 10), (std::vector<std::uint32_t>{K, R, R, K, G, G, G, K, B, K}));
    EXPECT_EQ(frameRow(9, 13, 10), (std::vector<std::uint32_t>{K, R, R, K, G, G, G, K, B, K}));
    // Glyphs 4 high drawn at y 10 fill rows 10 to 13, so rows 14 and 9 stay black.
    EXPECT_EQ(frameRow(9, 14, 10), std::vector<std::uint32_t>(10, K));
    EXPECT_EQ(frameRow(9, 9, 10), std::vector<std::uint32_t>(10, K));
}

TEST_F(Fonts, RightAlignedTextEndsAtX)
{
    font->drawStringRight("AB", 100, 20, 1);
    // Without spacing B starts at 97 and A at 95; the unknown q takes no room here either.
    font->drawStringRight("AqB", 100, 30, 0);
    window->flipBackBuffer();
    // B at 100 - (3 + 1) = 96, A at 96 - (2 + 1) = 93.
    EXPECT_EQ(frameRow(92, 20, 8), (std::vector<std::uint32_t>{K, R, R, K, G, G, G, K}));
    EXPECT_EQ(frameRow(94, 30, 7), (std::vector<std::uint32_t>{K, R, R, G, G, G, K}));
}

TEST_F(Fonts, CentredTextUsesTruncatingDivision)
{
    font->drawStringCentered("AB", 200, 221, 40, 1);   // 200 + (221 - 7 - 200) / 2 = 207
    // Rounding down instead of towards zero would start this text at 299.
    font->drawStringCentered("AB", 300, 306, 50, 1);   // 300 + (-1) / 2 = 300
    font->drawStringCentered("xyz", 400, 500, 60, 1);  // width 0: nothing
    font->drawStringCentered("", 400, 500, 60, 1);
    window->flipBackBuffer();
    EXPECT_EQ(frameRow(206, 40, 8), (std::vector<std::uint32_t>{K, R, R, K, G, G, G, K}));
    EXPECT_EQ(frameRow(299, 50, 8), (std::vector<std::uint32_t>{K, R, R, K, G, G, G, K}));
    EXPECT_EQ(frameRow(400, 60, 100), std::vector<std::uint32_t>(100, K));
}

TEST_F(Fonts, Widths)
{
    // A width is the sum of glyph width plus spacing over the glyphs found, the last one included:
    // "AAA" with spacing 2 gives 3 * (2 + 2) = 12. Text without a known glyph gives 0, while empty
    // or null text gives -1.
    struct Case {
        const char* text;
        int spacing;
        int width;
    };
    // clang-format off
    const Case cases[] = {
        {"", 1, -1}, {nullptr, 1, -1}, {"xyz", 1, 0}, {"C", 0, 0}, {"AB", 1, 7},
        {"AB", 0, 5}, {"A", -2, 0}, {"A\xE9", 0, 3}, {"AAA", 2, 12},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(font->getStringWidth(c.text, c.spacing), c.width) << (c.text ? c.text : "null");
    // Once its graphic is freed, the font measures -1 like one that never had a picture, and
    // drawing leaves the frame black.
    font->freeGraphic();
    EXPECT_EQ(font->getStringWidth("AB", 1), -1);
    font->drawStringLeft("AB", 10, 10, 1);
    window->flipBackBuffer();
    EXPECT_EQ(frameRow(9, 10, 10), std::vector<std::uint32_t>(10, K));
}

TEST_F(Fonts, WithoutPictureOrTableNothingIsDrawnOrMeasured)
{
    // Each font lacks one half of what it needs: the first has a table but no picture file, the
    // second a picture but no table.
    KBitmapFont noPicture(dir.path() + "/missing.font.tga", kTable);
    KBitmapFont noTable(picturePath, nullptr);
    EXPECT_EQ(noPicture.getStringWidth("AB", 1), -1);
    EXPECT_EQ(noTable.getStringWidth("AB", 1), -1);
    noPicture.drawStringLeft("AB", 10, 10, 1);
    noTable.drawStringRight("AB", 100, 10, 1);
    noTable.drawStringCentered("AB", 0, 800, 10, 1);
    window->flipBackBuffer();
    EXPECT_EQ(frameRow(0, 10, 800), std::vector<std::uint32_t>(800, K));
}

}  // namespace
