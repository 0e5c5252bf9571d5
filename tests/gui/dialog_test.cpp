// Message dialogs: laid out over the screens from their style, answered
// through the real input road with every button of every set, above modal
// screens and other dialogs, with texts shown literally.
#include <gtest/gtest.h>

#include "engine/core/Exception.h"
#include "gui/Button.h"
#include "gui/Dialog.h"
#include "gui/GuiScreen.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "support/WidgetFixture.h"

namespace {

using namespace vorl;
using namespace vorl::testkit;
using namespace vorl::testkit::gui_fixture;
using namespace vorl::testkit::widget_fixture;

class Dialogs : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        writeWidgetTree();
        loadTree();
        listener.init();
    }
    Dialog* top() { return dynamic_cast<Dialog*>(gui()->getTopDialog()); }
    void open(int buttons, const std::string& text = "AB", const std::string& title = "", const std::string& icon = "",
              float x = -1, float y = -1, int anchor = ANCHOR_CENTER)
    {
        gui()->showDialog("Q", &listener, title, text, "dlg", buttons, icon, x, y, anchor);
        frame();
    }
    vorlButton* button(const std::string& caption)
    {
        return dynamic_cast<vorlButton*>(top()->getWindow()->getWidget(caption));
    }
    void clickButton(const std::string& caption)
    {
        vorlButton* b = button(caption);
        ASSERT_NE(b, nullptr) << caption;
        const Rect r = b->getAbsoluteRect();
        click(static_cast<int>(r.left + r.getWidth() / 2), static_cast<int>(r.top + r.getHeight() / 2));
    }
    GuiRecorder listener;
};

