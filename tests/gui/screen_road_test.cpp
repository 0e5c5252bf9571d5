// What a player sees and does: the fixture tree loaded by the walks, screens
// shown and painted, and input through the real road (platform, input
// manager, event manager, GUI manager, widgets, the Engine's lists).
#include <gtest/gtest.h>

#include <algorithm>

#include "gui/GuiScreen.h"
#include "gui/Label.h"
#include "gui/WidgetFactory.h"
#include "support/GuiFixture.h"

namespace {

using namespace vorl;
using namespace vorl::testkit;
using namespace vorl::testkit::gui_fixture;

class ScreenRoad : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        writeFixtureTree();
    }
    // Every lit (glyph-coloured) column of row y between x0 and x1.
    std::vector<int> litColumns(int y, int x0, int x1) const
    {
        std::vector<int> out;
        for (int x = x0; x <= x1; ++x)
            if (rgb(x, y) == kGlyph) out.push_back(x);
        return out;
    }
    static std::vector<int> span(int from, int to)
    {
        std::vector<int> out;
        for (int x = from; x <= to; ++x) out.push_back(x);
        return out;
    }
    static std::vector<int> join(std::initializer_list<std::vector<int>> parts)
    {
        std::vector<int> out;
        for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    }
};

TEST_F(ScreenRoad, LoadsAfterTheStylesAndPaintsTwoScreens)
{
    // The screen file is listed before the style file of the same walk.
    writeScreens(kScreenFile, "data/gui/a.gui.xml");
    writeScreens("<gui/>", "data/gui/test.gui.xml");
    writeStyles(kStyleFile, "data/gui/z.sty.xml");
    writeStyles("<styles/>", "data/gui/test.sty.xml");
    loadTree();

    std::vector<std::string> loading;
    for (const std::string& e : logEntries(logText()))
        if (e.find("Style Files") != std::string::npos || e.find("Gui Files") != std::string::npos)
            loading.push_back(e);
    // One pair of lines per walk: three walks.
    ASSERT_EQ(loading.size(), 12u);
    EXPECT_EQ(std::vector<std::string>(loading.end() - 4, loading.end()),
              (std::vector<std::string>{"2:Loading Style Files", "2:Style Files Loading Finished",
                                        "2:Loading Gui Files", "2:Gui Files Loading Finished"}));
    for (const char* name : {"Main", "Above", "Panel"}) {
        ASSERT_NE(gui()->getHolder(name), nullptr) << name;
        EXPECT_FALSE(gui()->getHolder(name)->isVisible()) << name;
    }
    EXPECT_NE(gui()->getWidget("main/title"), nullptr);
    EXPECT_NE(gui()->getWidget("main/text"), nullptr);
    EXPECT_NE(gui()->getWidget("panel/label"), nullptr);
    EXPECT_EQ(gui()->getWidget("main/none"), nullptr);

    show("Main");
    show("Panel");
    frame();

    // The screen's background, once and unscaled.
    EXPECT_EQ(rgb(0, 0), kScreenBackground);
    EXPECT_EQ(rgb(63, 47), kScreenBackground);
    EXPECT_EQ(rgb(64, 10), kClear);
    EXPECT_EQ(rgb(10, 48), kClear);

    // "AB BA" centred on x = 400 with one pixel after each glyph: 26 wide,
    // drawn from 387; the space glyph is transparent.
    const std::vector<int> title = join({span(387, 390), span(392, 396), span(402, 406), span(408, 411)});
    EXPECT_EQ(litColumns(20, 380, 420), title);
    EXPECT_EQ(litColumns(26, 380, 420), title);
    EXPECT_TRUE(litColumns(19, 380, 420).empty());
    EXPECT_TRUE(litColumns(27, 380, 420).empty());

    // The window: corners, tiled sides, header strip, background, title.
    EXPECT_EQ(rgb(300, 200), kTopLeft);
    EXPECT_EQ(rgb(301, 201), kTopLeft);
    EXPECT_EQ(rgb(302, 200), kTop);
    EXPECT_EQ(rgb(497, 201), kTop);
    EXPECT_EQ(rgb(498, 200), kTopRight);
    EXPECT_EQ(rgb(499, 201), kTopRight);
    EXPECT_EQ(rgb(300, 202), kLeft);
    EXPECT_EQ(rgb(301, 317), kLeft);
    EXPECT_EQ(rgb(499, 202), kRight);
    EXPECT_EQ(rgb(498, 317), kRight);
    EXPECT_EQ(rgb(300, 318), kBottomLeft);
    EXPECT_EQ(rgb(302, 319), kBottom);
    EXPECT_EQ(rgb(497, 318), kBottom);
    EXPECT_EQ(rgb(499, 319), kBottomRight);
    EXPECT_EQ(rgb(500, 250), kClear);
    EXPECT_EQ(rgb(302, 202), kHeader);
    EXPECT_EQ(rgb(497, 211), kHeader);
    EXPECT_EQ(rgb(302, 212), kGlyph);  // the child label's "B" at the client area's corner
    EXPECT_EQ(rgb(400, 250), kWindowBackground);
    EXPECT_EQ(rgb(497, 317), kWindowBackground);
    // "AB" (11 wide) centred on x = 400, in the header: rows 203 to 209.
    const std::vector<int> windowTitle = join({span(394, 397), span(399, 403)});
    EXPECT_EQ(litColumns(203, 302, 497), windowTitle);
    EXPECT_EQ(litColumns(209, 302, 497), windowTitle);
    EXPECT_EQ(rgb(398, 205), kHeader);
    EXPECT_EQ(rgb(394, 210), kHeader);
    // The child label "BA" at (0, 0) of the client area: (302, 212).
    EXPECT_EQ(litColumns(212, 302, 320), join({span(302, 306), span(308, 311)}));
    EXPECT_EQ(gui()->getWidget("panel/label")->getAbsolutePosition(), Vector2(302, 212));

    // "A B AB BA" wrapped at 20 pixels: "A B", "AB", "BA", one font height
    // apart from y = 300.
    EXPECT_EQ(litColumns(300, 95, 125), join({span(100, 103), span(109, 113)}));
    EXPECT_EQ(litColumns(307, 95, 125), join({span(100, 103), span(105, 109)}));
    EXPECT_EQ(litColumns(314, 95, 125), join({span(100, 104), span(106, 109)}));
    EXPECT_EQ(litColumns(320, 95, 125), join({span(100, 104), span(106, 109)}));
    EXPECT_TRUE(litColumns(321, 95, 125).empty());
}

