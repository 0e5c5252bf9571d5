// Selectors and sliders: stepping through options with the arrows, the
// setters at and past the ends, the layout by alignment, dragging the knob,
// and what each paints.
#include <gtest/gtest.h>

#include "gui/ImageButton.h"
#include "gui/Label.h"
#include "gui/Selector.h"
#include "gui/Slider.h"
#include "support/WidgetFixture.h"

namespace {

using namespace vorl;
using namespace vorl::testkit;
using namespace vorl::testkit::gui_fixture;
using namespace vorl::testkit::widget_fixture;

// "v/right" ends at (700, 200), "v/center" is centred on (700, 250), "v/one"
// has one option, "v/big" starts at 150 and "v/flat" has no width.
const char* const kValueScreens = R"(<gui><overlay type="GuiScreen" name="Values">
  <widget type="Selector" name="v/right" x="700" y="200" style="lbl" align="right"><animation>arrow</animation>
    <option>A</option><option>AB</option><option>BA B</option></widget>
  <widget type="Selector" name="v/center" x="700" y="250" style="lbl" align="center"><animation>arrow</animation>
    <option>A</option><option>AB</option><option>BA B</option></widget>
  <widget type="Selector" name="v/one" x="600" y="450" style="lbl"><animation>arrow</animation><option>AB</option></widget>
  <widget type="Slider" name="v/big" x="400" y="550" width="100" style="sld"><value>150</value></widget>
  <widget type="Slider" name="v/flat" x="650" y="550" style="sld"><value>40</value></widget>
</overlay></gui>)";

class Values : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        writeWidgetTree();
        writeScreens(kValueScreens, "data/gui/values.gui.xml");
    }
    void start()
    {
        loadTree();
        show("Widgets");
        show("Values");
        recorder.init();
        pointerTo(780, 20);
    }
    GuiRecorder recorder;
};

// Option texts drawn left-aligned from x (spacing 1; the space is blank).
std::vector<int> drawnFrom(int x, const std::string& text)
{
    std::vector<int> out;
    for (char c : text) {
        const int w = c == 'A' ? 4 : c == 'B' ? 5 : 3;
        if (c != ' ')
            for (int i = 0; i < w; ++i) out.push_back(x + i);
        x += w + 1;
    }
    return out;
}

TEST_F(Values, TheArrowsStepThroughTheOptionsBothWaysAndWrapAtTheEnds)
{
    start();
    auto* mode = widget<Selector>("w/mode");
    recorder.listen("w/mode", 0x7fffffff);
    // Arrows 8 wide, the widest option "BA B" 21: the left arrow at 500, the
    // options from 508, the right arrow at 500 + 37 - 8 = 529, mirrored.
    EXPECT_EQ(rgb(500, 100), kArrowLeft);
    EXPECT_EQ(rgb(507, 105), kArrowRight);
    EXPECT_EQ(rgb(529, 100), kArrowRight);
    EXPECT_EQ(rgb(536, 105), kArrowLeft);
    EXPECT_EQ(rgb(537, 100), kClear);
    EXPECT_EQ(lit(100, 508, 528), drawnFrom(508, "A"));

    struct Click {
        int x;  // on the left (503) or right (533) arrow
        int index;
        const char* text;
    };
    // clang-format off
    const Click clicks[] = {
        {533, 1, "AB"}, {533, 2, "BA B"}, {533, 0, "A"},  // right wraps to the first
        {503, 2, "BA B"},                                // left on the first: the last
        {503, 1, "AB"},   {503, 0, "A"},
    };
    // clang-format on
    for (const Click& c : clicks) {
        SCOPED_TRACE(std::to_string(c.x) + " -> " + c.text);
        recorder.heard.clear();
        click(c.x, 103);
        EXPECT_EQ(recorder.heard, (Heard{{"w/mode", 1}}));
        EXPECT_EQ(mode->getSelectedIndex(), c.index);
        EXPECT_EQ(mode->getSelectedText(), c.text);
        EXPECT_EQ(lit(100, 508, 528), drawnFrom(508, c.text));
    }
    // The arrows are buttons: the one under the pointer shows "over".
    EXPECT_EQ(rgb(500, 100), kArrowOver);
    pointerTo(780, 20);
    EXPECT_EQ(rgb(500, 100), kArrowLeft);

    // With one option every click still casts, and nothing changes.
    auto* one = widget<Selector>("v/one");
    GuiRecorder single;
    single.init();
    single.listen("v/one", 0x7fffffff);
    click(603, 453);
    click(633, 453);  // 600 + 16 + 11 - 8 = 619: the right arrow is 619..627
    click(623, 453);
    EXPECT_EQ(single.heard, (Heard{{"v/one", 1}, {"v/one", 1}}));
    EXPECT_EQ(one->getSelectedIndex(), 0);
}

