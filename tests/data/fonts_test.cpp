// The generated bitmap fonts: every glyph of printable ASCII is there, has
// ink where it should, lies inside its atlas and shares the line height.
#include <tinyxml.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "DataFiles.h"
#include "canvas.h"

namespace {

using datatest::buildPath;

// Every font the screens may name.
const char* const kFonts[] = {"title", "heading",   "menu",  "menu_over", "menu_down", "menu_off",
                              "text",  "text_dark", "small", "button",    "digits"};

// Box of one character in atlas pixels, with the origin at the top left corner of the picture. A
// width or height missing from the XML stays 0 and fails the size checks in checkFont.
struct Glyph {
    int x, y, width, height;
};

// Runs all checks on one font, given its bare name. A failed ASSERT leaves this function only, so
// the calling loop still goes on to the next font.
void checkFont(const std::string& name)
{
    SCOPED_TRACE("font " + name);
    const std::string xmlPath = buildPath("data/fonts/" + name + ".font.xml");
    const std::string tgaPath = buildPath("data/fonts/" + name + ".font.tga");

    TiXmlDocument doc(xmlPath);
    ASSERT_TRUE(doc.LoadFile()) << xmlPath << " does not parse";
    const TiXmlElement* root = doc.RootElement();
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->Attribute("name"), nullptr) << "the root has no name";
    EXPECT_EQ(std::string(root->Attribute("name")), name) << "the root name must match the file name";

    gfx::Image atlas;
    ASSERT_NO_THROW(atlas = gfx::readTga(tgaPath)) << tgaPath << " is not an uncompressed 32-bit TGA";
    // Byte 17 of a TGA header is the image descriptor; its low four bits give the number of alpha
    // bits per pixel.
    const int descriptor = static_cast<unsigned char>(vorl::testkit::readFile(tgaPath)[17]);
    EXPECT_EQ(descriptor & 0x0f, 8) << "the TGA must declare 8 alpha bits";

    std::map<int, Glyph> glyphs;
    for (const TiXmlElement* c = root->FirstChildElement("char"); c; c = c->NextSiblingElement("char")) {
        int id = 0;
        Glyph g{};
        c->QueryIntAttribute("id", &id);
        c->QueryIntAttribute("x", &g.x);
        c->QueryIntAttribute("y", &g.y);
        c->QueryIntAttribute("width", &g.width);
        c->QueryIntAttribute("height", &g.height);
        // emplace keeps the first entry of a repeated id and reports false for the second. An
        // element without an id lands under key 0 and is caught by the count of 95 below.
        EXPECT_TRUE(glyphs.emplace(id, g).second) << "character " << id << " is listed twice";
    }

    // -1 means no height seen yet. The loop starts at 32, so the space sets the height the other
    // glyphs are compared with.
    int lineHeight = -1;
    for (int code = 32; code <= 126; ++code) {
        SCOPED_TRACE("character " + std::to_string(code));
        auto it = glyphs.find(code);
        ASSERT_NE(it, glyphs.end()) << "no glyph";
        const Glyph& g = it->second;
        EXPECT_GT(g.width, 0) << "the width is the pen advance and must be positive";
        EXPECT_GT(g.height, 0);
        if (lineHeight < 0) lineHeight = g.height;
        EXPECT_EQ(g.height, lineHeight) << "every glyph box is one line high";
        // x2 = x + width - 1 and y2 = y + height - 1 are inclusive
        ASSERT_GE(g.x, 0);
        ASSERT_GE(g.y, 0);
        // Example: x 120 and width 8 cover columns 120 to 127, which just fits an atlas 128 wide.
        // These bounds are ASSERTs because the loops below read the pixels of the box.
        ASSERT_LE(g.x + g.width - 1, atlas.width - 1) << "the glyph reaches past the atlas";
        ASSERT_LE(g.y + g.height - 1, atlas.height - 1) << "the glyph reaches past the atlas";
        int inked = 0;
        // Only pixels more than half opaque count as ink, so a faint smoothed edge does not make a
        // glyph pass.
        for (int y = g.y; y < g.y + g.height; ++y)
            for (int x = g.x; x < g.x + g.width; ++x)
                if (atlas.pixel(x, y)[3] > 127) ++inked;
        if (code == 32) EXPECT_EQ(inked, 0) << "the space must be blank";
        else EXPECT_GT(inked, 0) << "the glyph box holds no ink";
    }
    // The loop has found the 95 codes, so a larger count means an extra character outside the
    // range.
    EXPECT_EQ(glyphs.size(), 95u) << "exactly printable ASCII 32..126";

    // Counting scores and clocks must not shift sideways as digits change.
    for (int digit = '1'; digit <= '9'; ++digit)
        EXPECT_EQ(glyphs[digit].width, glyphs['0'].width)
            << "digit " << static_cast<char>(digit) << " is wider or narrower than 0";

    // Boxes must not share pixels, or one glyph would show a piece of another.
    std::vector<Glyph> boxes;
    for (const auto& [code, g] : glyphs) boxes.push_back(g);
    // Starting j after i compares each pair once and no box with itself.
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Glyph& a = boxes[i];
            const Glyph& b = boxes[j];
            // Boxes that touch are apart: x 0 with width 8 ends where a box at x 8 begins, and 8
            // <= 8 holds.
            const bool apart =
                a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << "glyph boxes at (" << a.x << ", " << a.y << ") and (" << b.x << ", " << b.y
                               << ") overlap";
        }
}

TEST(GeneratedFonts, EveryListedFontHasPrintableAsciiInsideItsAtlas)
{
    for (const char* name : kFonts) checkFont(name);
}

TEST(GeneratedFonts, EveryFontFileOfTheTreeIsAPairAndChecks)
{
    std::set<std::string> listed(std::begin(kFonts), std::end(kFonts));
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(buildPath("data/fonts"))) {
        const std::string file = entry.path().filename().string();
        const std::string suffix = ".font.xml";
        // The length test comes first so that the subtraction cannot wrap below zero, and a file
        // called just ".font.xml" is not taken for a font without a name.
        if (file.size() <= suffix.size() || file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const std::string name = file.substr(0, file.size() - suffix.size());
        ++seen;
        EXPECT_TRUE(std::filesystem::exists(buildPath("data/fonts/" + name + ".font.tga")))
            << name << ".font.xml has no picture";
        // Listed fonts are checked by the test above; this one adds those found only in the
        // folder.
        if (!listed.count(name)) checkFont(name);
    }
    EXPECT_GE(seen, static_cast<int>(listed.size()));
}

}  // namespace
