// A scripted session on the screen "Forms", as a player would go through
// it: the platform's input script types into the text box, chooses in the
// list box and drags the combo box's bar; after every frame the GUI events
// heard and the painted pixels are checked.
#include <gtest/gtest.h>

#include <sstream>

#include "Headless.h"
#include "gui/ListBox.h"
#include "gui/TextBox.h"
#include "support/PeripheryFixture.h"

namespace {

using namespace vorl;
using namespace vorl::testkit;
using namespace vorl::testkit::gui_fixture;
using namespace vorl::testkit::periphery_fixture;

struct Probe {
    int x, y;
    std::uint32_t colour;
};

struct Step {
    const char* command;  // the script's command for this frame; null for none
    Heard heard;          // GUI events of this frame
    std::vector<Probe> probes;
};

class FormsSession : public PeripheryTest {
protected:
    // Runs one frame a step, checking after each what was heard in it and
    // what shows.
    void checkFrames(GuiRecorder& recorder, const Step* steps, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i) {
            const Step& s = steps[i];
            recorder.heard.clear();
            frame();
            const std::string at = std::to_string(i) + " " + (s.command != nullptr ? s.command : "");
            EXPECT_EQ(recorder.heard, s.heard) << at;
            for (const Probe& p : s.probes)
                EXPECT_EQ(colourText(rgb(p.x, p.y)), colourText(p.colour)) << at << " at " << p.x << "," << p.y;
        }
    }
};

TEST_F(FormsSession, TypeChooseAndScroll)
{
    writePeripheryTree();
    loadTree();
    GuiRecorder recorder;
    recorder.init();
    for (const char* name : {"forms/name", "forms/other", "forms/list", "forms/combo", "forms/short"})
        recorder.listen(name, 0x7fffffff);
    show("Forms");

    // Text box 100-160 x 100-120, text from x 104 on rows 106-112, caret
    // rows 108-110. List header 300-380 x 100-115, list rows from 116. Combo
    // 500-580 x 100-125, rows from 102, its bar's face under the up arrow at
    // 566, 107 and on the down arrow at 566, 113.
    // clang-format off
    const Step steps[] = {
        {"mouse 700 500", {}, {{110, 110, kBoxBackground}, {304, 104, kGlyph}, {514, 102, kGlyph}, {566, 107, kTopLeft}}},
        {"mouse 120 110", {}, {{103, 109, kBoxBackground}}},
        // Focused: the caret before the empty text.
        {"press left", {}, {{103, 109, kCaret}, {103, 107, kBoxBackground}}},
        {"release left", {}, {{103, 109, kCaret}}},
        {"key down lshift", {}, {}},
        {"key down a", {{"forms/name", 1}}, {{104, 106, kGlyph}, {107, 112, kGlyph}, {108, 109, kCaret}}},
        {"key up a", {}, {}},
        {"key down b", {{"forms/name", 1}}, {{112, 106, kGlyph}, {113, 109, kCaret}, {108, 109, kGlyph}}},
        {"key up b", {}, {}},
        {"key up lshift", {}, {}},
        {"key down back", {}, {{112, 106, kGlyph}}},
        // "back" acts on the release and casts nothing; shift is up again.
        {"key up back", {}, {{112, 106, kBoxBackground}, {108, 109, kCaret}}},
        {"key down b", {{"forms/name", 1}}, {{113, 109, kCaret}}},
        {"key up b", {}, {}},
        {"key down return", {}, {{113, 109, kCaret}}},
        {"key up return", {}, {{113, 109, kBoxBackground}, {112, 106, kGlyph}}},
        // The list box: dropped from the press on, chosen by the release.
        {"mouse 320 107", {}, {{300, 115, kClear}}},
        {"press left", {}, {{300, 115, kListBorder}, {372, 102, kArrowDown}, {301, 116, kGlyph}, {340, 120, kListBackground}}},
        {"mouse 320 133", {}, {{301, 130, kGlyph}, {372, 102, kArrowDown}}},
        {"release left", {{"forms/list", 1}}, {{300, 115, kClear}, {372, 102, kArrow}, {309, 104, kGlyph}, {308, 104, kListHeader}}},
        // The combo box's face dragged below the box and released there.
        {"mouse 570 109", {}, {}},
        {"press left", {}, {{566, 107, kTopLeft}}},
        {"mouse 570 300", {}, {{566, 113, kTopLeft}, {566, 107, kTrack}, {504, 102, kGlyph}}},
        {"release left", {}, {{566, 113, kTopLeft}}},
        // Back over the bar with the button up: it stays on the last page.
        {"mouse 570 104", {}, {{566, 113, kTopLeft}, {566, 107, kTrack}}},
        // The first row is now item 3, "BA": chosen, and indented.
        {"mouse 530 103", {}, {{504, 102, kGlyph}, {514, 102, kListHeader}}},
        {"press left", {}, {}},
        {"release left", {{"forms/combo", 1}}, {{514, 102, kGlyph}, {504, 102, kListHeader}}},
        // Below the last of the short combo box's two items: nothing.
        {"mouse 530 219", {}, {}},
        {"press left", {}, {}},
        {"release left", {}, {{514, 202, kGlyph}, {504, 209, kGlyph}}},
    };
    // clang-format on
    std::ostringstream script;
    for (std::size_t i = 0; i < std::size(steps); ++i)
        if (steps[i].command != nullptr) script << i << ' ' << steps[i].command << '\n';
    std::string error;
    ASSERT_TRUE(plat::test::loadScriptText(script.str(), "forms.txt", error)) << error;

    checkFrames(recorder, steps, std::size(steps));
    EXPECT_EQ(dynamic_cast<TextBox*>(gui()->getWidget("forms/name"))->getText(), "Ab");
    EXPECT_EQ(dynamic_cast<ListBox*>(gui()->getWidget("forms/list"))->getSelectedText(), "AB");
    EXPECT_EQ(dynamic_cast<ComboBox*>(gui()->getWidget("forms/combo"))->getSelectedText(), "BA");
    EXPECT_EQ(dynamic_cast<ComboBox*>(gui()->getWidget("forms/short"))->getSelectedText(), "A");
}

