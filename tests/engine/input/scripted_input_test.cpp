// The real engine, headless, driven by an input script: what listeners on
// the first stage, the bind list and the joypad list hear, frame by frame.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Headless.h"
#include "engine/core/Singleton.h"
#include "engine/input/InputManager.h"
#include "support/EngineFixture.h"
#include "support/EventJournal.h"

namespace {

using namespace vorl;
using Strings = std::vector<std::string>;

class ScriptedInput : public testkit::EngineTest {};

TEST_F(ScriptedInput, KeysAndButtonsFrameByFrame)
{
    // Each line starts with the number of the frame it belongs to, which is n in the loop below.
    // Several lines with one number reach the same poll.
    testkit::writeFile(dir.file("input.txt"),
                       "0 clock fake\n"
                       "# a tap of space and a click, then a right click while a is held\n"
                       "2 key down space\n"
                       "2 press left\n"
                       "2 mouse 200 150\n"
                       "4 key up space\n"
                       "4 key down a\n"
                       "4 release left\n"
                       "6 press right\n"
                       "6 key up a\n"
                       "8 release right\n"
                       "8 mouse 190 160\n");
    std::string error;
    // A script that does not load ends the test here, with the loader's message.
    ASSERT_TRUE(plat::test::loadScript(dir.file("input.txt"), error)) << error;
    InputManager* input = Singleton<InputManager>::instance();
    input->bind("keyb0.space.press", "tap", "");
    input->bind("mouse0.b0.up", "click", "");
    input->bind("keyb0.a.down&mouse0.b0.up", "a-click", "");
    testkit::EventJournal journal;

    // Silent frames are left out of the map, so comparing whole maps also proves that no other
    // frame delivered anything.
    std::map<int, Strings> heard;
    for (int n = 0; n < 10; ++n) {
        frame();
        Strings entries = journal.take();
        if (!entries.empty()) heard[n] = entries;
    }
    // In frame 4 the left release and a going down meet, so a-click fires next to click, and the
    // release of space completes tap. Bindings come in name order, ahead of the events. Frame 6
    // fires none: a is released and the right button has no binding.
    const std::map<int, Strings> expected = {
        {2, {"key:space:2", "mouse:2", "mouse:16"}},
        {4, {"bind:a-click", "bind:click", "bind:tap", "key:space:1", "key:a:2", "mouse:1"}},
        {6, {"key:a:1", "mouse:8"}},
        {8, {"mouse:4", "mouse:16"}},
    };
    EXPECT_EQ(heard, expected);
}

}  // namespace
