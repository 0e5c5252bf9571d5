// Border frames and windows: where each picture lands, frames too small for
// their corners, and how a window places its title, border and children.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <cstdint>
#include <vector>

#include "engine/core/Exception.h"
#include "gui/BorderWidget.h"
#include "gui/GuiScreen.h"
#include "gui/Label.h"
#include "support/GuiFixture.h"

namespace {

using namespace vorl;
using namespace vorl::testkit;
using namespace vorl::testkit::gui_fixture;

// Holds one border widget that has no element and no parent, so it starts without a style and each
// test sets the one it needs before painting.
class Frames : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        writeFixtureTree();
        // "wide": a 3-pixel top side (a 3 x 2 picture) and 2 x 2 corners.
        writeSolid("data/gfx/w_t.tga", 3, 2, 0x123456);
        // "wide" replaces only the top picture. It names the other sides again and takes its
        // corners from "brd". "holes" names a topRight picture that is never written, so its
        // failure shows when a widget takes the style.
        writeStyles(R"(<styles><style type="Border" name="wide" parent="brd"><sides><left>b_l.tga</left>
            <right>b_r.tga</right><top>w_t.tga</top><bottom>b_b.tga</bottom></sides></style>
            <style type="Border" name="holes" parent="brd"><corners><topLeft>b_tl.tga</topLeft><topRight>none.tga</topRight>
            <bottomLeft>b_bl.tga</bottomLeft><bottomRight>b_br.tga</bottomRight></corners></style></styles>)",
                    "data/gui/zz.sty.xml");  // after test.sty.xml, which has "brd"
        // Comes after all the files are written, so that the new styles and the picture are there
        // to be found.
        loadTree();
        border.init();
    }
    // Paints the border alone and runs one frame. The overlay lives until the end of this method,
    // so it is still there when frame() runs; the pixels are read afterwards from that finished
    // frame.
    void paint(int x, int y, int w, int h)
    {
        border.setPosition(x, y);
        border.setSize(w, h);
        PaintOverlay p([&] { border.render(); });
        p.draw();
        frame();
    }
    BorderStyle* style(const char* name) { return gui()->getStyleAs<BorderStyle>(name); }
    struct Probe {
        int x, y;
        std::uint32_t colour;
    };
    // The last frame has each probe's colour at its pixel.
    void expectColours(const std::vector<Probe>& probes) const
    {
        for (const Probe& p : probes) EXPECT_EQ(rgb(p.x, p.y), p.colour) << p.x << "," << p.y;
    }
    BorderWidget border{"f_border", nullptr, nullptr};
};

TEST_F(Frames, CornersWholeSidesTiledInsideUntouched)
{
    border.setStyle(style("wide"));
    EXPECT_EQ(border.getBorderWidth(), 2);
    EXPECT_EQ(border.getBorderHeight(), 2);
    paint(100, 50, 40, 30);
    // The frame covers x 100 to 139 and y 50 to 79. Without the 2-pixel corners the top side runs
    // from 102 to 137, which is 36 pixels or twelve tiles of 3, and the left and right sides run
    // from row 52 to 77. The kClear probes lie one pixel outside the frame or in its interior.
    expectColours({
        {100, 50, kTopLeft},  {101, 51, kTopLeft},  {102, 50, 0x123456},     {137, 51, 0x123456},
        {138, 50, kTopRight}, {139, 51, kTopRight}, {140, 50, kClear},       {100, 52, kLeft},
        {101, 77, kLeft},     {138, 52, kRight},    {139, 77, kRight},       {100, 78, kBottomLeft},
        {102, 78, kBottom},   {137, 79, kBottom},   {138, 78, kBottomRight}, {139, 79, kBottomRight},
        {102, 52, kClear},    {120, 65, kClear},    {137, 77, kClear},       {100, 80, kClear},
    });
}

TEST_F(Frames, FramesSmallerThanTheirCornersHaveNoSides)
{
    border.setStyle(style("brd"));
    // The right corner starts at 100 + 3 - 2 = 101, inside the left one. The height of 10 still
    // leaves 10 - 4 = 6 rows for the left side.
    paint(100, 100, 3, 10);
    // Corners at 100 and 101 overlap; the left side runs from 102 to 107.
    EXPECT_EQ(rgb(100, 102), kLeft);
    EXPECT_EQ(rgb(100, 107), kLeft);
    EXPECT_EQ(rgb(104, 100), kClear);
    // A negative size is no size: nothing wraps round to a huge frame.
    paint(100, 100, -1, 20);
    EXPECT_EQ(border.getFrameWidth(), 0);
    // Row 100 would hold the top side if the width had wrapped. ASSERT stops at the first bad
    // pixel, so one fault does not give a hundred messages.
    for (int x = 102; x < 800; x += 7) ASSERT_EQ(rgb(x, 100), kClear) << x;
    // The height of 20 is valid by itself, so the left side is still drawn although the width is
    // 0.
    EXPECT_EQ(rgb(100, 110), kLeft);
    // Sizes are kept in 16 bits.
    paint(100, 100, 0x10000 + 40, 30);
    // 65576 keeps its low 16 bits, which are 40, so the right corner covers 138 and 139.
    EXPECT_EQ(border.getFrameWidth(), 40);
    EXPECT_EQ(rgb(139, 100), kTopRight);
}

