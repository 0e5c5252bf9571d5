// Scroll bars, list boxes and combo boxes: the bar's arrows, track and
// face; dropping a list and choosing in it; the combo box's rows and its
// bar; the item operations; inert lists that would divide by zero.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <memory>

#include "engine/core/Exception.h"
#include "engine/fonts/Font.h"
#include "gui/BorderWidget.h"
#include "gui/GuiScreen.h"
#include "gui/Label.h"
#include "gui/ListBox.h"
#include "gui/ScrollBar.h"
#include "support/PeripheryFixture.h"

namespace {

using namespace vorl;
using namespace vorl::testkit;
using namespace vorl::testkit::gui_fixture;
using namespace vorl::testkit::periphery_fixture;

MouseEvent mouse(int code, float x, float y, bool leftHeld)
{
    return MouseEvent(code, Vector2(x, y), leftHeld, false, Vector2(x, y));
}

class Lists : public PeripheryTest {
protected:
    void SetUp() override
    {
        PeripheryTest::SetUp();
        writePeripheryTree();
    }
    void load()
    {
        loadTree();
        list = dynamic_cast<ListBox*>(gui()->getWidget("forms/list"));
        combo = dynamic_cast<ComboBox*>(gui()->getWidget("forms/combo"));
        shortCombo = dynamic_cast<ComboBox*>(gui()->getWidget("forms/short"));
        ASSERT_NE(list, nullptr);
        ASSERT_NE(combo, nullptr);
        ASSERT_NE(shortCombo, nullptr);
    }
    // A bar of the style "sb" alone on the screen: 12 x height at (50, 50).
    std::unique_ptr<ScrollBar> bar(int height, int rows, int total)
    {
        TiXmlElement element("widget");
        element.SetAttribute("style", "sb");
        element.SetAttribute("x", 50);
        element.SetAttribute("y", 50);
        element.SetAttribute("height", height);
        auto b = std::make_unique<ScrollBar>("bar", &element, nullptr);
        b->init();
        b->setRows(rows);
        b->setTotal(total);
        b->setScrollPosition(0);
        b->updateFace();
        return b;
    }
    void paint(Widget& widget)
    {
        PaintOverlay p([&] { widget.render(); });
        p.draw();
        frame();
    }
    std::string initMessage(Widget& widget)
    {
        try {
            widget.init();
        } catch (const Exception& e) {
            return e.what();
        }
        return "no exception";
    }

