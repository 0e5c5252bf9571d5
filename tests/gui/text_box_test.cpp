// The text box: focus by the mouse, typing and editing at the bounds, the
// shift keys, and what it paints (background, text, caret).
#include <gtest/gtest.h>

#include <tinyxml.h>

#include "Headless.h"
#include "Platform.h"
#include "gui/Label.h"
#include "gui/TextBox.h"
#include "support/PeripheryFixture.h"

namespace {

using namespace vorl;
using namespace vorl::testkit;
using namespace vorl::testkit::gui_fixture;
using namespace vorl::testkit::periphery_fixture;

class TextBoxes : public PeripheryTest {
protected:
    void SetUp() override
    {
        PeripheryTest::SetUp();
        writePeripheryTree();
        loadTree();
        name = dynamic_cast<TextBox*>(gui()->getWidget("forms/name"));
        other = dynamic_cast<TextBox*>(gui()->getWidget("forms/other"));
        ASSERT_NE(name, nullptr);
        ASSERT_NE(other, nullptr);
    }
    static bool press(TextBox* box, float x, float y)
    {
        MouseEvent e(MouseEvent::LEFT_PRESSED, Vector2(x, y), true, false, Vector2(x, y));
        return box->handleEvent(nullptr, &e);
    }
    static bool key(TextBox* box, int code, const char* keyName)
    {
        KeyEvent e(code, plat::keyIndex(keyName));
        return box->handleEvent(nullptr, &e);
    }
    // Caret pixels: the column and the rows of the line less two at each end.
    std::vector<int> caretColumns(int y0, int y1, int row) const
    {
        std::vector<int> out;
        for (int x = y0; x <= y1; ++x)
            if (rgb(x, row) == kCaret) out.push_back(x);
        return out;
    }