TEST_F(Frames, StylesMustHaveTheirPictures)
{
    border.setStyle(style("brd"));
    border.setStyle(nullptr);
    // A null style is ignored, not taken as "no style": the one set before stays.
    EXPECT_EQ(border.getStyle(), style("brd"));
    EXPECT_EQ(messageOf([&] { border.setStyle(style("holes")); }), "Images for BorderStyle holes could not be found.");
    BorderWidget fresh("x", nullptr, nullptr);
    // A border that never had a style can be neither sized nor drawn; both throw.
    EXPECT_THROW(fresh.setSize(1, 1), Exception);
    EXPECT_THROW(fresh.render(), Exception);
}

TEST_F(Frames, ANullStyleKeepsThePicturesOfTheStyleBefore)
{
    border.setStyle(style("wide"));
    border.setStyle(nullptr);
    EXPECT_EQ(border.getStyle(), style("wide"));
    EXPECT_EQ(border.getBorderWidth(), 2);
    EXPECT_EQ(border.getBorderHeight(), 2);
    paint(100, 50, 40, 30);
    expectColours({
        {100, 50, kTopLeft},
        {102, 50, 0x123456},
        {138, 50, kTopRight},
        {100, 52, kLeft},
        {138, 52, kRight},
        {102, 78, kBottom},
        {139, 79, kBottomRight},
    });
}

TEST_F(Frames, AWindowPlacesItsPartsAndMovesThemTogether)
{
    auto* panel = dynamic_cast<Window*>(gui()->getHolder("Panel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getBorderWidth(), 2);
    EXPECT_EQ(panel->getHeaderHeight(), 12);
    EXPECT_EQ(panel->getTitleWidth(), 11);
    EXPECT_EQ(panel->getTitle()->name(), "Panel_title");
    EXPECT_EQ(panel->getBorder()->name(), "Panel_border");
    EXPECT_EQ(panel->getTitle()->getPosition(), Vector2(100, 3));
    const Widget* child = gui()->getWidget("panel/label");

    panel->setSize(100, 60);
    // The title's x is half the window's width, 100 / 2 = 50; its y does not depend on the size.
    EXPECT_EQ(panel->getTitle()->getPosition(), Vector2(50, 3));
    EXPECT_EQ(panel->getBorder()->getFrameWidth(), 100);
    EXPECT_EQ(child->getAbsolutePosition(), Vector2(302, 212));

    panel->setPosition(10, 20);
    // The child keeps its offset of (2, 12) from the window's corner, equal to the border width
    // and the header height, so (10, 20) gives (12, 32).
    EXPECT_EQ(child->getAbsolutePosition(), Vector2(12, 32));
    EXPECT_EQ(panel->getBorder()->getAbsolutePosition(), Vector2(10, 20));
    show("Panel");
    frame();
    EXPECT_EQ(rgb(10, 20), kTopLeft);
    // The last corner starts at 10 + 100 - 2 = 108 and 20 + 60 - 2 = 78.
    EXPECT_EQ(rgb(108, 78), kBottomRight);
    // "AB" (11 pixels) centred on 60: from trunc(60 - 5.5) = 54.
    EXPECT_EQ(rgb(54, 23), kGlyph);
    EXPECT_EQ(rgb(53, 23), kHeader);
}

TEST_F(Frames, ALongTitleOverhangsBothSides)
{
    writeScreens(R"(<gui><overlay type="Window" name="Narrow" x="100" y="100" width="10" height="40" style="win">
        <text>ABABA</text></overlay></gui>)",
                 "data/gui/narrow.gui.xml");
    walk("data\\gui\\");
    show("Narrow");
    // "ABABA" is 3 * 4 + 2 * 5 = 22 pixels plus 5 of spacing. It starts at trunc(105 - 13.5) = 91,
    // and its last column, 117, is only spacing and stays clear. The window itself covers just 100
    // to 109.
    frame();
    // 27 pixels with spacing, centred on 105: lit from 91 to 116.
    EXPECT_EQ(rgb(91, 103), kGlyph);
    EXPECT_EQ(rgb(90, 103), kClear);
    EXPECT_EQ(rgb(116, 103), kGlyph);
    EXPECT_EQ(rgb(117, 103), kClear);
}

}  // namespace