// Worked from the fixture: an 800 x 600 display, a border 2 wide and 2 high,
// a header 10 high (hh = 12), "lbl" 7 high with spacing 1, captions "OK"
// 11 wide and the others without glyphs (0). W0 = trunc(800 / 1.5) = 533;
// the text area is 533 - 24 = 509 wide, so W = 4 + 509 + 20 = 533;
// H = 2 + 12 + 7 + 20 = 41, bh = 13, H2 = 13 + 10 + 41 = 64; buttons are
// caption + 26 wide at ((i + 1) x W) / (n + 1) - bw / 2, y = 64 - 12 - 13 = 39.
TEST_F(Dialogs, TheLayoutFollowsTheStyleTheTextTheTitleTheIconAndTheAnchor)
{
    struct Row {
        const char* what;
        int buttons;
        std::string title;
        const char* icon;
        float x, y;
        int anchor;
        const char* window;                                            // its absolute rect
        std::vector<std::pair<const char*, const char*>> buttonRects;  // relative to the window
        const char* textAt;                                            // the text area's position
        const char* iconRect;                                          // relative, or ""
    };
    const std::string longTitle = [] {
        std::string t;
        for (int i = 0; i < 50; ++i) t += "AB";
        return t;
    }();
    // clang-format off
    const Row rows[] = {
        {"centred Yes/No", DIALOG_YES_NO, "", "", -1, -1, ANCHOR_CENTER, "134,268,667,332",
         {{"Yes", "164,39,190,52"}, {"No", "342,39,368,52"}}, "266,22", ""},
        {"OK", DIALOG_OK, "", "", -1, -1, ANCHOR_CENTER, "134,268,667,332", {{"OK", "248,39,285,52"}}, "266,22", ""},
        {"OK/Cancel", DIALOG_OK_CANCEL, "", "", -1, -1, ANCHOR_CENTER, "134,268,667,332",
         {{"OK", "159,39,196,52"}, {"Cancel", "342,39,368,52"}}, "266,22", ""},
        {"Retry/Cancel", DIALOG_RETRY_CANCEL, "", "", -1, -1, ANCHOR_CENTER, "134,268,667,332",
         {{"Retry", "164,39,190,52"}, {"Cancel", "342,39,368,52"}}, "266,22", ""},
        // Centres at a quarter, a half and three quarters of 533.
        {"Yes/No/Cancel", DIALOG_YES_NO_CANCEL, "", "", -1, -1, ANCHOR_CENTER, "134,268,667,332",
         {{"Yes", "120,39,146,52"}, {"No", "253,39,279,52"}, {"Cancel", "386,39,412,52"}}, "266,22", ""},
        // A title of 550 pixels: W = 550 + 4 + 20 = 574, the text centred on 287.
        {"long title", DIALOG_OK, longTitle, "", -1, -1, ANCHOR_CENTER, "113,268,687,332", {{"OK", "269,39,306,52"}},
         "287,22", ""},
        // Icon 24 x 40: the text area starts 34 further and is 475 wide;
        // W = 24 + 10 + 499 = 533, gap = (529 - 24 - 475) / 3 = 10; the icon
        // is taller than the text: H = 2 + 12 + 40 + 20 = 74, H2 = 97.
        {"icon", DIALOG_OK, "", "warn", -1, -1, ANCHOR_CENTER, "134,252,667,349", {{"OK", "248,72,285,85"}}, "281,22",
         "10,22,34,62"},
        // Not both -1: the position as given.
        {"x only -1", DIALOG_YES_NO, "", "", -1, 300, ANCHOR_TOP_LEFT, "-1,300,532,364",
         {{"Yes", "164,39,190,52"}, {"No", "342,39,368,52"}}, "266,22", ""},
    };
    // clang-format on
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        gui()->showDialog("Q", &listener, r.title, "AB", "dlg", r.buttons, r.icon, r.x, r.y, r.anchor);
        Window* window = top()->getWindow();
        EXPECT_EQ(area(window->getAbsoluteRect()), r.window);
        EXPECT_EQ(window->name(), "window");
        EXPECT_EQ(window->getZ(), 32767);
        const Vector2 origin = window->getAbsolutePosition();
        std::size_t buttons = 0;
        for (Widget* child : window->getChildren()) {
            if (dynamic_cast<vorlButton*>(child) != nullptr) ++buttons;
            EXPECT_EQ(child->getZ(), 32768) << child->name();
        }
        EXPECT_EQ(buttons, r.buttonRects.size());
        for (const auto& b : r.buttonRects) {
            vorlButton* found = button(b.first);
            ASSERT_NE(found, nullptr) << b.first;
            EXPECT_EQ(found->getText(), b.first);
            Rect relative = found->getAbsoluteRect();
            relative.left -= origin.x;
            relative.right -= origin.x;
            relative.top -= origin.y;
            relative.bottom -= origin.y;
            EXPECT_EQ(area(relative), b.second) << b.first;
        }
        const Widget* text = window->getWidget("text");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(std::to_string(static_cast<int>(text->getPosition().x)) + "," +
                      std::to_string(static_cast<int>(text->getPosition().y)),
                  r.textAt);
        const Widget* icon = window->getWidget("Qimage");
        EXPECT_EQ(icon != nullptr ? area(icon->getRect()) : std::string(), r.iconRect);
        gui()->closeDialog();
        frame();
    }

    // Anchors on (600, 400) with the centred Yes/No dialog (533 x 64).
    const char* anchored[] = {"600,400", "334,400", "67,400",  "600,368", "334,368",
                              "67,368",  "600,336", "334,336", "67,336",  "600,400"};
    for (int anchor = 0; anchor <= 9; ++anchor) {
        gui()->showDialog("Q", &listener, "", "AB", "dlg", DIALOG_YES_NO, "", 600, 400, anchor);
        const Vector2 at = top()->getWindow()->getAbsolutePosition();
        EXPECT_EQ(std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y)),
                  anchored[anchor])
            << "anchor " << anchor;
        gui()->closeDialog();
    }
}

TEST_F(Dialogs, EveryButtonOfEverySetAnswersWithItsCodeAndTheDialogStaysOpen)
{
    show("Widgets");
    const std::vector<std::pair<int, std::vector<std::pair<const char*, int>>>> sets = {
        {DIALOG_OK, {{"OK", 1}}},
        {DIALOG_OK_CANCEL, {{"OK", 1}, {"Cancel", 2}}},
        {DIALOG_YES_NO, {{"Yes", 8}, {"No", 16}}},
        {DIALOG_RETRY_CANCEL, {{"Retry", 4}, {"Cancel", 2}}},
        {DIALOG_YES_NO_CANCEL, {{"Yes", 8}, {"No", 16}, {"Cancel", 2}}},
    };
    for (const auto& set : sets) {
        SCOPED_TRACE("set " + std::to_string(set.first));
        open(set.first);
        Heard expected;
        for (const auto& b : set.second) {
            clickButton(b.first);
            expected.emplace_back("Q", b.second);
            EXPECT_EQ(listener.heard, expected);
        }
        // Still open: a second press answers again.
        clickButton(set.second.front().first);
        expected.emplace_back("Q", set.second.front().second);
        EXPECT_EQ(listener.heard, expected);
        EXPECT_EQ(gui()->openDialogCount(), 1);
        EXPECT_EQ(rgb(140, 300), kWindowBackground);
        EXPECT_EQ(gui()->closeDialog(), 0);
        frame();
        EXPECT_EQ(rgb(140, 300), kClear);
        listener.heard.clear();
    }
}

