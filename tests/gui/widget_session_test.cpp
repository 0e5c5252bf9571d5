// A scripted session on the fixture tree, as a player would go through the
// widgets: the platform's script moves the mouse and presses its button
// frame by frame; the test checks, after each frame, the GUI events heard so
// far and the pixels that show each widget's state.
#include <gtest/gtest.h>

#include "Headless.h"
#include "gui/Dialog.h"
#include "support/WidgetFixture.h"

namespace {

using namespace vorl;
using namespace vorl::testkit;
using namespace vorl::testkit::gui_fixture;
using namespace vorl::testkit::widget_fixture;

// Hears the widgets like the game's menu controller: the "w/ok" button asks
// for a confirmation, and the answer closes the dialog.
class Controller : public GuiListener {
public:
    bool handleEvent(EventSender* sender, Event* event) override
    {
        const std::string name = dynamic_cast<Widget*>(sender)->name();
        heard.emplace_back(name, event->getCode());
        GuiManager* gui = Singleton<GuiManager>::instance();
        if (name == "w/ok")
            gui->showDialog("Confirm", this, "AB", "AB", "dlg", DIALOG_YES_NO, "", -1, -1, ANCHOR_CENTER);
        if (name == "Confirm") gui->closeDialog();
        return true;
    }
    Heard heard;
};

struct Probe {
    int x, y;
    std::uint32_t colour;
};

struct Beat {
    const char* command;  // the script's step for this frame
    Heard events;         // heard during this frame
    std::vector<Probe> probes;
};

constexpr std::uint32_t kPressedBorder = kBottomRight;  // "brd2" is all b_br.tga

class WidgetSession : public WidgetTest {};

TEST_F(WidgetSession, AButtonACheckBoxASliderASelectorAndAYesNoDialog)
{
    writeWidgetTree();
    loadTree();
    show("Widgets");
    Controller controller;
    controller.init();
    for (const char* name : {"w/go", "w/ok", "w/tick", "w/vol", "w/mode"}) controller.listen(name, 0x7fffffff);

    const Beat beats[] = {
        {"mouse 700 500", {}, {{105, 105, kIdle}, {200, 250, kTopLeft}, {105, 155, kIdle}, {150, 400, kKnob}}},
        // The image button: over, down, clicked, left.
        {"mouse 105 105", {{"w/go", 2}}, {{105, 105, kOver}, {121, 111, kOver}}},
        {"press left", {}, {{105, 105, kDown}, {121, 111, kClear}}},
        {"release left", {{"w/go", 1}}, {{105, 105, kOver}}},
        {"mouse 700 500", {{"w/go", 4}}, {{105, 105, kIdle}}},
        // The framed button, whose click opens the Yes/No dialog.
        {"mouse 220 260", {}, {{200, 250, kTopLeft}}},
        {"press left", {}, {{200, 250, kPressedBorder}}},
        {"release left", {{"w/ok", 1}}, {{200, 250, kTopLeft}, {140, 300, kWindowBackground}, {298, 307, kTopLeft}}},
        // Yes at (298, 307), 26 x 13: pressed it shows the down border.
        {"mouse 311 313", {}, {{298, 307, kTopLeft}}},
        {"press left", {}, {{298, 307, kPressedBorder}, {140, 300, kWindowBackground}}},
        {"release left", {{"Confirm", 8}}, {{140, 300, kClear}, {298, 307, kClear}}},
        // The check box, ticked.
        {"mouse 105 155", {}, {{105, 155, kIdle}}},
        {"press left", {{"w/tick", 1}}, {{105, 155, kDown}}},
        {"release left", {}, {{105, 155, kDown}}},
        // The slider's knob (centred on 150) dragged to 50 and 75.
        {"mouse 150 400", {}, {{150, 400, kKnob}}},
        {"press left", {}, {{150, 400, kKnob}}},
        {"mouse 200 400", {{"w/vol", 1}}, {{200, 400, kKnob}, {150, 400, kBar}}},
        {"mouse 250 450", {{"w/vol", 1}}, {{250, 400, kKnob}, {200, 400, kBar}}},
        {"release left", {}, {{250, 400, kKnob}}},
        {"mouse 280 400", {}, {{250, 400, kKnob}}},
        // The selector: right to "AB", left back to "A", left again to the
        // last, "BA B". Its texts start at 508.
        {"mouse 533 103", {}, {{529, 100, kArrowOver}, {515, 100, kClear}}},
        {"press left", {}, {{529, 100, kArrowDown}}},
        {"release left", {{"w/mode", 1}}, {{515, 100, kGlyph}, {524, 100, kClear}}},
        {"mouse 503 103", {}, {{500, 100, kArrowOver}, {529, 100, kArrowRight}}},
        {"press left", {}, {{500, 100, kArrowDown}}},
        {"release left", {{"w/mode", 1}}, {{508, 100, kGlyph}, {515, 100, kClear}}},
        {"press left", {}, {}},
        {"release left", {{"w/mode", 1}}, {{524, 100, kGlyph}, {515, 100, kGlyph}}},
        {"mouse 700 500", {}, {{500, 100, kArrowLeft}, {105, 105, kIdle}, {105, 155, kDown}, {250, 400, kKnob}}},
    };
    std::string script;
    int frameNumber = 0;
    for (const Beat& b : beats) script += std::to_string(frameNumber++) + " " + b.command + "\n";
    std::string error;
    ASSERT_TRUE(plat::test::loadScriptText(script, "session.txt", error)) << error;

    Heard expected;
    frameNumber = 0;
    for (const Beat& b : beats) {
        SCOPED_TRACE(std::to_string(frameNumber++) + " " + b.command);
        frame();
        expected.insert(expected.end(), b.events.begin(), b.events.end());
        EXPECT_EQ(controller.heard, expected);
        for (const Probe& p : b.probes)
            EXPECT_EQ(colourText(rgb(p.x, p.y)), colourText(p.colour)) << "at " << p.x << ", " << p.y;
    }
    EXPECT_EQ(controller.heard, (Heard{{"w/go", 2},
                                       {"w/go", 1},
                                       {"w/go", 4},
                                       {"w/ok", 1},
                                       {"Confirm", 8},
                                       {"w/tick", 1},
                                       {"w/vol", 1},
                                       {"w/vol", 1},
                                       {"w/mode", 1},
                                       {"w/mode", 1},
                                       {"w/mode", 1}}));
    EXPECT_EQ(gui()->openDialogCount(), 0);
}

}  // namespace
