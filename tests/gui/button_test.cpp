// Images and the five push buttons: their states under the mouse through the
// real input road, what they paint in each state, the GUI events they cast,
// and their init failures.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include "Headless.h"
#include "gui/Button.h"
#include "gui/Image.h"
#include "gui/ImageButton.h"
#include "gui/Label.h"
#include "support/WidgetFixture.h"

namespace {

using namespace vorl;
using namespace vorl::testkit;
using namespace vorl::testkit::gui_fixture;
using namespace vorl::testkit::widget_fixture;

class Buttons : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        writeWidgetTree();
    }
    void start()
    {
        loadTree();
        show("Widgets");
        recorder.init();
        pointerTo(700, 500);
    }
    GuiRecorder recorder;
};

// One action per frame through the platform's mouse.
enum Action { MOVE_IN, MOVE_OUT, PRESS, RELEASE };

struct Step {
    Action action;
    int event;  // 0: none
    int state;
};

// The ImageButton's and the TextButton's shared table, as gestures.
// clang-format off
const Step kGestures[] = {
    {MOVE_IN, 2, BUTTON_OVER},    // the pointer enters
    {PRESS, 0, BUTTON_DOWN},      // press: down, no event
    {RELEASE, 1, BUTTON_OVER},    // release inside: the click
    {RELEASE, 0, BUTTON_OVER},    // a second release while over is nothing
    {MOVE_OUT, 4, BUTTON_IDLE},   // the pointer leaves
    {MOVE_OUT, 0, BUTTON_IDLE},   // and moves on outside: nothing
    {PRESS, 0, BUTTON_IDLE},      // a press outside
    {MOVE_IN, 2, BUTTON_DOWN},    // entering with the button held goes down
    {MOVE_OUT, 4, BUTTON_IDLE},   // leaving with it held
    {MOVE_IN, 2, BUTTON_DOWN},    // re-entering with it held
    {RELEASE, 1, BUTTON_OVER},    // and releasing clicks
    {MOVE_OUT, 4, BUTTON_IDLE},
};
// clang-format on

struct Subject {
    const char* name;
    int inX, inY;
    int probeX, probeY;        // a pixel the widget paints in every state
    std::uint32_t colours[3];  // idle, over, down at the probe
};

TEST_F(Buttons, ImageAndTextButtonsFollowOneTableUnderTheMouse)
{
    const Subject subjects[] = {
        {"w/go", 105, 105, 105, 105, {kIdle, kOver, kDown}},
        // "AB" centred on 400: "A" is drawn from column 394.
        {"w/text", 400, 303, 395, 303, {kGlyph, kGreenGlyph, kBlueGlyph}},
    };
    start();
    for (const Subject& s : subjects) {
        SCOPED_TRACE(s.name);
        GuiRecorder heard;
        heard.init();
        heard.listen(s.name, 0x7fffffff);
        auto* button = gui()->getWidget(s.name);
        ASSERT_NE(button, nullptr);
        pointerTo(700, 500);
        EXPECT_EQ(rgb(s.probeX, s.probeY), s.colours[BUTTON_IDLE]);
        int row = 0;
        for (const Step& step : kGestures) {
            SCOPED_TRACE("step " + std::to_string(row++));
            heard.heard.clear();
            switch (step.action) {
            case MOVE_IN: pointerTo(s.inX, s.inY); break;
            case MOVE_OUT: pointerTo(700, 500); break;
            case PRESS: pressLeft(); break;
            case RELEASE: releaseLeft(); break;
            }
            EXPECT_EQ(heard.heard, (step.event != 0 ? Heard{{s.name, step.event}} : Heard{}));
            const int state = s.name == std::string("w/go") ? dynamic_cast<ImageButton*>(button)->getState()
                                                            : dynamic_cast<TextButton*>(button)->getState();
            EXPECT_EQ(state, step.state);
            EXPECT_EQ(rgb(s.probeX, s.probeY), s.colours[step.state]);
        }
    }
    // The over picture is larger: the button takes its size while over.
    pointerTo(105, 105);
    EXPECT_EQ(rgb(121, 111), kOver);
    EXPECT_EQ(widget<ImageButton>("w/go")->getAbsoluteRect().right, 122.0f);
    pointerTo(700, 500);
    EXPECT_EQ(rgb(121, 111), kClear);
    EXPECT_EQ(widget<ImageButton>("w/go")->getAbsoluteRect().right, 120.0f);
}