TEST_F(Values, TheSettersWrapAtTheEndsIgnoreIndicesPastThemAndStepOn)
{
    start();
    auto* s = widget<Selector>("w/mode");
    recorder.listen("w/mode", 0x7fffffff);
    EXPECT_EQ(s->getPreviousIndex(), 2);  // the last option after init
    struct Row {
        const char* call;
        int argument;
        const char* text;
        int index, previous;
        bool casts;
    };
    // clang-format off
    const Row rows[] = {
        {"index", 0, "", 0, 2, false},       // the current one
        {"index", -5, "", 2, 0, true},       // negative: the last
        {"index", 3, "", 0, 2, true},        // the count: the first
        {"index", 4, "", 0, 2, false},       // past the options: ignored
        {"index", 1000, "", 0, 2, false},
        {"text", 0, "BA B", 2, 0, true},
        {"text", 0, "BA B", 2, 0, false},    // the current one
        {"text", 0, "zzz", 2, 0, false},     // no such option
        {"index", 1, "", 1, 2, true},        // a step down ...
        {"step", 0, "", 0, 1, true},         // ... goes on down
        {"step", 0, "", 1, 0, true},         // from the first it turns up
        {"step", 0, "", 2, 1, true},
        {"step", 0, "", 0, 2, true},         // and wraps
    };
    // clang-format on
    int i = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE("row " + std::to_string(i++));
        recorder.heard.clear();
        const std::string call = r.call;
        if (call == "index") s->setSelectedIndex(r.argument);
        if (call == "text") s->setSelectedText(r.text);
        if (call == "step") s->step();
        EXPECT_EQ(s->getSelectedIndex(), r.index);
        EXPECT_EQ(s->getPreviousIndex(), r.previous);
        EXPECT_EQ(recorder.heard, (r.casts ? Heard{{"w/mode", 1}} : Heard{}));
    }
    EXPECT_EQ(s->getSelectedText(), "A");
    frame();
    EXPECT_EQ(lit(100, 508, 528), drawnFrom(508, "A"));
}

TEST_F(Values, TheAlignmentPlacesTheWholeSelector)
{
    start();
    struct Row {
        const char* name;
        int leftArrow, rightArrow, option, y;
    };
    // total = 2 x 8 + 21 = 37.
    // clang-format off
    const Row rows[] = {
        {"w/mode", 500, 529, 508, 100},     // starts at its position
        {"v/right", 663, 692, 692, 200},    // ends at it; options end at 700 - 8
        {"v/center", 682, 710, 700, 250},   // centred: -18 and trunc(18.5 - 8) = 10
    };
    // clang-format on
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto* s = widget<Selector>(r.name);
        EXPECT_EQ(s->getLeftArrow()->getAbsoluteRect().left, r.leftArrow);
        EXPECT_EQ(s->getLeftArrow()->getAbsoluteRect().top, r.y);
        EXPECT_EQ(s->getRightArrow()->getAbsoluteRect().left, r.rightArrow);
        EXPECT_EQ(s->getRightArrow()->getAbsoluteRect().right, r.rightArrow + kArrowW);
        EXPECT_EQ(s->getOption(2)->getAbsolutePosition(),
                  Vector2(static_cast<float>(r.option), static_cast<float>(r.y)));
        EXPECT_EQ(s->getLeftArrow()->name(), std::string(r.name) + "left");
        EXPECT_EQ(s->getOption(2)->name(), std::string(r.name) + "option2");
        EXPECT_EQ(rgb(r.leftArrow, r.y), kArrowLeft);
        EXPECT_EQ(rgb(r.rightArrow, r.y), kArrowRight);
        EXPECT_EQ(rgb(r.rightArrow + kArrowW - 1, r.y), kArrowLeft);
    }
    // "A" (5 wide with its spacing) right-aligned on 692 ends there; centred
    // on 700 it is drawn from trunc(700 - 2.5) = 697.
    EXPECT_EQ(lit(200, 670, 691), columns({{687, 690}}));
    EXPECT_EQ(lit(250, 690, 709), columns({{697, 700}}));
}

