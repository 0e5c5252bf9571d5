// Bitmap fonts: the glyph table built from a font file, measuring, the three
// alignments on drawn pixels, and loading through the resource walk.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include "Platform.h"
#include "engine/core/Exception.h"
#include "engine/fonts/FontManager.h"
#include "support/GuiFixture.h"

namespace {

using namespace vorl;
using namespace vorl::testkit;
using namespace vorl::testkit::gui_fixture;

class Fonts : public GuiTest {
protected:
    FontManager* fonts() { return Singleton<FontManager>::instance(); }
    // A font of the given "char" elements on the fixture's 12 x 7 picture.
    Font& make(const std::string& chars)
    {
        writeFont("data/fonts", chars);
        document_ = std::make_unique<TiXmlDocument>();
        document_->Parse(("<font name=\"mono\">" + chars + "</font>").c_str());
        font_ = std::make_unique<Font>(data("data/fonts/mono.font.tga"), document_->RootElement());
        font_->init();
        return *font_;
    }
    std::vector<int> litColumns(int y, int x0, int x1) const
    {
        std::vector<int> out;
        for (int x = x0; x <= x1; ++x)
            if (rgb(x, y) == kGlyph) out.push_back(x);
        return out;
    }
    std::unique_ptr<TiXmlDocument> document_;
    std::unique_ptr<Font> font_;
};

TEST_F(Fonts, TheGlyphTableEndsAtTheFirstZeroCode)
{
    Font& font = make(R"(<char id="65" x="1" y="2" width="3" height="4"/>
        <char id="321" x="4" width="2" height="6"/>
        <char id="65" x="8" width="1" height="1"/>
        <char x="0" width="9" height="7"/>
        <char id="67" width="1" height="9"/>)");
    const Glyph* g = font.getGlyphs();
    ASSERT_NE(g, nullptr);
    // {code, x, y, x2, y2, width, height}; 321 keeps its low 8 bits (65).
    EXPECT_EQ(g[0].code, 65);
    EXPECT_EQ(g[0].x2, 3);
    EXPECT_EQ(g[0].y2, 5);
    EXPECT_EQ(g[1].code, 65);
    EXPECT_EQ(g[1].y, 0);
    EXPECT_EQ(g[1].y2, 5);
    EXPECT_EQ(g[3].code, 0);  // no "id": the end of the table
    EXPECT_EQ(g[4].code, 67);
    EXPECT_EQ(g[5].code, 0);
    // The tallest glyph before the end: "C" (9 high) lies after it.
    EXPECT_EQ(font.getHeight(), 6);
    // The first of two glyphs of one code is used: "A" advances 3.
    EXPECT_EQ(font.getTextWidth("A", 0), 3);
    EXPECT_EQ(font.getTextWidth("C", 0), 0);
    EXPECT_THROW(font.init(), Exception);
}

TEST_F(Fonts, Measures)
{
    Font& font = make(R"(<char id="65" width="4" height="7"/><char id="66" x="4" width="5" height="7"/>
        <char id="233" x="9" width="3" height="7"/>)");
    struct Case {
        const char* text;
        int spacing;
        int width;
    };
    const Case cases[] = {
        {"", 0, -1}, {"", 3, -1}, {"xyz", 2, 0}, {"AB", 0, 9}, {"AB", 2, 13}, {"A B", 1, 11}, {"\xE9", 0, 3},
    };
    for (const Case& c : cases) EXPECT_EQ(font.getTextWidth(c.text, c.spacing), c.width) << c.text << " " << c.spacing;
}

TEST_F(Fonts, DrawsLeftRightAndCentred)
{
    Font& font = make(R"(<char id="65" width="4" height="7"/><char id="66" x="4" width="5" height="7"/>)");
    PaintOverlay text([&] {
        font.drawText("AB", 10, 10, 1);          // A 10-13, B 15-19
        font.drawTextRight("AB", 100, 30, 1);    // B 94-98, A 89-92
        font.drawTextCentered("AB", 200, 221, 50, 1);  // 200 + (221 - 11 - 200) / 2 = 205
        font.drawTextCentered("", 300, 400, 70, 0);
    });
    text.draw();
    frame();
    EXPECT_EQ(litColumns(10, 0, 40), (std::vector<int>{10, 11, 12, 13, 15, 16, 17, 18, 19}));
    EXPECT_EQ(litColumns(16, 0, 40), litColumns(10, 0, 40));
    EXPECT_TRUE(litColumns(17, 0, 40).empty());
    EXPECT_TRUE(litColumns(9, 0, 40).empty());
    EXPECT_EQ(litColumns(30, 80, 110), (std::vector<int>{89, 90, 91, 92, 94, 95, 96, 97, 98}));
    EXPECT_EQ(litColumns(50, 190, 230), (std::vector<int>{205, 206, 207, 208, 210, 211, 212, 213, 214}));
    EXPECT_TRUE(litColumns(70, 250, 450).empty());
}

TEST_F(Fonts, LoadedByTheWalkUnderTheirOwnName)
{
    // The root's name differs from the file's: the picture resource is
    // looked up by the name, the picture drawn is the one beside the file.
    writeFont();
    writeFile(data("data/fonts/other.font.xml"),
              R"(<font name="mono"><char id="65" width="2" height="3"/></font>)");
    writeTga(data("data/fonts/other.font.tga"), Picture(12, 7, 0xFF00FF00u));
    walk("data\\fonts\\");
    Font* font = fonts()->getFont("mono");
    ASSERT_NE(font, nullptr);
    // Both files name "mono"; the later one (in listing order) wins.
    EXPECT_EQ(plat::nativePath(font->getTexturePath()), data("data/fonts/other.font.tga"));
    EXPECT_EQ(font->getHeight(), 3);
    EXPECT_EQ(fonts()->getFont("other"), nullptr);
    EXPECT_TRUE(fonts()->queuedFiles().empty());
    PaintOverlay text([&] { font->drawText("A", 5, 5, 0); });
    text.draw();
    frame();
    EXPECT_EQ(rgb(5, 5), 0x00FF00u);
    EXPECT_EQ(rgb(6, 7), 0x00FF00u);
    EXPECT_EQ(rgb(7, 5), kClear);
}

TEST_F(Fonts, AReplacedFontStaysUsable)
{
    writeFont();
    walk("data\\fonts\\");
    Font* first = fonts()->getFont("mono");
    ASSERT_NE(first, nullptr);
    walk("data\\fonts\\");
    EXPECT_NE(fonts()->getFont("mono"), first);
    EXPECT_EQ(first->getTextWidth("AB", 0), 9);
}

TEST_F(Fonts, MalformedFontFilesNameTheFile)
{
    struct Case {
        const char* file;
        const char* contents;  // null: no file at all
        const char* message;
    };
    const Case cases[] = {
        {"nopic.font.xml", R"(<font name="lost"/>)",
         "Font lost defined in file PATH needs its associated PNG bitmap."},
        {"noname.font.xml", R"(<font><char id="65"/></font>)", "Font file PATH has no \"name\" attribute on its root element."},
        {"broken.font.xml", "<font name=\"x\">", "Font file PATH could not be read."},
        {"gone.font.xml", nullptr, "Font file PATH could not be read."},
    };
    for (const Case& c : cases) {
        const std::string path = data(std::string("data/bad/") + c.file);
        if (c.contents != nullptr) writeFile(path, c.contents);
        fonts()->addFontFile(path);
        std::string expected = c.message;
        expected.replace(expected.find("PATH"), 4, path);
        try {
            fonts()->loadFonts();
            ADD_FAILURE() << c.file;
        } catch (const Exception& e) {
            EXPECT_EQ(e.getMessage(), expected);
        }
        // The queue stays as it was; start the next case afresh.
        EXPECT_EQ(fonts()->queuedFiles().size(), 1u);
        fonts()->release();
        fonts()->init();
    }
}

}  // namespace