TEST_F(Buttons, StateTableEdgesAndTheDisabledState)
{
    start();
    struct Row {
        int state, code;
        bool inside, held;
        int newState, event;
        bool result;
    };
    const Row rows[] = {
        // A release inside an idle button (pressed elsewhere) is a click.
        {BUTTON_IDLE, 1, true, false, BUTTON_OVER, 1, true},
        {BUTTON_DOWN, 1, true, false, BUTTON_OVER, 1, true},
        {BUTTON_OVER, 1, true, false, BUTTON_OVER, 0, false},
        {BUTTON_DOWN, 2, true, true, BUTTON_DOWN, 0, false},
        {BUTTON_OVER, 2, true, true, BUTTON_DOWN, 0, true},
        {BUTTON_OVER, 16, true, true, BUTTON_DOWN, 2, true},
        {BUTTON_DOWN, 16, true, false, BUTTON_OVER, 2, true},
        {BUTTON_OVER, 16, true, false, BUTTON_OVER, 0, false},
        // Right-button codes inside change nothing; outside they leave.
        {BUTTON_OVER, 8, true, false, BUTTON_OVER, 0, false},
        {BUTTON_OVER, 4, false, false, BUTTON_IDLE, 4, true},
        {BUTTON_DOWN, 1, false, false, BUTTON_IDLE, 4, true},
        {BUTTON_IDLE, 16, false, false, BUTTON_IDLE, 0, false},
        // Disabled ignores everything, inside and out.
        {BUTTON_DISABLED, 1, true, false, BUTTON_DISABLED, 0, false},
        {BUTTON_DISABLED, 2, true, true, BUTTON_DISABLED, 0, false},
        {BUTTON_DISABLED, 16, true, false, BUTTON_DISABLED, 0, false},
        {BUTTON_DISABLED, 16, false, false, BUTTON_DISABLED, 0, false},
    };
    auto* image = widget<ImageButton>("w/go");
    auto* text = widget<TextButton>("w/text");
    recorder.listen("w/go", 0x7fffffff);
    recorder.listen("w/text", 0x7fffffff);
    int i = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE("row " + std::to_string(i++));
        for (InteractiveWidget* w : {static_cast<InteractiveWidget*>(image), static_cast<InteractiveWidget*>(text)}) {
            const bool isImage = w == image;
            isImage ? image->setState(r.state) : text->setState(r.state);
            recorder.heard.clear();
            const Vector2 at = !r.inside ? Vector2(700, 500) : isImage ? Vector2(105, 105) : Vector2(400, 303);
            MouseEvent event(r.code, at, r.held, false, at);
            EventListener* listener = w;
            EXPECT_EQ(listener->handleEvent(nullptr, &event), r.result) << w->name();
            EXPECT_EQ(isImage ? image->getState() : text->getState(), r.newState) << w->name();
            EXPECT_EQ(recorder.heard, (r.event != 0 ? Heard{{w->name(), r.event}} : Heard{})) << w->name();
        }
    }
    // A state outside 0..3 changes nothing.
    image->setState(BUTTON_OVER);
    text->setState(BUTTON_OVER);
    image->setState(4);
    text->setState(4);
    EXPECT_EQ(image->getState(), BUTTON_OVER);
    EXPECT_EQ(text->getState(), BUTTON_OVER);
    // Disabled looks: the "disabled" sequence and the disabled label.
    image->setState(BUTTON_DISABLED);
    text->setState(BUTTON_DISABLED);
    recorder.heard.clear();
    click(105, 105);
    click(400, 303);
    EXPECT_TRUE(recorder.heard.empty());
    EXPECT_EQ(rgb(105, 105), kDisabled);
    EXPECT_EQ(rgb(395, 303), kGreyGlyph);
}

