// Labels and text areas: alignment on pixels, sizes, the init messages, and
// the line layout and justification as tables.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <climits>
#include <memory>

#include "engine/core/Exception.h"
#include "gui/Label.h"
#include "support/GuiFixture.h"

namespace {

using namespace vorl;
using namespace vorl::testkit;
using namespace vorl::testkit::gui_fixture;

class Labels : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        writeFixtureTree();
        // "tight": no letter spacing. "ns": a font without a space glyph.
        writeStyles(R"(<styles><style type="Label" name="tight"><font>mono</font></style>
                       <style type="Label" name="ns"><font>nospace</font></style></styles>)",
                    "data/gui/more.sty.xml");
        writeFile(
            data("data/fonts/nospace.font.xml"),
            R"(<font name="nospace"><char id="65" width="4" height="7"/><char id="66" x="4" width="5" height="7"/></font>)");
        writeTga(data("data/fonts/nospace.font.tga"), Picture(12, 7, 0xFFFFFFFFu));
        loadTree();
    }
    // A widget of class T from the element text, initialised.
    template <class T>
    std::unique_ptr<T> make(const std::string& xml)
    {
        TiXmlDocument document;
        document.Parse(xml.c_str());
        auto widget = std::make_unique<T>(document.RootElement()->Attribute("name"), document.RootElement(), nullptr);
        widget->init();
        return widget;
    }
    std::unique_ptr<TextArea> area(const std::string& style, int width, const std::string& align)
    {
        return make<TextArea>("<widget name=\"t\" style=\"" + style + "\" width=\"" + std::to_string(width) +
                              "\" align=\"" + align + "\"/>");
    }
    static std::vector<std::string> lines(const TextArea& a)
    {
        std::vector<std::string> out;
        for (const Label* l : a.getLines()) out.push_back(l->getText());
        return out;
    }
    std::vector<int> litColumns(int y, int x0, int x1) const
    {
        std::vector<int> out;
        for (int x = x0; x <= x1; ++x)
            if (rgb(x, y) == kGlyph) out.push_back(x);
        return out;
    }
};

TEST_F(Labels, SizesFollowTheTextAndTheFont)
{
    auto empty = make<Label>(R"(<widget name="e" x="5" y="6" style="lbl"/>)");
    EXPECT_EQ(empty->getRect().getWidth(), -1.0f);
    EXPECT_EQ(empty->getRect().getHeight(), 7.0f);
    auto centred = make<Label>(R"(<widget name="c" x="50" y="6" style="lbl" align="center"><text>AB</text></widget>)");
    EXPECT_EQ(centred->getAlign(), Label::CENTER);
    EXPECT_EQ(centred->getRect().left, 50.0f);
    EXPECT_EQ(centred->getRect().right, 61.0f);
    centred->setText("A");
    EXPECT_EQ(centred->getRect().right, 55.0f);
    EXPECT_EQ(make<Label>(R"(<widget name="j" style="lbl" align="justify"/>)")->getAlign(), Label::JUSTIFY);
    EXPECT_EQ(make<Label>(R"(<widget name="j" style="lbl" align="Right"/>)")->getAlign(), Label::LEFT);
}

TEST_F(Labels, AlignmentAnchorsTheTextAtThePosition)
{
    auto right = make<Label>(R"(<widget name="r" x="100" y="10" style="lbl" align="right"><text>AB</text></widget>)");
    auto left = make<Label>(R"(<widget name="l" x="0" y="30" style="lbl"><text>AB</text></widget>)");
    auto justify =
        make<Label>(R"(<widget name="j" x="20" y="50" style="lbl" align="justify"><text>A B</text></widget>)");
    left->setPosition(Vector2(-2.5f, 30.0f));  // truncated toward zero: -2
    PaintOverlay paint([&] {
        right->render();
        left->render();
        justify->render();
    });
    paint.draw();
    frame();
    EXPECT_EQ(litColumns(10, 80, 110), (std::vector<int>{89, 90, 91, 92, 94, 95, 96, 97, 98}));
    EXPECT_EQ(litColumns(30, 0, 10), (std::vector<int>{0, 1, 3, 4, 5, 6, 7}));
    // A single justified label draws as a left-aligned one.
    EXPECT_EQ(litColumns(50, 15, 40), (std::vector<int>{20, 21, 22, 23, 29, 30, 31, 32, 33}));
}

