// Bitmap fonts: the glyph table built from a font file, measuring, the three
// alignments on drawn pixels, and loading through the resource walk.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <algorithm>
#include <climits>
#include <filesystem>

#include "KAppTools.h"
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
        font_ = std::make_unique<Font>(data("data/fonts/mono.font.tga"), document_->RootElement(),
                                       data("data/fonts/mono.font.xml"));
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

TEST_F(Fonts, GlyphIdsOutsideOneTo255AreLeftOutAndTheRestKept)
{
    // 0 would end the table and 321 would pose as "A" (its low 8 bits).
    Font& font = make(R"(<char id="65" x="1" y="2" width="3" height="4"/>
        <char id="321" x="4" width="2" height="6"/>
        <char id="65" x="8" width="1" height="1"/>
        <char x="0" width="9" height="7"/>
        <char id="0" width="9" height="7"/>
        <char id="256" width="9" height="7"/>
        <char id="-3" width="9" height="7"/>
        <char id="67" width="1" height="9"/>)");
    const Glyph* g = font.getGlyphs();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g[0].code, 65);
    EXPECT_EQ(g[0].x2, 3);
    EXPECT_EQ(g[0].y2, 5);
    EXPECT_EQ(g[1].code, 65);
    EXPECT_EQ(g[1].x, 8);
    EXPECT_EQ(g[1].y2, 0);
    EXPECT_EQ(g[2].code, 67);
    EXPECT_EQ(g[3].code, 0);  // the end of the table
    EXPECT_EQ(font.getHeight(), 9);
    // The first of two glyphs of one code is used: "A" advances 3.
    EXPECT_EQ(font.getTextWidth("A", 0), 3);
    EXPECT_EQ(font.getTextWidth("C", 0), 1);
    const std::string file = data("data/fonts/mono.font.xml");
    std::vector<std::string> warnings;
    for (const std::string& e : logEntries(logText()))
        if (e.rfind("1:", 0) == 0) warnings.push_back(e);
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "1:Font file " + file + ": the glyph with id 321 is outside 1..255 and is left out.",
                            "1:Font file " + file + ": the glyph without an id is outside 1..255 and is left out.",
                            "1:Font file " + file + ": the glyph with id 0 is outside 1..255 and is left out.",
                            "1:Font file " + file + ": the glyph with id 256 is outside 1..255 and is left out.",
                            "1:Font file " + file + ": the glyph with id -3 is outside 1..255 and is left out.",
                        }));
    EXPECT_THROW(font.init(), Exception);
}

TEST_F(Fonts, PositionsAndSizesAreHeldWithinSixteenBitsAndWidthsDoNotOverflow)
{
    // Sizes past 16 bits are held at 32767, not wrapped to negative ones.
    Font& font = make(R"(<char id="65" x="0" width="99999" height="7"/><char id="66" x="-70000" y="40000" width="1"
        height="-99999999999"/>)");
    const Glyph* g = font.getGlyphs();
    EXPECT_EQ(g[0].width, 32767);
    EXPECT_EQ(g[0].x2, 32766);
    EXPECT_EQ(g[1].x, -32768);
    EXPECT_EQ(g[1].y, 32767);
    EXPECT_EQ(g[1].height, -32768);
    // 100,000 glyphs of 32767 pixels, and a spacing of 65535 after each:
    // far beyond an int, the width is held at its largest value.
    EXPECT_EQ(font.getTextWidth(std::string(100000, 'A'), 0), INT_MAX);
    EXPECT_EQ(font.getTextWidth(std::string(100000, 'B'), 65535), INT_MAX);
    EXPECT_EQ(font.getTextWidth(std::string(100000, 'B'), -65535), INT_MIN);
    // Drawing such a text, or at the ends of the int range, paints what
    // falls in the frame and nothing else.
    PaintOverlay text([&] {
        font.drawText(std::string(70000, 'A'), INT_MAX - 5, 0, 65535);
        font.drawText("AB", INT_MIN, 0, 0);
        font.drawTextRight(std::string(70000, 'A'), INT_MIN + 5, 0, 65535);
        font.drawTextCentered(std::string(70000, 'A'), INT_MIN, INT_MAX, 20, 65535);
        font.drawTextCentered("A", INT_MAX - 1, INT_MAX, 20, 0);
    });
    PaintOverlay shown([&] { font.drawText("A", 10, 40, 65535); });
    text.draw();
    shown.draw();
    frame();
    for (int x = 0; x < 800; x += 7) EXPECT_EQ(rgb(x, 30), kClear) << x;
    // The wide glyph is cut at the picture's edge (its white columns 0-8).
    EXPECT_EQ(litColumns(40, 0, 40), (std::vector<int>{10, 11, 12, 13, 14, 15, 16, 17, 18}));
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
        font.drawText("AB", 10, 10, 1);                // A 10-13, B 15-19
        font.drawTextRight("AB", 100, 30, 1);          // B 94-98, A 89-92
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
    writeFile(data("data/fonts/other.font.xml"), R"(<font name="mono"><char id="65" width="2" height="3"/></font>)");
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
    // The later file wins with a warning, as with every other kind of name.
    const std::string warning = "1:There are two fonts with the name mono, the one in file " +
                                KAppTools::makeFilePath("data\\fonts\\mono.font.xml") + " replaces the other.";
    const auto entries = logEntries(logText());
    EXPECT_EQ(std::count(entries.begin(), entries.end(), warning), 1) << warning;
}

TEST_F(Fonts, MalformedFontFilesNameTheFile)
{
    struct Case {
        const char* file;
        const char* contents;  // null: no file at all
        const char* message;
    };
    // clang-format off
    const Case cases[] = {
        {"nopic.font.xml", R"(<font name="lost"/>)",
         "Font lost defined in file PATH needs its associated PNG bitmap."},
        {"noname.font.xml", R"(<font><char id="65"/></font>)", "Font file PATH has no \"name\" attribute on its root element."},
        {"broken.font.xml", "<font name=\"x\">", "Font file PATH could not be read: Error reading Element value."},
        {"gone.font.xml", nullptr, "Font file PATH could not be read: it cannot be found (No such file or directory)"},
        {"deep.font.xml", nullptr, "Font file PATH could not be read: its elements nest deeper than 256 levels"},
        {"folder.font.xml", nullptr, "Font file PATH could not be read: it is a folder, not a regular file"},
    };
    // clang-format on
    // 257 levels are refused before TinyXML's recursive parser sees them.
    std::string deep = "<font name=\"deep\">";
    for (int i = 0; i < 256; ++i) deep += "<a>";
    for (int i = 0; i < 256; ++i) deep += "</a>";
    writeFile(data("data/bad/deep.font.xml"), deep + "</font>");
    std::filesystem::create_directories(data("data/bad/folder.font.xml"));
    for (const Case& c : cases) {
        const std::string path = data(std::string("data/bad/") + c.file);
        if (c.contents != nullptr) writeFile(path, c.contents);
        fonts()->addFontFile(path);
        std::string expected = c.message;
        expected.replace(expected.find("PATH"), 4, path);
        EXPECT_EQ(messageOf([&] { fonts()->loadFonts(); }), expected) << c.file;
        // The queue stays as it was; start the next case afresh.
        EXPECT_EQ(fonts()->queuedFiles().size(), 1u);
        fonts()->release();
        fonts()->init();
    }
}

}  // namespace