TEST_F(Buttons, ACheckBoxTogglesOnEveryPressInsideItEvenDisabled)
{
    start();
    auto* box = widget<CheckBox>("w/tick");
    recorder.listen("w/tick", 0x7fffffff);
    box->setChecked(false);
    pointerTo(105, 155);
    EXPECT_TRUE(recorder.heard.empty());
    EXPECT_EQ(rgb(105, 155), kIdle);  // moves do not reach it

    pressLeft();
    EXPECT_EQ(recorder.heard, (Heard{{"w/tick", 1}}));
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(rgb(105, 155), kDown);
    releaseLeft();
    pointerTo(700, 500);
    EXPECT_EQ(recorder.heard.size(), 1u);
    EXPECT_EQ(rgb(105, 155), kDown);

    click(105, 155);
    EXPECT_EQ(recorder.heard, (Heard{{"w/tick", 1}, {"w/tick", 1}}));
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(rgb(105, 155), kOver);
    EXPECT_EQ(rgb(121, 161), kOver);

    // A press outside does nothing; disabled, it still toggles.
    click(300, 300);
    EXPECT_EQ(recorder.heard.size(), 2u);
    box->setState(BUTTON_DISABLED);
    click(119, 159);
    EXPECT_EQ(recorder.heard.size(), 3u);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(rgb(105, 155), kDown);
    box->setChecked(true);
    EXPECT_EQ(recorder.heard.size(), 3u);
}

TEST_F(Buttons, AKeepDownButtonStaysOverAndThenDownForGood)
{
    start();
    auto* keep = widget<KeepDownButton>("w/keep");
    recorder.listen("w/keep", 0x7fffffff);
    pointerTo(105, 205);
    EXPECT_EQ(recorder.heard, (Heard{{"w/keep", 2}}));
    EXPECT_EQ(rgb(105, 205), kOver);
    pointerTo(700, 500);  // leaving changes nothing
    pointerTo(106, 206);  // and entering again neither: it is over already
    EXPECT_EQ(recorder.heard.size(), 1u);
    EXPECT_EQ(rgb(105, 205), kOver);
    pressLeft();
    EXPECT_EQ(recorder.heard, (Heard{{"w/keep", 2}, {"w/keep", 1}}));
    EXPECT_EQ(rgb(105, 205), kDown);
    releaseLeft();
    click(700, 500);
    click(105, 205);
    EXPECT_EQ(recorder.heard.size(), 2u);
    EXPECT_EQ(keep->getState(), BUTTON_DOWN);
    EXPECT_EQ(rgb(105, 205), kDown);

    // Disabled, a move with the button held still takes it down.
    keep->setState(BUTTON_DISABLED);
    pointerTo(700, 500);
    pressLeft();
    pointerTo(105, 205);
    EXPECT_EQ(recorder.heard.back(), (std::pair<std::string, int>{"w/keep", 1}));
    EXPECT_EQ(keep->getState(), BUTTON_DOWN);
    releaseLeft();
}

TEST_F(Buttons, AButtonPressedShowsItsDownBorderAndShiftedCaptionAndClicksOnlyInside)
{
    start();
    auto* ok = widget<vorlButton>("w/ok");
    recorder.listen("w/ok", 0x7fffffff);
    EXPECT_EQ(ok->getText(), "AB");
    // "AB" (11 wide) centred on x = 220, from y = 256: trunc(20 x 0.5 - 7 x 0.5).
    const std::vector<int> released = columns({{214, 217}, {219, 223}});
    const std::vector<int> pressed = columns({{215, 218}, {220, 224}});
    auto paintedReleased = [&] {
        EXPECT_EQ(lit(256, 205, 235), released);
        EXPECT_EQ(lit(262, 205, 235), released);
        EXPECT_TRUE(lit(263, 205, 235).empty());
        EXPECT_EQ(rgb(200, 250), kTopLeft);
        EXPECT_EQ(rgb(239, 269), kBottomRight);
        EXPECT_EQ(rgb(210, 251), kTop);
        EXPECT_EQ(rgb(205, 265), kButtonBackground);
        EXPECT_EQ(rgb(237, 267), kButtonBackground);
        EXPECT_EQ(rgb(240, 260), kClear);
    };
    paintedReleased();

    // Pressed inside: the down border, the caption one pixel right and down.
    pointerTo(205, 255);
    pressLeft();
    EXPECT_TRUE(ok->isPressed());
    EXPECT_EQ(lit(257, 205, 235), pressed);
    EXPECT_EQ(lit(263, 205, 235), pressed);
    EXPECT_TRUE(lit(256, 205, 235).empty());
    EXPECT_EQ(rgb(200, 250), kBottomRight);
    EXPECT_EQ(rgb(210, 251), kBottomRight);
    EXPECT_EQ(rgb(205, 265), kButtonBackground);

    // Leaving with the button held unpresses it without a click; the release
    // outside is no click either.
    pointerTo(700, 500);
    EXPECT_FALSE(ok->isPressed());
    releaseLeft();
    EXPECT_TRUE(recorder.heard.empty());
    paintedReleased();

    // A release inside that was not pressed there is nothing.
    pressLeft();
    pointerTo(205, 255);  // held: it goes down
    EXPECT_TRUE(ok->isPressed());
    releaseLeft();
    EXPECT_EQ(recorder.heard, (Heard{{"w/ok", 1}}));
    releaseLeft();
    click(239, 269);  // the corner is inside
    EXPECT_EQ(recorder.heard, (Heard{{"w/ok", 1}, {"w/ok", 1}}));
    pointerTo(700, 500);
    paintedReleased();

    // A new caption stays centred.
    ok->setText("BA");
    frame();
    EXPECT_EQ(lit(256, 205, 235), columns({{214, 218}, {220, 223}}));
}