TEST_F(Dialogs, AYesNoDialogIsPaintedOverTheScreenAndTakesAllTheInput)
{
    show("Widgets");
    GuiRecorder screen;
    screen.init();
    screen.listen("w/ok", 0x7fffffff);
    open(DIALOG_YES_NO);
    // The window: border, header, background; "AB" centred on 134 + 266.
    EXPECT_EQ(rgb(134, 268), kTopLeft);
    EXPECT_EQ(rgb(666, 331), kBottomRight);
    EXPECT_EQ(rgb(300, 275), kHeader);
    EXPECT_EQ(rgb(210, 265), kButtonBackground);  // the screen's button above the window ...
    EXPECT_EQ(rgb(210, 269), kTop);               // ... and under its top border
    EXPECT_EQ(rgb(250, 300), kWindowBackground);
    EXPECT_EQ(lit(290, 380, 420), (std::vector<int>{394, 395, 396, 397, 399, 400, 401, 402, 403}));
    // "Yes" at (298, 307), 26 x 13, framed, over the Widgets screen's button.
    EXPECT_EQ(rgb(298, 307), kTopLeft);
    EXPECT_EQ(rgb(310, 313), kButtonBackground);

    // The screen's own button under the dialog gets nothing.
    click(225, 260);
    EXPECT_TRUE(screen.heard.empty());
    EXPECT_TRUE(listener.heard.empty());
    // Keys do nothing in a dialog, Enter and Escape included.
    EngineInput engine;
    for (const char* key : {"return", "escape", "space"}) {
        pressKey(key);
        releaseKey(key);
    }
    EXPECT_TRUE(engine.heard.empty());
    EXPECT_TRUE(listener.heard.empty());

    click(311, 313);
    EXPECT_EQ(listener.heard, (Heard{{"Q", 8}}));
    gui()->closeDialog();
    EXPECT_EQ(rgb(310, 313), kButtonBackground);  // drawn until the next frame
    frame();
    EXPECT_EQ(rgb(310, 313), kClear);
    click(225, 260);
    EXPECT_EQ(screen.heard, (Heard{{"w/ok", 1}}));
}

TEST_F(Dialogs, ADialogOverAModalScreenCanStillBeAnswered)
{
    show("Widgets");
    gui()->getHolder("Panel")->showModal();
    open(DIALOG_YES_NO);
    click(311, 313);
    EXPECT_EQ(listener.heard, (Heard{{"Q", 8}}));
    clickButton("No");
    EXPECT_EQ(listener.heard, (Heard{{"Q", 8}, {"Q", 16}}));
    // Closed, the modal screen has the input again.
    gui()->closeDialog();
    frame();
    EXPECT_EQ(gui()->getModalHolder(), gui()->getHolder("Panel"));
}

// A listener that closes the dialog while it hears the answer, as the
// game's does.
class Closer : public GuiListener {
public:
    bool handleEvent(EventSender* sender, Event* event) override
    {
        heard.emplace_back(dynamic_cast<Widget*>(sender)->name(), event->getCode());
        remaining = Singleton<GuiManager>::instance()->closeDialog();
        return true;
    }
    Heard heard;
    int remaining = -1;
};

TEST_F(Dialogs, ASecondDialogLiesAboveTheFirstAndAloneAnswersUntilClosed)
{
    Closer second;
    second.init();
    open(DIALOG_YES_NO);
    // The second, an OK dialog placed over the first's "Yes".
    gui()->showDialog("R", &second, "", "AB", "dlg", DIALOG_OK, "", 250, 290, ANCHOR_TOP_LEFT);
    frame();
    EXPECT_EQ(top()->getWindow()->getZ(), 32768);
    EXPECT_EQ(button("OK")->getZ(), 32769);
    EXPECT_EQ(rgb(310, 313), kWindowBackground);  // the first's button does not show through
    click(311, 313);                              // where the first's "Yes" lies
    EXPECT_TRUE(listener.heard.empty());
    EXPECT_TRUE(second.heard.empty());
    clickButton("OK");
    EXPECT_EQ(second.heard, (Heard{{"R", 1}}));
    EXPECT_EQ(second.remaining, 1);
    // Closed from its own handler, it goes at the next frame.
    frame();
    EXPECT_EQ(rgb(310, 313), kButtonBackground);
    click(311, 313);
    EXPECT_EQ(listener.heard, (Heard{{"Q", 8}}));
    EXPECT_EQ(second.heard.size(), 1u);
}