TEST_F(Labels, ACommentBeforeTheTextIsPassedOver)
{
    auto noted = make<Label>(R"(<widget name="n" x="10" y="10" style="lbl"><text><!-- shown as -->AB</text></widget>)");
    EXPECT_EQ(noted->getText(), "AB");
    EXPECT_EQ(noted->getRect().getWidth(), 11.0f);
    auto only = make<Label>(R"(<widget name="o" style="lbl"><text><!-- nothing --></text></widget>)");
    EXPECT_EQ(only->getText(), "");
    PaintOverlay paint([&] { noted->render(); });
    paint.draw();
    frame();
    EXPECT_EQ(litColumns(10, 0, 30), (std::vector<int>{10, 11, 12, 13, 15, 16, 17, 18, 19}));
}

TEST_F(Labels, TextFarOutOfTheFrameDrawsNothingAndStaysWithinTheInts)
{
    // A letter spacing of -1 is held at 0 (not read as 65535), one of 70000 at
    // 65535; a long text in it passes an int and is held at its end.
    writeStyles(R"(<styles><style type="Label" name="back"><font>mono</font><spacing>-1</spacing></style>
                   <style type="Label" name="wide"><font>mono</font><spacing>70000</spacing></style></styles>)",
                "data/gui/spacing.sty.xml");
    walk("data\\gui\\");
    auto back = make<Label>(R"(<widget name="b" x="10" y="10" style="back"><text>AB</text></widget>)");
    EXPECT_EQ(back->getSpacing(), 0);
    EXPECT_EQ(back->getRect().getWidth(), 9.0f);
    auto wide = make<Label>(R"(<widget name="w" style="wide" align="center"/>)");
    EXPECT_EQ(wide->getSpacing(), 65535);
    wide->setText(std::string(40000, 'A'));
    EXPECT_EQ(wide->getRect().getWidth(), static_cast<float>(INT_MAX));
    // Centred and left-aligned at the far ends of the coordinates.
    auto left = make<Label>(R"(<widget name="l" x="-2147483648" y="30" style="wide"><text>AAAA</text></widget>)");
    auto right =
        make<Label>(R"(<widget name="r" x="2147483647" y="30" style="wide" align="right"><text>AB</text></widget>)");
    PaintOverlay paint([&] {
        back->render();
        wide->render();
        left->render();
        right->render();
    });
    paint.draw();
    frame();
    EXPECT_EQ(litColumns(10, 0, 30), (std::vector<int>{10, 11, 12, 13, 14, 15, 16, 17, 18}));
    EXPECT_TRUE(litColumns(30, 0, 799).empty());
}

TEST_F(Labels, InitNamesTheMissingStyleOrFont)
{
    writeStyles(R"(<styles><style type="Label" name="lost"><font>gone</font></style></styles>)",
                "data/gui/lost.sty.xml");
    walk("data\\gui\\");
    const std::pair<const char*, const char*> cases[] = {
        {R"(<widget name="L" style="nope"/>)", "Style nope for Label widget L could not be found."},
        {R"(<widget name="L"/>)", "Style  for Label widget L could not be found."},
        {R"(<widget name="L" style="brd"/>)", "Style brd for Label widget L could not be found."},
        {R"(<widget name="L" style="lost"/>)", "Font gone for Label widget L could not be found."},
    };
    for (const auto& c : cases) EXPECT_EQ(messageOf([&] { make<Label>(c.first); }), c.second) << c.first;
    Label uninitialised("u", nullptr, nullptr);
    EXPECT_THROW(uninitialised.setText("A"), Exception);
    EXPECT_THROW(uninitialised.render(), Exception);
}