    ListBox* list = nullptr;
    ComboBox* combo = nullptr;
    ComboBox* shortCombo = nullptr;
};

TEST_F(Lists, ScrollBarArrowsTrackAndFace)
{
    load();
    // 45 high: 5-pixel arrows on 50-55 and 90-95, a 35-pixel track; three
    // rows of ten make the face 3 x 35 / 10 = 10 high, at 55 + p x 35 / 10,
    // or on the down arrow (80) on the last page (7).
    const auto b = bar(45, 3, 10);
    EXPECT_EQ(b->getRect().getWidth(), 12.0f);
    EXPECT_EQ(b->getTrack(), 35);
    const struct Step {
        const char* what;
        int code;
        int x, y;
        bool held;
        bool result;
        int press, position, faceTop;
    } steps[] = {
        {"up arrow at 0: pressed, no move", 2, 52, 52, true, true, 1, 0, 55},
        {"release", 1, 52, 52, false, true, 0, 0, 55},
        {"down arrow steps", 2, 52, 92, true, true, 2, 1, 58},
        {"release", 1, 52, 92, false, true, 0, 1, 58},
        {"the track below the face pages down", 2, 52, 80, true, true, 0, 4, 69},
        {"the track above the face pages up", 2, 52, 60, true, true, 0, 1, 58},
        {"a page down", 2, 52, 85, true, true, 0, 4, 69},
        {"the last page stops at total - rows", 2, 52, 85, true, true, 0, 7, 80},
        {"the down arrow at the end", 2, 52, 92, true, true, 2, 7, 80},
        {"released outside", 1, 300, 300, false, true, 0, 7, 80},
        {"a move over the bar with nothing held", 16, 52, 70, false, false, 0, 7, 80},
        {"a press on the face starts a drag", 2, 55, 85, true, true, 3, 7, 80},
        {"dragged up", 16, 55, 70, true, true, 3, 4, 69},
        {"dragged above the bar", 16, 55, 0, true, true, 3, 0, 55},
        {"dragged far below: the end", 16, 55, 400, true, true, 3, 7, 80},
        {"released outside ends the drag", 1, 55, 400, false, true, 0, 7, 80},
        {"later moves do not drag", 16, 55, 60, false, false, 0, 7, 80},
    };
    for (const Step& s : steps) {
        MouseEvent e = mouse(s.code, static_cast<float>(s.x), static_cast<float>(s.y), s.held);
        EXPECT_EQ(b->handleEvent(nullptr, &e), s.result) << s.what;
        EXPECT_EQ(b->getPress(), s.press) << s.what;
        EXPECT_EQ(b->getScrollPosition(), s.position) << s.what;
        EXPECT_EQ(b->getFace().top, static_cast<float>(s.faceTop)) << s.what;
    }
    // On the last page the face (framed by "brd") ends where the down arrow
    // starts.
    paint(*b);
    EXPECT_EQ(rgb(50, 80), kTopLeft);
    EXPECT_EQ(rgb(55, 85), kFace);
    EXPECT_EQ(rgb(50, 89), kBottomLeft);
    EXPECT_EQ(rgb(50, 90), kDown);
    EXPECT_EQ(rgb(55, 79), kTrack);
    EXPECT_EQ(rgb(60, 52), kTrack);  // the track is as wide as the bar, the arrows are not
    EXPECT_EQ(rgb(50, 50), kUp);
    // A press on the up arrow shows its pressed picture until the release.
    MouseEvent up = mouse(2, 52, 52, true);
    b->handleEvent(nullptr, &up);
    paint(*b);
    EXPECT_EQ(rgb(52, 52), kUpDown);
    EXPECT_EQ(rgb(52, 92), kDown);
}

TEST_F(Lists, InertScrollBarsDivideByNothing)
{
    load();
    const struct {
        const char* what;
        int height, rows, total;
        int faceHeight;
    } cases[] = {
        {"a page holds every item", 45, 3, 3, 35},
        {"no items", 45, 3, 0, 0},
        {"no track between the arrows", 10, 3, 10, 0},
        {"shorter than its arrows", 8, 3, 10, 0},
    };
    for (const auto& c : cases) {
        const auto b = bar(c.height, c.rows, c.total);
        EXPECT_FALSE(b->isActive()) << c.what;
        EXPECT_EQ(b->getTrack(), std::max(0, c.height - 10)) << c.what;
        EXPECT_EQ(b->getFace().getHeight(), static_cast<float>(c.faceHeight)) << c.what;
        if (c.total > 0) {
            EXPECT_EQ(b->getFaceBorder()->getFrameHeight(), c.faceHeight) << c.what;
        }
        for (int code : {2, 16, 1}) {
            MouseEvent e = mouse(code, 55, 52 + c.height / 2, code == 2);
            EXPECT_FALSE(b->handleEvent(nullptr, &e)) << c.what << " " << code;
        }
        EXPECT_EQ(b->getScrollPosition(), 0) << c.what;
        EXPECT_EQ(b->getPress(), ScrollBar::NONE) << c.what;
    }
}

TEST_F(Lists, ListBoxGestures)
{
    load();
    // Header 300-380 x 100-115; the dropped list 301-379 x 116-137, rows
    // of 7 from 116 (four items, three to a page); the bar 363-375 x
    // 116-137 with its down arrow on 132-137.
    EXPECT_EQ(list->getListArea().top, 116.0f);
    EXPECT_EQ(list->getListArea().bottom, 137.0f);
    ASSERT_EQ(list->getScrollBar()->getAbsoluteRect().left, 363.0f);
    const struct Step {
        int code;
        int x, y;
        bool result;
        int state;
        const char* selected;
        int events;
    } gestures[][5] = {
        // Press the header, release on the third item: chosen and closed.
        {{2, 320, 107, true, 1, "A", 0}, {16, 320, 133, false, 1, "A", 0}, {1, 320, 133, true, 0, "AB", 1}},
        // A click on the header leaves the list open; a press outside closes.
        {{2, 320, 107, true, 1, "A", 0}, {1, 320, 107, true, 2, "A", 0}, {2, 320, 300, true, 0, "A", 0}},
        // While closed, where the list would drop nothing is chosen.
        {{1, 320, 120, false, 0, "A", 0}, {2, 320, 120, false, 0, "A", 0}},
        // The press on the open list's own area does not close it; the
        // frame's last line (137) chooses nothing.
        {{2, 320, 107, true, 1, "A", 0},
         {2, 320, 120, false, 1, "A", 0},
         {1, 320, 137, false, 1, "A", 0},
         {1, 320, 116, true, 0, "A", 1}},
        // The bar's down arrow scrolls one item: the first row is then "B".
        {{2, 320, 107, true, 1, "A", 0},
         {1, 320, 107, true, 2, "A", 0},
         {2, 365, 134, false, 2, "A", 0},
         {1, 365, 134, false, 2, "A", 0},
         {1, 320, 118, true, 0, "B", 1}},
    };
    for (std::size_t g = 0; g < std::size(gestures); ++g) {
        list->setSelectedIndex(0);
        list->scrollTo(0);
        GuiRecorder recorder;
        recorder.init();
        recorder.listen("forms/list", 0x7fffffff);
        for (const Step& s : gestures[g]) {
            if (s.code == 0) break;
            MouseEvent e = mouse(s.code, static_cast<float>(s.x), static_cast<float>(s.y), s.code == 2);
            EXPECT_EQ(list->handleEvent(nullptr, &e), s.result) << g << ": " << s.code << " at " << s.y;
            EXPECT_EQ(list->getState(), s.state) << g << ": " << s.code << " at " << s.y;
            EXPECT_EQ(list->getSelectedText(), s.selected) << g << ": " << s.code << " at " << s.y;
            EXPECT_EQ(static_cast<int>(recorder.heard.size()), s.events) << g << ": " << s.code << " at " << s.y;
        }
    }
}

TEST_F(Lists, ListBoxDroppedAndAnItemChosen)
{
    load();
    GuiRecorder recorder;
    recorder.init();
    recorder.listen("forms/list", 0x7fffffff);
    show("Forms");
    pointerTo(320, 107);
    // Closed: the header with the selected item "A" at (304, 104), the
    // arrow at the right inside the border, nothing below.
    EXPECT_EQ(rgb(320, 107), kListHeader);
    EXPECT_EQ(rgb(304, 104), kGlyph);
    EXPECT_EQ(rgb(372, 102), kArrow);
    EXPECT_EQ(rgb(300, 115), kClear);

    pressLeft();
    EXPECT_EQ(rgb(372, 102), kArrowDown);
    // A one-pixel frame around three rows; the items from (301, 116), the
    // bar at the right (four items, three rows).
    EXPECT_EQ(rgb(300, 115), kListBorder);
    EXPECT_EQ(rgb(379, 137), kListBorder);
    EXPECT_EQ(rgb(300, 138), kClear);
    EXPECT_EQ(rgb(340, 120), kListBackground);
    EXPECT_EQ(rgb(301, 116), kGlyph);  // "A"
    EXPECT_EQ(rgb(305, 123), kGlyph);  // "B", 5 wide
    EXPECT_EQ(rgb(306, 123), kListBackground);
    EXPECT_EQ(rgb(363, 116), kUp);
    EXPECT_EQ(rgb(363, 136), kDown);

    pointerTo(320, 133);
    releaseLeft();
    EXPECT_EQ(recorder.heard, (Heard{{"forms/list", 1}}));
    EXPECT_EQ(list->getSelectedText(), "AB");
    EXPECT_EQ(list->getState(), ListBox::CLOSED);
    // "AB" in the header, the list gone.
    EXPECT_EQ(rgb(304, 104), kGlyph);
    EXPECT_EQ(rgb(308, 104), kListHeader);
    EXPECT_EQ(rgb(313, 104), kGlyph);
    EXPECT_EQ(rgb(372, 102), kArrow);
    EXPECT_EQ(rgb(300, 115), kClear);
    EXPECT_EQ(rgb(320, 133), kClear);

    // A click where the closed list would lie chooses nothing.
    click(320, 120);
    EXPECT_EQ(recorder.heard.size(), 1u);
    EXPECT_EQ(list->getSelectedText(), "AB");
}

TEST_F(Lists, ComboBoxRowsAndItsBar)
{
    load();
    GuiRecorder recorder;
    recorder.init();
    recorder.listen("forms/combo", 0x7fffffff);
    recorder.listen("forms/short", 0x7fffffff);
    show("Forms");
    pointerTo(700, 500);
    // Three rows of 7 inside a 2-pixel frame: the box is 25 high.
    EXPECT_EQ(combo->getRect().getHeight(), 25.0f);
    EXPECT_EQ(rgb(500, 124), kBottomLeft);
    // The selected "A" 10 pixels further right than the others.
    EXPECT_EQ(rgb(514, 102), kGlyph);
    EXPECT_EQ(rgb(504, 102), kListHeader);
    EXPECT_EQ(rgb(504, 109), kGlyph);
    // The bar inside the right border: 566-578 x 102-123, the face (6 items,
    // 3 rows: 5 high) under the up arrow.
    EXPECT_EQ(rgb(566, 102), kUp);
    EXPECT_EQ(rgb(566, 107), kTopLeft);
    EXPECT_EQ(rgb(566, 118), kDown);
    // Two items and three rows: no bar.
    EXPECT_EQ(rgb(570, 205), kListHeader);

    // Below the last of two items: nothing chosen, no event.
    click(530, 219);
    EXPECT_TRUE(recorder.heard.empty());
    EXPECT_EQ(shortCombo->getSelectedText(), "A");
    click(530, 212);
    EXPECT_EQ(recorder.heard, (Heard{{"forms/short", 1}}));
    EXPECT_EQ(shortCombo->getSelectedText(), "B");
    EXPECT_EQ(rgb(514, 209), kGlyph);
    EXPECT_EQ(rgb(504, 202), kGlyph);
    recorder.heard.clear();

    // The face dragged past the bottom and released outside the box: the
    // last page, the face on the down arrow.
    pointerTo(570, 109);
    pressLeft();
    EXPECT_EQ(combo->getScrollBar()->getPress(), ScrollBar::DRAG);
    pointerTo(570, 300);
    releaseLeft();
    EXPECT_EQ(combo->getScrollBar()->getPress(), ScrollBar::NONE);
    EXPECT_EQ(combo->getFirstVisible(), 3);
    EXPECT_EQ(rgb(566, 113), kTopLeft);
    EXPECT_EQ(rgb(566, 117), kBottomLeft);
    EXPECT_EQ(rgb(566, 107), kTrack);
    EXPECT_EQ(rgb(504, 102), kGlyph);  // "BA" on the first row
    // Back over the bar with the button up: no more scrolling.
    pointerTo(570, 104);
    pointerTo(570, 110);
    EXPECT_EQ(combo->getFirstVisible(), 3);
    EXPECT_EQ(rgb(566, 113), kTopLeft);
    // The first row now chooses item 3.
    click(530, 103);
    EXPECT_EQ(recorder.heard, (Heard{{"forms/combo", 1}}));
    EXPECT_EQ(combo->getSelectedText(), "BA");
    EXPECT_EQ(rgb(514, 102), kGlyph);
    EXPECT_EQ(rgb(504, 102), kListHeader);
}

TEST_F(Lists, ComboBoxConsumesWhatLandsInside)
{
    load();
    const struct {
        const char* what;
        int code;
        int x, y;
        bool result;
    } cases[] = {
        {"a move inside", 16, 530, 110, false},
        {"a press inside", 2, 530, 110, true},
        {"a release on the border", 1, 501, 110, true},
        {"a release on the frame's line below the rows", 1, 530, 123, false},
        {"a right press inside", 8, 530, 110, true},
        {"a press outside", 2, 530, 300, false},
    };
    for (const auto& c : cases) {
        MouseEvent e = mouse(c.code, static_cast<float>(c.x), static_cast<float>(c.y), c.code == 2);
        EXPECT_EQ(combo->handleEvent(nullptr, &e), c.result) << c.what;
        EXPECT_EQ(combo->getSelectedIndex(), 0) << c.what;
    }
}

TEST_F(Lists, ItemOperations)
{
    load();
    for (ItemListWidget* box : {static_cast<ItemListWidget*>(list), static_cast<ItemListWidget*>(combo)}) {
        const std::string name = box->getName();
        box->setSelectedText("nope");
        EXPECT_EQ(box->getSelectedText(), "") << name;
        box->setSelectedText("AB");
        EXPECT_EQ(box->getSelectedIndex(), 2) << name;
        box->setSelectedIndex(99);
        EXPECT_EQ(box->getSelectedText(), "") << name;
        box->scrollTo(1);
        EXPECT_EQ(box->getScrollBar()->getScrollPosition(), 1) << name;
        box->scrollTo(99);
        EXPECT_EQ(box->getFirstVisible(), -1) << name;
        EXPECT_EQ(box->getFirstVisibleIndex(), 0) << name;
        EXPECT_EQ(box->getScrollBar()->getScrollPosition(), 1) << name;

        // Removing resets scroll and selection, matched or not.
        const std::size_t before = box->getItems().size();
        box->scrollTo(1);
        box->setSelectedIndex(1);
        box->removeItem("zz");
        EXPECT_EQ(box->getItems().size(), before) << name;
        EXPECT_EQ(box->getFirstVisible(), 0) << name;
        EXPECT_EQ(box->getSelectedIndex(), 0) << name;
        box->removeItem("A");
        EXPECT_EQ(box->getItems().size(), before - 1) << name;
        EXPECT_EQ(box->getSelectedText(), "B") << name;

        // Texts stay what they were, whatever they hold.
        for (const std::string text : {"<A & \"B\">", "</text><text>X", "  A  B  "}) {
            const std::size_t count = box->getItems().size();
            box->addItem(text);
            ASSERT_EQ(box->getItems().size(), count + 1) << name;
            Label* item = box->getItems().back();
            EXPECT_EQ(item->getText(), text) << name;
            EXPECT_EQ(item->name(), name + "_label");
            EXPECT_EQ(box->getScrollBar()->getTotal(), static_cast<int>(count + 1)) << name;
            EXPECT_EQ(box->getSelectedIndex(), 0) << name;
            box->setSelectedText(text);
            EXPECT_EQ(box->getSelectedText(), text) << name;
        }
        EXPECT_EQ(box->getItems().back()->getStyle()->getName(), "lbl") << name;
    }
}

TEST_F(Lists, InitMessages)
{
    writeStyles(R"(<styles>
      <style type="ListBox" name="noarrow" parent="lst"><arrow>none.tga</arrow><border>brd</border><scrollbar>sb</scrollbar></style>
      <style type="ScrollBar" name="noup" parent="sb"><arrUp>none.tga</arrUp><border>brd</border></style>
      <style type="ListBox" name="badbar" parent="lst"><border>brd</border><scrollbar>noup</scrollbar></style>
    </styles>)",
                "data/gui/zzz.sty.xml");
    load();
    const struct {
        const char* type;
        const char* style;
        const char* items;
        const char* message;
    } cases[] = {
        {"ListBox", "x", "", "Style x for ListBox widget w could not be found."},
        {"ComboBox", "x", "<text>A</text>", "Style x for ComboBox widget w could not be found."},
        {"ListBox", "noarrow", "", "Specified arrow image for ListBox widget w could not be found."},
        {"ListBox", "badbar", "", "Specified arrow up image for ScrollBar widget w_scrollbar could not be found."},
        {"ComboBox", "lst", "",
         "ComboBox::init you must provide at least a element for the ComboBox through the <text> tag."},
        {"ComboBox", "lst", "<other>A</other>",
         "ComboBox::init you must provide at least a element for the ComboBox through the <text> tag."},
    };
    for (const auto& c : cases) {
        TiXmlDocument doc;
        doc.Parse((std::string("<widget width=\"80\" height=\"15\" style=\"") + c.style + "\">" + c.items + "</widget>")
                      .c_str());
        std::unique_ptr<Widget> w;
        if (std::string(c.type) == "ListBox") {
            w = std::make_unique<ListBox>("w", doc.RootElement(), nullptr);
        } else {
            w = std::make_unique<ComboBox>("w", doc.RootElement(), nullptr);
        }
        EXPECT_EQ(initMessage(*w), c.message) << c.type << " " << c.style;
    }
    // An empty list box is fine and ignores input.
    TiXmlElement element("widget");
    element.SetAttribute("style", "lst");
    ListBox empty("e", &element, nullptr);
    empty.init();
    EXPECT_EQ(empty.getSelectedText(), "");
    MouseEvent press = mouse(2, 0, 0, true);
    EXPECT_FALSE(empty.handleEvent(nullptr, &press));
    empty.addItem("B");
    EXPECT_EQ(empty.getSelectedText(), "B");
    EXPECT_TRUE(empty.handleEvent(nullptr, &press));
}