    TextBox* name = nullptr;
    TextBox* other = nullptr;
};

TEST_F(TextBoxes, TypingABPutsTheTextTheCaretAndOneEventPerCharacter)
{
    GuiRecorder recorder;
    recorder.init();
    recorder.listen("forms/name", 0x7fffffff);
    EngineInput game;
    show("Forms");
    pointerTo(700, 500);
    EXPECT_EQ(rgb(110, 110), kBoxBackground);
    EXPECT_TRUE(caretColumns(100, 160, 109).empty());

    click(120, 110);
    ASSERT_TRUE(name->hasFocus());
    pressKey("lshift");
    pressKey("a");
    releaseKey("a");
    pressKey("b");
    releaseKey("b");
    releaseKey("lshift");

    EXPECT_EQ(name->getText(), "AB");
    EXPECT_EQ(name->getCaret(), 2);
    EXPECT_EQ(recorder.heard, (Heard{{"forms/name", 1}, {"forms/name", 1}}));
    // The focused box swallowed the two presses; nothing else took them.
    for (const std::string& e : game.heard) {
        EXPECT_NE(e, "key:a:2");
        EXPECT_NE(e, "key:b:2");
    }
    // The text from x = 100 + 2 + 2: "A" on 104-107, "B" on 108-112, rows
    // 106-112; the caret after it on column 113, rows 108-110.
    EXPECT_EQ(rgb(104, 106), kGlyph);
    EXPECT_EQ(rgb(112, 112), kGlyph);
    EXPECT_EQ(rgb(103, 106), kBoxBackground);
    for (int row = 108; row <= 110; ++row) EXPECT_EQ(caretColumns(100, 160, row), std::vector<int>{113}) << row;
    EXPECT_EQ(rgb(113, 107), kBoxBackground);
    EXPECT_EQ(rgb(113, 111), kBoxBackground);
    // The frame and the background laid over the whole box.
    EXPECT_EQ(rgb(100, 100), kTopLeft);
    EXPECT_EQ(rgb(159, 119), kBottomRight);
    EXPECT_EQ(rgb(157, 117), kBoxBackground);

    // A press elsewhere takes the focus and the caret away; the text stays.
    click(700, 500);
    EXPECT_FALSE(name->hasFocus());
    EXPECT_TRUE(caretColumns(100, 160, 109).empty());
    EXPECT_EQ(rgb(104, 106), kGlyph);
    game.heard.clear();
    pressKey("a");
    EXPECT_EQ(name->getText(), "AB");
    EXPECT_EQ(game.heard, std::vector<std::string>{"key:a:2"});
    releaseKey("a");
}

TEST_F(TextBoxes, OnlyTheClickedOfTwoBoxesHasTheFocus)
{
    show("Forms");
    struct Step {
        int x, y;
        bool nameFocused, otherFocused;
    } const steps[] = {
        {120, 150, false, true},   // in "forms/other"
        {120, 110, true, false},   // in "forms/name": the other one lets go
        {160, 120, true, false},   // the rectangle's edges count as inside
        {161, 119, false, false},  // one pixel right of them is outside
        {100, 140, false, true},
    };
    for (const Step& s : steps) {
        click(s.x, s.y);
        EXPECT_EQ(name->hasFocus(), s.nameFocused) << s.x << "," << s.y;
        EXPECT_EQ(other->hasFocus(), s.otherFocused) << s.x << "," << s.y;
        const bool caretInName = !caretColumns(100, 160, 109).empty();
        const bool caretInOther = !caretColumns(100, 160, 149).empty();
        EXPECT_EQ(caretInName, s.nameFocused) << s.x << "," << s.y;
        EXPECT_EQ(caretInOther, s.otherFocused) << s.x << "," << s.y;
    }
    // Focusing puts the caret after the text: "B" is 5 wide, 100 + 4 + 5.
    EXPECT_EQ(other->getCaret(), 1);
    EXPECT_EQ(caretColumns(100, 160, 149), std::vector<int>{109});
}

TEST_F(TextBoxes, EditingAtTheBounds)
{
    // The box is 60 wide with 2-pixel sides: typing keeps the text within
    // 60 - 4 - 4 = 52 pixels, an edit re-applies it within 56. "a" is 4
    // wide and "b" 5, measured without letter spacing.
    struct Key {
        int code;
        const char* name;
    };
    const struct Row {
        const char* what;
        std::string start;
        std::vector<Key> keys;
        std::string text;
        int caret;
        int events;
        bool lastResult;
    } rows[] = {
        {"type into an empty box", "", {{2, "a"}}, "a", 1, 1, true},
        {"type at the caret", "AB", {{1, "left"}, {2, "b"}}, "AbB", 2, 1, true},
        {"type up to the limit", "bbbbbbbbaa", {{2, "a"}}, "bbbbbbbbaaa", 11, 1, true},
        {"a full box drops the key", "bbbbbbbbaaa", {{2, "a"}}, "bbbbbbbbaaa", 11, 0, true},
        {"back at 0", "AB", {{1, "left"}, {1, "left"}, {1, "left"}, {1, "back"}}, "AB", 0, 0, true},
        {"back deletes before the caret", "AB", {{1, "back"}}, "A", 1, 0, true},
        {"clear at the end", "AB", {{1, "clear"}}, "AB", 2, 0, true},
        {"clear deletes at the caret", "AB", {{1, "left"}, {1, "left"}, {1, "clear"}}, "B", 0, 0, true},
        {"right at the end", "AB", {{1, "right"}}, "AB", 2, 0, true},
        {"left at 0", "", {{1, "left"}}, "", 0, 0, true},
        {"an edit re-applies within 56", "bbbbbbbbbbbb", {{1, "back"}}, "bbbbbbbbbbb", 11, 0, true},
        {"but not beyond", "bbbbbbbbbbbbb", {{1, "back"}}, "bbbbbbbbbbbbb", 12, 0, true},
        {"the press of an editing key", "AB", {{2, "left"}}, "AB", 2, 0, false},
        {"the release of a letter", "AB", {{1, "a"}}, "AB", 2, 0, false},
        {"a shift release does nothing", "AB", {{1, "lshift"}}, "AB", 2, 0, false},
        {"return gives up the focus", "AB", {{1, "return"}}, "AB", 2, 0, true},
        {"and then keys pass", "AB", {{1, "return"}, {2, "a"}}, "AB", 2, 0, false},
    };
    for (const Row& row : rows) {
        GuiRecorder recorder;
        recorder.init();
        recorder.listen("forms/name", 0x7fffffff);
        name->setText(row.start);
        press(name, 110, 110);
        ASSERT_TRUE(name->hasFocus()) << row.what;
        bool last = false;
        for (const Key& k : row.keys) last = key(name, k.code, k.name);
        EXPECT_EQ(name->getText(), row.text) << row.what;
        EXPECT_EQ(name->getCaret(), row.caret) << row.what;
        EXPECT_EQ(static_cast<int>(recorder.heard.size()), row.events) << row.what;
        EXPECT_EQ(last, row.lastResult) << row.what;
    }
}

TEST_F(TextBoxes, FocusResultsAndTheUnfocusedBox)
{
    // Unfocused, keys go by.
    EXPECT_FALSE(key(name, 2, "a"));
    EXPECT_EQ(name->getText(), "");
    // Taking the focus counts, a second press inside does not (the caret
    // goes to the end again), a press outside gives it up.
    EXPECT_TRUE(press(name, 110, 110));
    name->setText("AB");
    key(name, 1, "left");
    EXPECT_FALSE(press(name, 110, 110));
    EXPECT_EQ(name->getCaret(), 2);
    EXPECT_TRUE(press(name, 300, 300));
    EXPECT_FALSE(press(name, 300, 300));
    // A press without the button held is no click.
    MouseEvent stale(MouseEvent::LEFT_PRESSED, Vector2(110, 110), false, false, Vector2(110, 110));
    EXPECT_FALSE(name->handleEvent(nullptr, &stale));
    EXPECT_FALSE(name->hasFocus());
}

TEST_F(TextBoxes, UpperCaseOnlyWhileAShiftKeyIsHeld)
{
    show("Forms");
    click(120, 110);
    const struct {
        const char* shiftDown;  // held while "a" is typed; null for none
        char typed;
    } steps[] = {{"lshift", 'A'}, {nullptr, 'a'}, {"rshift", 'A'}, {nullptr, 'a'}};
    std::string expected;
    for (const auto& s : steps) {
        if (s.shiftDown != nullptr) pressKey(s.shiftDown);
        pressKey("a");
        releaseKey("a");
        if (s.shiftDown != nullptr) releaseKey(s.shiftDown);
        expected += s.typed;
        EXPECT_EQ(name->getText(), expected);
    }
    // Shift pressed in the same frame as the letter counts too.
    plat::test::setKey(plat::keyIndex("lshift"), true);
    plat::test::setKey(plat::keyIndex("b"), true);
    frame();
    EXPECT_EQ(name->getText(), expected + "B");
}

TEST_F(TextBoxes, InitMessages)
{
    const struct {
        const char* styles;
        const char* message;
    } cases[] = {
        {"", "Style nope for TextBox widget t could not be found."},
        {R"(<style type="TextBox" name="nope"><textLabel>lbl0</textLabel><border>brd</border><bkg>none.tga</bkg></style>)",
         "Specified background image for TextBox widget t could not be found."},
    };
    for (const auto& c : cases) {
        writeStyles(std::string("<styles>") + c.styles + "</styles>", "data/gui/zz.sty.xml");
        walk("data\\gui\\");
        TiXmlElement element("widget");
        element.SetAttribute("style", "nope");
        TextBox box("t", &element, nullptr);
        EXPECT_EQ(messageOf([&] { box.init(); }), c.message);
    }
}

}  // namespace