TEST_F(Labels, TextAreasBreakLinesAtWords)
{
    struct Case {
        const char* style;
        int width;
        const char* text;
        std::vector<std::string> lines;
    };
    // "mono": A 4, B 5, space 3 pixels; "lbl" adds 1 after each glyph. The fit
    // test counts one space without spacing, also on an empty line, and the
    // width of an empty line is -1.
    const Case cases[] = {
        {"tight", 15, "A B A B", {"A B", "A B"}},
        {"tight", 15, "  A   B  ", {"A B"}},
        {"tight", 20, "$nl$ A", {"", "A"}},
        {"tight", 20, "A $nl$ $nl$ B", {"A", "", "B"}},
        {"tight", 20, "A$nl$B", {"A$nl$B"}},
        {"tight", 20, "", {""}},
        {"tight", 11, "AB", {"AB"}},
        // A word that fails the test on an empty line is preceded by an
        // empty line.
        {"tight", 10, "AB", {"", "AB"}},
        {"tight", 10, "A $nl$ ABABAB", {"A", "", "ABABAB"}},
        // With spacing a line may end one spacing wider than the test allowed.
        {"lbl", 13, "A A", {"A A"}},
        {"lbl", 12, "A A", {"A", "A"}},
    };
    for (const Case& c : cases) {
        auto a = area(c.style, c.width, "left");
        a->setText(c.text);
        EXPECT_EQ(lines(*a), c.lines) << c.text << " in " << c.width;
        EXPECT_EQ(a->getRect().getWidth(), static_cast<float>(c.width));
        EXPECT_EQ(a->getRect().getHeight(), static_cast<float>(7 * c.lines.size()));
        for (std::size_t i = 0; i < a->getLines().size(); ++i) {
            EXPECT_EQ(a->getLines()[i]->getPosition(), Vector2(0, 7.0f * static_cast<float>(i)));
            EXPECT_EQ(a->getLines()[i]->name(), "tchild");
        }
    }
}

TEST_F(Labels, JustificationPadsTheLinesBrokenForWidth)
{
    struct Case {
        const char* style;
        int width;
        const char* text;
        std::vector<std::string> lines;
    };
    // clang-format off
    const Case cases[] = {
        // extra = (30 - 27) / 3 = 1 over three gaps: the first gets it.
        {"tight", 30, "A B A B A B A B", {"A  B A B", "A B A B"}},
        // extra = (43 - 33) / 3 = 3 over two gaps: per 2, rest 1.
        {"tight", 43, "AB AB AB AB", {"AB   AB  AB", "AB"}},
        {"tight", 40, "AB AB AB AB", {"AB  AB  AB", "AB"}},
        // A line ended by "$nl$" and the last line stay ragged.
        {"tight", 30, "A B $nl$ A B", {"A B", "A B"}},
        // One word is left as it is.
        {"tight", 20, "AB ABABAB", {"AB", "ABABAB"}},
        // No space glyph: nothing to pad with.
        {"ns", 12, "A B A B", {"A B", "A B"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        auto a = area(c.style, c.width, "justify");
        a->setText(c.text);
        EXPECT_EQ(lines(*a), c.lines) << c.text << " in " << c.width;
        for (const Label* l : a->getLines()) EXPECT_EQ(l->getAlign(), Label::JUSTIFY);
    }
}

TEST_F(Labels, ATextAreaTakesNewTextThroughALabelPointer)
{
    auto a = make<TextArea>(R"(<widget name="t" style="tight" width="15"><text>A B A B</text></widget>)");
    EXPECT_EQ(lines(*a), (std::vector<std::string>{"A B", "A B"}));
    Label* asLabel = a.get();
    asLabel->setText("A");
    EXPECT_EQ(lines(*a), (std::vector<std::string>{"A"}));
    EXPECT_EQ(a->getText(), "A");
    EXPECT_EQ(make<TextArea>(R"(<widget name="t" style="tight"/>)")->getMaxWidth(), 800);
}

}  // namespace