TEST_F(Buttons, ATextButtonsHitAreaFollowsItsAlignment)
{
    writeScreens(R"(<gui><overlay type="GuiScreen" name="Aligned">
        <widget type="TextButton" name="t/left" x="400" y="100" style="tbtn"><text>AB</text></widget>
        <widget type="TextButton" name="t/center" x="400" y="200" style="tbtn" align="center"><text>AB</text></widget>
        <widget type="TextButton" name="t/right" x="400" y="300" style="tbtn" align="right"><text>AB</text></widget>
        </overlay></gui>)",
                 "data/gui/aligned.gui.xml");
    start();
    show("Aligned");
    struct Row {
        const char* name;
        float y, x;
        bool inside;
    };
    // "AB" is 11 wide: from 400, centred on 400, ending at 400; edges count.
    // clang-format off
    const Row rows[] = {
        {"t/left", 100, 400.0f, true},     {"t/left", 100, 411.0f, true},      {"t/left", 100, 399.5f, false},
        {"t/left", 100, 411.5f, false},    {"t/center", 200, 394.5f, true},    {"t/center", 200, 405.5f, true},
        {"t/center", 200, 394.4f, false},  {"t/center", 200, 405.6f, false},   {"t/right", 300, 389.0f, true},
        {"t/right", 300, 400.0f, true},    {"t/right", 300, 388.5f, false},    {"t/right", 300, 400.5f, false},
        {"t/center", 207, 400.0f, true},   {"t/center", 207.5f, 400.0f, false},
    };
    // clang-format on
    for (const Row& r : rows) {
        auto* button = widget<TextButton>(r.name);
        button->setState(BUTTON_IDLE);
        const Vector2 at(r.x, r.y);
        MouseEvent move(16, at, false, false, at);
        EventListener* listener = button;
        EXPECT_EQ(listener->handleEvent(nullptr, &move), r.inside) << r.name << " at " << r.x << ", " << r.y;
        EXPECT_EQ(button->getState(), r.inside ? BUTTON_OVER : BUTTON_IDLE) << r.name;
    }
}

TEST_F(Buttons, AnImageShowsTheSequenceItsElementNamesAndTakesItsSize)
{
    start();
    auto* picture = widget<Image>("w/pic");
    EXPECT_EQ(picture->getSequenceName(), "over");
    EXPECT_EQ(area(picture->getAbsoluteRect()), "300,100,322,112");
    EXPECT_EQ(rgb(300, 100), kOver);
    EXPECT_EQ(rgb(321, 111), kOver);
    EXPECT_EQ(rgb(322, 111), kClear);
    picture->setSequence("down", true, 0);
    frame();
    EXPECT_EQ(area(picture->getAbsoluteRect()), "300,100,320,110");
    EXPECT_EQ(rgb(300, 100), kDown);
    EXPECT_EQ(rgb(320, 110), kClear);
    picture->setFlip(true, false);  // a solid picture looks the same mirrored
    frame();
    EXPECT_EQ(rgb(300, 100), kDown);
}

TEST_F(Buttons, AnImageAdvancesItsFramesOnTheEngineClockAButtonDoesNot)
{
    writeScreens(R"(<gui><overlay type="GuiScreen" name="Blink">
        <widget type="Image" name="b/image" x="600" y="100"><animation>blinker</animation></widget>
        <widget type="ImageButton" name="b/button" x="600" y="200"><animation>blinker</animation></widget>
        </overlay></gui>)",
                 "data/gui/blink.gui.xml");
    start();
    show("Blink");
    frame();
    EXPECT_EQ(rgb(605, 105), kIdle);
    EXPECT_EQ(rgb(605, 205), kIdle);
    frameAfter(101);
    EXPECT_EQ(rgb(605, 105), kDown);
    EXPECT_EQ(rgb(605, 205), kIdle);
    frameAfter(101);
    EXPECT_EQ(rgb(605, 105), kIdle);
    EXPECT_EQ(rgb(605, 205), kIdle);
}