TEST_F(Values, EachOptionIsBuiltFromTheSelectorsAttributesAlone)
{
    // Options built from the whole selector would each copy (and parse)
    // every option: quadratic loading.
    writeScreens(R"(<gui><overlay type="GuiScreen" name="Noted">
        <widget type="Selector" name="n/sel" x="500" y="400" style="lbl" zorder="60"><animation>arrow</animation>
          <option><!-- first -->A</option><option>AB</option><option>B</option></widget>
        </overlay></gui>)",
                 "data/gui/noted.gui.xml");
    start();
    auto* s = widget<Selector>("n/sel");
    ASSERT_EQ(s->getOptionCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s->getOption(i)->getElementText().find("<option"), std::string::npos) << i;
        EXPECT_EQ(s->getOption(i)->getZ(), 60) << i;
    }
    // A comment before an option's text is passed over.
    EXPECT_EQ(s->getOption(0)->getText(), "A");
    EXPECT_EQ(s->getOption(1)->getText(), "AB");
}

TEST_F(Values, TheKnobDragsAlongTheTrackAndTheValueFollowsThePointersX)
{
    start();
    auto* volume = widget<Slider>("w/vol");
    recorder.listen("w/vol", 0x7fffffff);
    EXPECT_EQ(volume->getValue(), 25);
    // The track runs from 100 to 300 on y = 400; the knob (6 x 10) is centred
    // on 150: 147..152 x 395..404.
    EXPECT_EQ(rgb(147, 395), kKnob);
    EXPECT_EQ(rgb(152, 404), kKnob);
    EXPECT_EQ(rgb(146, 400), kBar);
    EXPECT_EQ(rgb(153, 400), kBar);
    EXPECT_EQ(rgb(200, 398), kBar);
    EXPECT_EQ(rgb(200, 401), kBar);
    EXPECT_EQ(rgb(200, 397), kClear);
    EXPECT_EQ(rgb(200, 402), kClear);
    EXPECT_EQ(rgb(99, 396), kLeftCap);
    EXPECT_EQ(rgb(100, 403), kLeftCap);
    EXPECT_EQ(rgb(299, 396), kRightCap);
    EXPECT_EQ(rgb(300, 403), kRightCap);

    // A press on the bar beside the knob does nothing.
    pointerTo(200, 400);
    pressLeft();
    pointerTo(250, 400);
    releaseLeft();
    EXPECT_FALSE(volume->isDragging());
    EXPECT_EQ(volume->getValue(), 25);

    // The knob's far corner (bounds included) starts a drag.
    pointerTo(153, 405);
    pressLeft();
    EXPECT_TRUE(volume->isDragging());
    EXPECT_TRUE(recorder.heard.empty());
    struct Move {
        int x, y, value;
    };
    // clang-format off
    const Move moves[] = {
        {200, 100, 50},  // far above the track: only x counts
        {137, 400, 18},  // 37 / 200 x 100 = 18.5, truncated
        {101, 400, 0},   {102, 400, 1},   {0, 400, 0},    // left of the start
        {299, 400, 99},  {300, 400, 100}, {790, 400, 100},  // right of the end
        {250, 590, 75},
    };
    // clang-format on
    std::size_t changes = 0;
    int before = 25;
    for (const Move& m : moves) {
        pointerTo(m.x, m.y);
        EXPECT_EQ(volume->getValue(), m.value) << m.x;
        if (m.value != before) ++changes;
        before = m.value;
    }
    // One GUI event per change of value, none for a move that changes nothing.
    EXPECT_EQ(recorder.heard, Heard(changes, {"w/vol", 1}));
    releaseLeft();
    EXPECT_FALSE(volume->isDragging());
    pointerTo(100, 400);
    EXPECT_EQ(volume->getValue(), 75);

    // Painted at 0, 50 and 100: the knob's centre at 100, 200 and 300.
    for (int value : {0, 50, 100}) {
        volume->setValue(value);
        frame();
        const int centre = 100 + value * 2;
        EXPECT_EQ(rgb(centre - 3, 400), kKnob) << value;
        EXPECT_EQ(rgb(centre + 2, 400), kKnob) << value;
        EXPECT_NE(rgb(centre - 4, 400), kKnob) << value;
        EXPECT_NE(rgb(centre + 3, 400), kKnob) << value;
    }
}