TEST_F(Lists, AFontOfNoHeightLeavesTheListsInert)
{
    // "flat": glyphs of height 0, so rows of height 0.
    writeTga(data("data/fonts/flat.font.tga"), Picture(4, 4, 0xFFFFFFFFu));
    writeFile(data("data/fonts/flat.font.xml"),
              R"(<font name="flat"><char id="65" x="0" y="0" width="4" height="0"/></font>)");
    writeStyles(R"(<styles><style type="Label" name="flat"><font>flat</font></style>
      <style type="ListBox" name="flatlist" parent="lst"><textLabel>flat</textLabel><border>brd</border><scrollbar>sb</scrollbar></style>
    </styles>)",
                "data/gui/zzz.sty.xml");
    writeScreens(R"(<gui><overlay type="GuiScreen" name="Flat">
      <widget type="ListBox" name="flat/list" x="300" y="100" width="80" height="15" style="flatlist">
        <text>A</text><text>A</text><text>A</text><text>A</text></widget>
      <widget type="ComboBox" name="flat/combo" x="500" y="100" width="80" style="flatlist">
        <text>A</text><text>A</text><text>A</text><text>A</text></widget>
    </overlay></gui>)",
                 "data/gui/flat.gui.xml");
    load();
    auto* flatList = dynamic_cast<ListBox*>(gui()->getWidget("flat/list"));
    auto* flatCombo = dynamic_cast<ComboBox*>(gui()->getWidget("flat/combo"));
    ASSERT_NE(flatList, nullptr);
    ASSERT_NE(flatCombo, nullptr);
    EXPECT_EQ(flatCombo->getRowHeight(), 0);
    EXPECT_EQ(flatCombo->getRect().getHeight(), 4.0f);
    EXPECT_FALSE(flatCombo->getScrollBar()->isActive());
    EXPECT_FALSE(flatList->getScrollBar()->isActive());

    GuiRecorder recorder;
    recorder.init();
    recorder.listen("flat/list", 0x7fffffff);
    recorder.listen("flat/combo", 0x7fffffff);
    // The list area is the one line 116; the combo's inner area the line 102.
    for (const int y : {116, 117}) {
        MouseEvent open = mouse(2, 320, 107, true);
        flatList->handleEvent(nullptr, &open);
        MouseEvent release = mouse(1, 320, static_cast<float>(y), false);
        flatList->handleEvent(nullptr, &release);
    }
    MouseEvent onRow = mouse(1, 530, 102, false);
    EXPECT_FALSE(flatCombo->handleEvent(nullptr, &onRow));
    EXPECT_TRUE(recorder.heard.empty());
    EXPECT_EQ(flatList->getSelectedIndex(), 0);
    EXPECT_EQ(flatCombo->getSelectedIndex(), 0);
    show("Flat");
    frame();
}