TEST_F(ScreenRoad, DepthDecidesWhatLiesOnTopNotTheNameOrder)
{
    loadTree();
    show("Main");
    frame();
    EXPECT_EQ(rgb(30, 30), kScreenBackground);
    // "Above" (z 30) is queued before "Main" (z 10) by name, and painted after.
    show("Above");
    frame();
    EXPECT_EQ(rgb(20, 20), kOverBackground);
    EXPECT_EQ(rgb(39, 39), kOverBackground);
    EXPECT_EQ(rgb(40, 40), kScreenBackground);
    gui()->getHolder("Above")->hide();
    frame();
    EXPECT_EQ(rgb(30, 30), kScreenBackground);
    gui()->getHolder("Main")->hide();
    frame();
    EXPECT_EQ(rgb(30, 30), kClear);
}

// A widget class of a test: takes left presses and releases inside itself.
class Clicker : public InteractiveWidget {
public:
    Clicker(const std::string& name, const TiXmlElement* element, Widget* parent)
        : InteractiveWidget(name, element, parent)
    {
    }
    bool handleEvent(EventSender*, Event* event) override
    {
        const auto* mouse = static_cast<MouseEvent*>(event);
        const bool inside = getAbsoluteRect().contains(mouse->getPosition());
        if (!inside || (event->getCode() & 3) == 0) return false;
        castGuiEvent(event->getCode());
        return true;
    }
};

TEST_F(ScreenRoad, InputThatNoScreenHandlesReachesTheEnginesLists)
{
    WidgetType clicker;
    clicker.create = [](const std::string& n, const TiXmlElement* e, Widget* p) -> Widget* {
        return new Clicker(n, e, p);
    };
    clicker.mouseMask = WidgetFactory::kAll;
    WidgetFactory::registerType("TestClicker", clicker);
    writeScreens(R"(<gui><overlay type="GuiScreen" name="Clicks" x="200" y="100">
        <widget type="TestClicker" name="c/one" x="10" y="10" width="20" height="10"/></overlay></gui>)",
                 "data/gui/clicks.gui.xml");
    loadTree();
    show("Main");
    show("Clicks");
    EngineInput engine;
    GuiRecorder recorder;
    recorder.init();
    recorder.listen("c/one", 0x7fffffff);

    // Inside the clicker (its area is 210..230 x 110..120 on the screen):
    // the press and release are handled; the move, which it ignores, goes on.
    click(215, 115);
    EXPECT_EQ(engine.heard, (std::vector<std::string>{"mouse:16"}));
    EXPECT_EQ(recorder.heard, (std::vector<std::pair<std::string, int>>{{"c/one", 2}, {"c/one", 1}}));

    // Outside it nothing handles the click.
    engine.heard.clear();
    recorder.heard.clear();
    click(250, 150);
    EXPECT_EQ(engine.heard, (std::vector<std::string>{"mouse:16", "mouse:2", "mouse:1"}));
    EXPECT_TRUE(recorder.heard.empty());

    // A key that no screen takes.
    engine.heard.clear();
    pressKey("space");
    releaseKey("space");
    EXPECT_EQ(engine.heard, (std::vector<std::string>{"key:space:2", "key:space:1"}));

    // A hidden screen's widgets get nothing.
    gui()->getHolder("Clicks")->hide();
    engine.heard.clear();
    click(215, 115);
    EXPECT_EQ(engine.heard, (std::vector<std::string>{"mouse:16", "mouse:2", "mouse:1"}));
    EXPECT_TRUE(recorder.heard.empty());
}

}  // namespace