TEST_F(Values, APressStartsADragWithinTheKnobsPictureEdgesIncluded)
{
    start();
    auto* volume = widget<Slider>("w/vol");
    // The knob (6 x 10) spans 3 left and right of its centre and 5 above
    // and below it, wherever the value puts it on the track from 100 to 300.
    struct Probe {
        int dx, dy;
        bool grabs;
    };
    // clang-format off
    const Probe probes[] = {
        {-3, -5, true}, {3, -5, true}, {-3, 5, true}, {3, 5, true}, {0, 0, true},
        {-4, 0, false}, {4, 0, false}, {0, -6, false}, {0, 6, false},
    };
    // clang-format on
    for (int value : {25, 0, 100}) {
        volume->setValue(value);
        const int centre = 100 + value * 2;
        for (const Probe& p : probes) {
            SCOPED_TRACE("value " + std::to_string(value) + " at " + std::to_string(p.dx) + ", " +
                         std::to_string(p.dy));
            pointerTo(centre + p.dx, 400 + p.dy);
            pressLeft();
            EXPECT_EQ(volume->isDragging(), p.grabs);
            releaseLeft();
            EXPECT_FALSE(volume->isDragging());
            EXPECT_EQ(volume->getValue(), value);
        }
    }
}

TEST_F(Values, TheValueIsClampedAndCastsOnlyWhenItChanges)
{
    start();
    auto* big = widget<Slider>("v/big");
    EXPECT_EQ(big->getValue(), 100);  // 150 in the file
    recorder.listen("v/big", 0x7fffffff);
    big->setValue(100);
    EXPECT_TRUE(recorder.heard.empty());
    big->setValue(-3);
    EXPECT_EQ(big->getValue(), 0);
    big->setValue(0);
    big->setValue(250);
    EXPECT_EQ(big->getValue(), 100);
    EXPECT_EQ(recorder.heard, (Heard{{"v/big", 1}, {"v/big", 1}}));

    // Without a width the slider cannot be dragged; its knob sits at its
    // position.
    auto* flat = widget<Slider>("v/flat");
    EXPECT_EQ(flat->getLength(), 0);
    EXPECT_EQ(flat->getValue(), 40);
    EXPECT_EQ(rgb(650, 550), kKnob);
    for (int code : {2, 16, 1}) {
        const Vector2 at(650, 550), to(700, 550);
        MouseEvent event(code, code == 16 ? to : at, code != 1, false, at);
        EventListener* listener = flat;
        EXPECT_FALSE(listener->handleEvent(nullptr, &event)) << code;
    }
    EXPECT_EQ(flat->getValue(), 40);
    EXPECT_FALSE(flat->isDragging());
}

TEST_F(Values, InitFailuresNameTheWidgetAndWhatIsMissing)
{
    writeStylesWith(
        R"(<style type="Slider" name="sldBad"><pointer>knob.tga</pointer><bkg>bar.tga</bkg><left>lcap.tga</left><right>none.tga</right></style>)");
    loadTree();
    const std::pair<const char*, const char*> cases[] = {
        {R"(<widget type="Slider" name="v/x" style="nope"/>)", "Style nope for Slider widget v/x could not be found."},
        {R"(<widget type="Slider" name="v/x" style="btn"/>)", "Style btn for Slider widget v/x could not be found."},
        {R"(<widget type="Slider" name="v/x" style="sldBad"/>)", "Images for SliderStyle sldBad could not be found."},
        {R"(<widget type="Selector" name="v/x" style="lbl"><animation>arrow</animation></widget>)",
         "No options found in Selector widget v/x."},
        {R"(<widget type="Selector" name="v/x" style="lbl"><option>A</option></widget>)",
         "animation parameter missing in Image widget v/xleft"},
    };
    for (const auto& c : cases) EXPECT_EQ(loadFailure(c.first), c.second) << c.first;
}

}  // namespace