TEST_F(Buttons, ACommentBeforeTheAnimationNameIsPassedOver)
{
    writeScreens(R"(<gui><overlay type="GuiScreen" name="Noted">
        <widget type="Image" name="n/image" x="600" y="100"><animation sequence="down"><!-- the button's --> btn</animation></widget>
        </overlay></gui>)",
                 "data/gui/noted.gui.xml");
    start();
    show("Noted");
    frame();
    EXPECT_EQ(rgb(605, 105), kDown);
}

TEST_F(Buttons, HugeButtonsAndWindowsCostOnlyWhatTheFrameShows)
{
    // 99999999999 pixels each way: tiling all of it would be some 10^9
    // copies a frame. What the frame shows is drawn as ever.
    writeScreens(R"(<gui>
        <overlay type="GuiScreen" name="Huge" zorder="40">
          <widget type="Button" name="h/button" x="-1000" y="300" width="99999999999" height="99999999999" style="btn"><text>AB</text></widget>
        </overlay>
        <overlay type="Window" name="HugeWindow" x="10" y="10" width="99999999999" height="99999999999" zorder="30" style="win"/>
        </gui>)",
                 "data/gui/huge.gui.xml");
    start();
    show("Huge");
    show("HugeWindow");
    const long long before = plat::test::copyCount();
    frame();
    // A frame of 4 x 4 tiles is 30,000 copies, of 16 x 16 ones under 2,000.
    EXPECT_LT(plat::test::copyCount() - before, 40000);
    EXPECT_EQ(rgb(0, 400), kButtonBackground);
    EXPECT_EQ(rgb(799, 599), kButtonBackground);
    EXPECT_EQ(rgb(10, 10), kTopLeft);
    EXPECT_EQ(rgb(100, 100), kWindowBackground);
    EXPECT_EQ(rgb(100, 13), kHeader);
}

TEST_F(Buttons, InitFailuresNameTheWidgetAndWhatIsMissing)
{
    writeStylesWith(R"(
      <style type="Button" name="btnNoBkg"><textLabel>lbl</textLabel><bkg>none.tga</bkg><outborder>brd</outborder><downborder>brd</downborder></style>
      <style type="Border" name="holes">
        <corners><topLeft>b_tl.tga</topLeft><topRight>b_tr.tga</topRight><bottomLeft>b_bl.tga</bottomLeft><bottomRight>gone.tga</bottomRight></corners>
        <sides><left>b_l.tga</left><right>b_r.tga</right><top>b_t.tga</top><bottom>b_b.tga</bottom></sides>
      </style>
      <style type="Button" name="btnNoDown"><textLabel>lbl</textLabel><bkg>btnbg.tga</bkg><outborder>brd</outborder><downborder>holes</downborder></style>)");
    loadTree();
    // clang-format off
    const std::pair<const char*, const char*> cases[] = {
        {R"(<widget type="Image" name="w/x" x="1"/>)", "animation parameter missing in Image widget w/x"},
        {R"(<widget type="ImageButton" name="w/x"><animation/></widget>)", "animation parameter missing in Image widget w/x"},
        {R"(<widget type="Button" name="w/x" style="nope"/>)", "Style nope for Button widget w/x could not be found."},
        {R"(<widget type="Button" name="w/x" style="lbl"/>)", "Style lbl for Button widget w/x could not be found."},
        {R"(<widget type="Button" name="w/x" style="btnNoBkg"/>)",
         "Specified background image for Button widget w/x could not be found."},
        {R"(<widget type="TextButton" name="w/x" style="btn"/>)", "Style btn for TextButon widget w/x could not be found."},
        // The pressed look is checked at load: the first press would throw.
        {R"(<widget type="Button" name="w/x" width="40" height="20" style="btnNoDown"/>)",
         "Images for BorderStyle holes could not be found."},
        // A comment is no animation's name.
        {R"(<widget type="Image" name="w/x"><animation><!-- btn --></animation></widget>)",
         "animation parameter missing in Image widget w/x"},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(loadFailure(c.first), c.second) << c.first;
}

}  // namespace