TEST_F(Lists, AStyleOfNoRowsLoadsAndItsListsChooseNothing)
{
    writeStyles(
        R"(<styles><style type="ListBox" name="norows" parent="lst"><itemsPerPage>0</itemsPerPage><border>brd</border><scrollbar>sb</scrollbar></style>
    </styles>)",
        "data/gui/zzz.sty.xml");
    writeScreens(R"(<gui><overlay type="GuiScreen" name="NoRows">
      <widget type="ListBox" name="none/list" x="300" y="100" width="80" height="15" style="norows">
        <text>A</text><text>B</text></widget>
      <widget type="ComboBox" name="none/combo" x="500" y="100" width="80" style="norows">
        <text>A</text><text>B</text></widget>
    </overlay></gui>)",
                 "data/gui/norows.gui.xml");
    load();
    auto* noList = dynamic_cast<ListBox*>(gui()->getWidget("none/list"));
    auto* noCombo = dynamic_cast<ComboBox*>(gui()->getWidget("none/combo"));
    ASSERT_NE(noList, nullptr);
    ASSERT_NE(noCombo, nullptr);
    EXPECT_FALSE(noList->getScrollBar()->isActive());
    EXPECT_FALSE(noCombo->getScrollBar()->isActive());

    GuiRecorder recorder;
    recorder.init();
    recorder.listen("none/list", 0x7fffffff);
    recorder.listen("none/combo", 0x7fffffff);
    for (const int y : {116, 117, 130}) {
        MouseEvent open = mouse(2, 320, 107, true);
        noList->handleEvent(nullptr, &open);
        MouseEvent release = mouse(1, 320, static_cast<float>(y), false);
        noList->handleEvent(nullptr, &release);
    }
    const float inside = noCombo->getAbsoluteRect().top + noCombo->getAbsoluteRect().getHeight() * 0.5f;
    MouseEvent onRow = mouse(1, 530, inside, false);
    EXPECT_FALSE(noCombo->handleEvent(nullptr, &onRow));
    EXPECT_TRUE(recorder.heard.empty());
    EXPECT_EQ(noList->getSelectedText(), "A");
    EXPECT_EQ(noCombo->getSelectedText(), "A");
    show("NoRows");
    frame();
}