TEST_F(Dialogs, TitlesAndTextsShowSpecialCharactersLiterally)
{
    // Markup in the texts is text, never elements or attributes.
    const std::string title = "</text><widget type=\"Button\" name=\"Yes\"/>";
    const std::string text = "A<&\"'B";
    open(DIALOG_OK, text, title);
    Window* window = top()->getWindow();
    EXPECT_EQ(window->getTitle()->getText(), title);
    auto* area = dynamic_cast<TextArea*>(window->getWidget("text"));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->getText(), text);
    ASSERT_EQ(area->getLines().size(), 1u);
    EXPECT_EQ(area->getLines()[0]->getText(), text);
    EXPECT_EQ(window->getChildren().size(), 2u);  // "OK" and the text
    EXPECT_EQ(window->getWidget("Yes"), nullptr);
    // 23 pixels with the spacing, centred on 400 from 388: "A", "<", "&",
    // the quote, the apostrophe, "B".
    const std::vector<int> drawn = {388, 389, 390, 391, 393, 395, 396, 398, 399,
                                    400, 402, 403, 405, 406, 407, 408, 409};
    EXPECT_EQ(lit(290, 370, 430), drawn);
    gui()->closeDialog();

    // Runs of spaces are the text's own: the element the dialog is built
    // from must not condense them.
    const std::string spaced = "A.  B  C";
    open(DIALOG_OK, spaced, "");
    area = dynamic_cast<TextArea*>(top()->getWindow()->getWidget("text"));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->getText(), spaced);
    gui()->closeDialog();

    // No fixed-size buffer: a long text wraps into many lines.
    std::string longText;
    for (int i = 0; i < 3000; ++i) longText += "AB ";
    open(DIALOG_OK, longText, "&amp;");
    window = top()->getWindow();
    EXPECT_EQ(window->getTitle()->getText(), "&amp;");
    area = dynamic_cast<TextArea*>(window->getWidget("text"));
    ASSERT_NE(area, nullptr);
    EXPECT_GT(area->getLines().size(), 50u);
    EXPECT_EQ(window->getRect().getHeight(), 13 + 10 + 2 + 12 + 7 * static_cast<int>(area->getLines().size()) + 20);
}

TEST_F(Dialogs, AnUnknownButtonSetShowsOKAndAnUnknownStyleThrows)
{
    for (int set : {7, -1}) {
        open(set);
        ASSERT_NE(button("OK"), nullptr) << set;
        EXPECT_EQ(top()->getWindow()->getChildren().size(), 2u);
        clickButton("OK");
        EXPECT_EQ(listener.heard, (Heard{{"Q", 1}})) << set;
        listener.heard.clear();
        gui()->closeDialog();
        frame();
    }
    int warnings = 0;
    for (const std::string& e : logEntries(logText())) {
        if (e == "1:Dialog Q has no button set 7; it shows \"OK\" instead." ||
            e == "1:Dialog Q has no button set -1; it shows \"OK\" instead.")
            ++warnings;
    }
    EXPECT_EQ(warnings, 2);

    for (const char* style : {"nope", "win"}) {
        const auto open = [&] {
            gui()->showDialog("Q", &listener, "", "AB", style, DIALOG_OK, "", -1, -1, ANCHOR_CENTER);
        };
        EXPECT_EQ(messageOf(open), std::string("Style ") + style + " for Dialog widget Q could not be found.");
    }
    EXPECT_EQ(gui()->openDialogCount(), 0);
    // An icon sequence the icons animation lacks leaves the constructor, the
    // log says which dialog and style wanted it, and nothing of the dialog
    // stays behind.
    EXPECT_THROW(gui()->showDialog("Q", &listener, "", "AB", "dlg", DIALOG_OK, "nosuch", -1, -1, ANCHOR_CENTER),
                 Exception);
    EXPECT_NE(logText().find("[!] ERROR: Dialog Q could not be built in the DialogStyle dlg."), std::string::npos);
    EXPECT_EQ(gui()->openDialogCount(), 0);
    frame();
    EXPECT_EQ(rgb(400, 300), kClear);
}

TEST_F(Dialogs, WithoutAListenerTheAnswerGoesNowhere)
{
    gui()->showDialog("Q", nullptr, "", "AB", "dlg", DIALOG_YES_NO, "", -1, -1, ANCHOR_CENTER);
    frame();
    click(311, 313);
    EXPECT_EQ(gui()->openDialogCount(), 1);
    EXPECT_EQ(top()->getListener(), nullptr);
}

}  // namespace