// A quick hand presses and moves on within one frame: the list box drops
// from its header and the combo box's bar face is dragged, as with a slow
// hand, because the press counts where it went down.
TEST_F(FormsSession, AQuickGrabOfTheListAndTheBar)
{
    writePeripheryTree();
    loadTree();
    GuiRecorder recorder;
    recorder.init();
    for (const char* name : {"forms/list", "forms/combo"}) recorder.listen(name, 0x7fffffff);
    show("Forms");

    // The press and the move of frames 1 and 4 each come in one frame.
    const std::string script =
        "0 mouse 320 107\n"
        "1 press left\n1 mouse 320 133\n"
        "2 release left\n"
        "3 mouse 570 109\n"
        "4 press left\n4 mouse 570 300\n"
        "5 release left\n";
    // clang-format off
    const Step steps[] = {
        {"over the list's header", {}, {{300, 115, kClear}}},
        {"pressed there, moved onto the second row", {}, {{300, 115, kListBorder}, {372, 102, kArrowDown}, {301, 130, kGlyph}}},
        {"released on it", {{"forms/list", 1}}, {{300, 115, kClear}, {309, 104, kGlyph}}},
        {"over the combo box's bar face", {}, {{566, 107, kTopLeft}}},
        {"pressed there, moved far below", {}, {{566, 113, kTopLeft}, {566, 107, kTrack}, {504, 102, kGlyph}}},
        {"released", {}, {{566, 113, kTopLeft}}},
    };
    // clang-format on
    std::string error;
    ASSERT_TRUE(plat::test::loadScriptText(script, "quick.txt", error)) << error;

    checkFrames(recorder, steps, std::size(steps));
    EXPECT_EQ(dynamic_cast<ListBox*>(gui()->getWidget("forms/list"))->getSelectedText(), "AB");
}

}  // namespace