class LateItems : public PeripheryTest {
protected:
    void SetUp() override
    {
        PeripheryTest::SetUp();
        writePeripheryTree();
        // A list box declared without items, its header 80 x 15 at (300, 300).
        writeScreens(R"(<gui><overlay type="GuiScreen" name="Late" zorder="10">
          <widget type="ListBox" name="late/list" x="300" y="300" width="80" height="15" style="lst"/>
        </overlay></gui>)",
                     "data/gui/late.gui.xml");
        loadTree();
        list = dynamic_cast<ListBox*>(gui()->getWidget("late/list"));
        ASSERT_NE(list, nullptr);
    }
    ListBox* list = nullptr;
};

TEST_F(LateItems, AListDeclaredEmptyScrollsTheItemsAddedLater)
{
    // The bar is a page of three rows of 7 high from the start, items or not.
    EXPECT_EQ(list->getScrollBar()->getRect().getHeight(), 21.0f);
    for (const char* text : {"A", "B", "AB", "BA", "BB"}) list->addItem(text);
    EXPECT_TRUE(list->getScrollBar()->isActive());

    show("Late");
    click(320, 307);
    ASSERT_EQ(list->getState(), ListBox::OPEN);
    // The bar stands beside the dropped list (316-337), not over the header.
    EXPECT_EQ(rgb(363, 316), kUp);
    EXPECT_EQ(rgb(363, 336), kDown);
    EXPECT_EQ(rgb(365, 312), kListHeader);
    // Its down arrow twice: the last page, "AB", "BA", "BB".
    click(365, 334);
    click(365, 334);
    EXPECT_EQ(list->getFirstVisibleIndex(), 2);
    EXPECT_EQ(rgb(301, 316), kGlyph);  // "AB" starts with "A"
    EXPECT_EQ(rgb(307, 330), kGlyph);  // "BB": the second "B" from 307
    // Releasing on the last row chooses "BB".
    click(320, 333);
    EXPECT_EQ(list->getSelectedText(), "BB");
    EXPECT_EQ(list->getState(), ListBox::CLOSED);
}

TEST_F(LateItems, ABarIsPaintedOnlyWithSomethingToScroll)
{
    list->addItem("A");
    list->addItem("B");
    show("Late");
    click(320, 307);
    ASSERT_EQ(list->getState(), ListBox::OPEN);
    // Two items on a page of three: the list shows both and no bar.
    EXPECT_FALSE(list->getScrollBar()->isActive());
    EXPECT_EQ(rgb(363, 316), kListBackground);
    EXPECT_EQ(rgb(363, 325), kListBackground);
}

TEST_F(LateItems, AnEmptiedOpenListCloses)
{
    list->addItem("A");
    list->addItem("B");
    show("Late");
    click(320, 307);
    ASSERT_EQ(list->getState(), ListBox::OPEN);
    list->removeItem("A");
    EXPECT_EQ(list->getState(), ListBox::OPEN);
    list->removeItem("B");
    EXPECT_EQ(list->getState(), ListBox::CLOSED);
    frame();
    // Nothing drops below the header any more.
    EXPECT_EQ(rgb(300, 315), kClear);
    EXPECT_EQ(rgb(340, 320), kClear);
    EXPECT_EQ(rgb(320, 307), kListHeader);
}

TEST_F(LateItems, EachItemIsBuiltFromItsOwnText)
{
    // Items built from the whole box would each copy (and parse) every item
    // after them: quadratic loading.
    writeScreens(R"(<gui><overlay type="GuiScreen" name="Many">
      <widget type="ListBox" name="many/list" x="300" y="100" width="80" height="15" style="lst" zorder="40">
        <text>A</text><text>B</text><text>AB</text><!-- --><text>BA</text></widget>
      <widget type="ComboBox" name="many/combo" x="500" y="100" width="80" style="lst">
        <text>A</text><text>B</text><text>AB</text></widget>
    </overlay></gui>)",
                 "data/gui/many.gui.xml");
    walk("data\\gui\\");
    for (const char* name : {"many/list", "many/combo"}) {
        auto* box = dynamic_cast<ItemListWidget*>(gui()->getWidget(name));
        ASSERT_NE(box, nullptr) << name;
        for (const Label* item : box->getItems()) {
            const std::string& element = item->getElementText();
            std::size_t texts = 0;
            for (std::size_t at = element.find("<text>"); at != std::string::npos; at = element.find("<text>", at + 1))
                ++texts;
            EXPECT_EQ(texts, 1u) << name << ": " << element;
            EXPECT_EQ(element.find("<!--"), std::string::npos) << name << ": " << element;
        }
    }
    auto* many = dynamic_cast<ListBox*>(gui()->getWidget("many/list"));
    ASSERT_EQ(many->getItems().size(), 4u);
    EXPECT_EQ(many->getItems()[3]->getText(), "BA");
    // The items keep the box's attributes: its depth and the items' style.
    EXPECT_EQ(many->getItems()[3]->getZ(), 40);
    EXPECT_EQ(many->getItems()[3]->getStyle()->getName(), "lbl");
    many->addItem("BB");
    EXPECT_EQ(many->getItems()[4]->getZ(), 40);
    EXPECT_EQ(many->getItems()[4]->getElementText().find("BA"), std::string::npos);
}

TEST_F(LateItems, APageOfTheLargestRowCountStaysWithinAnInt)
{
    // 65535 rows of 7: a bar 458745 high, whose rows x track passes an int.
    writeStyles(R"(<styles><style type="ListBox" name="tall" parent="lst"><itemsPerPage>65535</itemsPerPage>
      <border>brd</border><scrollbar>sb</scrollbar></style></styles>)",
                "data/gui/zzz.sty.xml");
    writeScreens(R"(<gui><overlay type="GuiScreen" name="Tall">
      <widget type="ListBox" name="tall/list" x="300" y="100" width="80" height="15" style="tall">
        <text>A</text><text>B</text></widget>
      <widget type="ComboBox" name="tall/combo" x="500" y="100" width="80" style="tall"><text>A</text></widget>
    </overlay></gui>)",
                 "data/gui/tall.gui.xml");
    walk("data\\gui\\");
    auto* tall = dynamic_cast<ListBox*>(gui()->getWidget("tall/list"));
    ASSERT_NE(tall, nullptr);
    ScrollBar* bar = tall->getScrollBar();
    EXPECT_EQ(bar->getRect().getHeight(), 458745.0f);
    // A page that holds every item: the face fills the track.
    EXPECT_EQ(bar->getFace().getHeight(), static_cast<float>(bar->getTrack()));
    EXPECT_FALSE(bar->isActive());
    show("Tall");
    click(320, 107);
    EXPECT_EQ(tall->getState(), ListBox::OPEN);
}

}  // namespace
