// What one engine frame delivers for the input of that frame, on the fake
// clock with scripted devices.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "Headless.h"
#include "engine/core/Singleton.h"
#include "engine/input/InputManager.h"
#include "engine/input/ScriptManager.h"
#include "support/EngineFixture.h"
#include "support/EventJournal.h"

namespace {

using namespace vorl;
using Strings = std::vector<std::string>;

// Key numbers for setKey. They also decide the order of key events within a frame: up (1) is
// reported before right (3), whichever was set first.
constexpr int kUp = 1, kRight = 3, kSpace = 4, kLControl = 9, kA = 25, kB = 26, kC = 27, kS = 43;

// Runs the engine on a clock that moves only when a test advances it. The journal is created once
// the engine is up and dropped before the engine goes down, so it lives strictly inside the
// engine's lifetime.
class InputFrame : public testkit::EngineTest {
protected:
    void SetUp() override
    {
        testkit::EngineTest::SetUp();
        plat::test::setPacing(plat::test::Pacing::Manual);
        journal = std::make_unique<testkit::EventJournal>();
    }
    void TearDown() override
    {
        journal.reset();
        testkit::EngineTest::TearDown();
    }
    InputManager* input() { return Singleton<InputManager>::instance(); }
    // Advances the clock, runs one frame and answers what it delivered.
    Strings step(std::uint32_t ms = 0)
    {
        // The clock moves before the frame, so input set by the test is seen at the new time. With
        // 0 ms a frame still runs and polls the devices. take() hands over the entries and empties
        // the journal, so each step answers for its own frame alone.
        plat::test::advance(ms);
        frame();
        return journal->take();
    }

    std::unique_ptr<testkit::EventJournal> journal;
};

// Joystick 1 alone is plugged in before start-up.
class JoystickFrame : public InputFrame {
protected:
    void beforeEngineInit() override
    {
        plat::test::setJoystick(1, true);
        // 32768 is the centre of an axis. An axis at 0 counts as pushed left or up and would add
        // direction events to the first frame.
        plat::test::setJoystickAxes(1, 32768, 32768);
    }
};

// The devices are set in one order and reported in another: bindings first, then keys by number,
// the joystick, the left and right mouse buttons, and the movement last.
TEST_F(JoystickFrame, SimultaneousInputsArriveInTheFramesOrder)
{
    // The two strings belong to different devices; the combination fires because both occur in the
    // same frame.
    input()->bind("keyb0.up.down&mouse0.b1.down", "combo", "");
    input()->bind("mouse0.+x", "moved", "");
    plat::test::setKey(kRight, true);
    plat::test::setKey(kUp, true);
    // Each bit is one button: bit 5 comes out as joy:1:5:2.
    plat::test::setJoystickButtons(1, 1u << 5);
    plat::test::setMouse(120, 80);
    // The first argument chooses the button: false is the right one (code 8 when pressed), true
    // the left one (code 2).
    plat::test::setMouseButton(false, true);
    plat::test::setMouseButton(true, true);
    plat::test::advance(40);
    frame();
    EXPECT_EQ(journal->entries, (Strings{"bind:combo", "bind:moved", "key:up:2", "key:right:2", "joy:1:5:2", "mouse:2",
                                         "mouse:8", "mouse:16"}));
    ASSERT_EQ(journal->mouseEvents.size(), 3u);
    for (const MouseEvent& e : journal->mouseEvents) {
        EXPECT_EQ(e.getPosition(), Vector2(120, 80));
        EXPECT_EQ(e.getPreviousPosition(), Vector2(0, 0));  // the first frame starts from 0, 0
        EXPECT_TRUE(e.isLeftHeld());
        EXPECT_TRUE(e.isRightHeld());  // this poll's state, also in the left-button event
    }
    // These frames call frame() instead of step() so that the mouse events can be examined before
    // take() clears them. Without the clearing, the next frame's count of 3 would be wrong.
    journal->take();

    // Releases in one frame, with the pointer moving back: releases carry the
    // buttons' new state and last frame's position.
    plat::test::setKey(kUp, false);
    plat::test::setKey(kRight, false);
    plat::test::setJoystickButtons(1, 0);
    plat::test::setMouseButton(true, false);
    plat::test::setMouseButton(false, false);
    // x falls from 120 to 100, so the mouse0.+x binding stays silent, and no binding asks for the
    // rise in y.
    plat::test::setMouse(100, 90);
    plat::test::advance(500);
    frame();
    EXPECT_EQ(journal->entries, (Strings{"key:up:1", "key:right:1", "joy:1:5:1", "mouse:1", "mouse:4", "mouse:16"}));
    ASSERT_EQ(journal->mouseEvents.size(), 3u);
    EXPECT_EQ(journal->mouseEvents[0].getPreviousPosition(), Vector2(120, 80));
    EXPECT_FALSE(journal->mouseEvents[0].isLeftHeld());
    EXPECT_FALSE(journal->mouseEvents[0].isRightHeld());
}

// Events come from comparing one poll with the last. A state that lasts gives nothing new, and a
// change undone between two polls is not seen.
TEST_F(InputFrame, InputIsSampledOncePerFrame)
{
    plat::test::setKey(kA, true);  // held before the first poll
    EXPECT_EQ(step(), Strings{"key:a:2"});
    EXPECT_EQ(step(), Strings{});  // held: no new event
    plat::test::setKey(kB, true);
    plat::test::setKey(kB, false);  // down and up between two polls
    EXPECT_EQ(step(), Strings{});
    plat::test::setKey(kA, false);
    EXPECT_EQ(step(), Strings{"key:a:1"});
}

// A quick hand: the button goes down and the pointer moves on before the
// frame reads the mouse. The press comes where it went down, the move to
// where the pointer is now, both in that frame.
TEST_F(InputFrame, APressComesWhereItWentDownAndTheMoveAfterIt)
{
    plat::test::setMouse(100, 100);
    // Brings the pointer to its starting place and discards that movement, so the next frame holds
    // just the press and the move after it.
    step();
    plat::test::setMouseButton(true, true);
    plat::test::setMouse(118, 100);
    frame();
    EXPECT_EQ(journal->entries, (Strings{"mouse:2", "mouse:16"}));
    ASSERT_EQ(journal->mouseEvents.size(), 2u);
    EXPECT_EQ(journal->mouseEvents[0].getPosition(), Vector2(100, 100));
    EXPECT_EQ(journal->mouseEvents[1].getPosition(), Vector2(118, 100));
    EXPECT_EQ(journal->mouseEvents[1].getPreviousPosition(), Vector2(100, 100));
    EXPECT_EQ(input()->getMousePosition(), Vector2(118, 100));
    journal->take();

    // The right button the same; the release is where the pointer is.
    plat::test::setMouseButton(false, true);
    plat::test::setMouse(130, 90);
    plat::test::setMouseButton(true, false);
    frame();
    EXPECT_EQ(journal->entries, (Strings{"mouse:1", "mouse:8", "mouse:16"}));
    ASSERT_EQ(journal->mouseEvents.size(), 3u);
    // The order is left button, right button, movement, not the order of the calls. Index 0 is the
    // left release at the pointer's present place; index 1 is the right press, still at 118, 100
    // where the button went down.
    EXPECT_EQ(journal->mouseEvents[0].getPosition(), Vector2(130, 90));
    EXPECT_EQ(journal->mouseEvents[1].getPosition(), Vector2(118, 100));
    EXPECT_EQ(journal->mouseEvents[2].getPosition(), Vector2(130, 90));
}

// A coordinate is cut to its low 16 bits and read as a signed number: 65636 becomes 100, 65535
// becomes -1 and 32768 becomes -32768. y stays at 7 so that just x is under test.
TEST_F(InputFrame, PointerCoordinatesKeepTheLowSixteenBitsSigned)
{
    struct Row {
        int raw;
        float expected;
    } rows[] = {{100, 100}, {65535, -1}, {-5, -5}, {65536 + 100, 100}, {32768, -32768}, {32767, 32767}, {0, 0}};
    for (const Row& row : rows) {
        plat::test::setMouse(row.raw, 7);
        step();
        EXPECT_EQ(input()->getMousePosition(), Vector2(row.expected, 7)) << row.raw;
    }
}

// The bindings on the space bar show the frame's strings for it.
class SpaceStrings : public InputFrame {
protected:
    void SetUp() override
    {
        // The base SetUp has to run first, since it starts the engine whose input manager takes
        // the bindings. Each action is bound under its own name, so a fired binding tells which
        // action occurred.
        InputFrame::SetUp();
        for (const char* action : {"down", "up", "press", "double", "long"})
            input()->bind(std::string("keyb0.space.") + action, action, "");
    }
    // Advances, sets the key, runs a frame; the fired actions in name order.
    std::string tap(std::uint32_t ms, bool down)
    {
        // The key is set before the step, so the change and the elapsed time land in the same
        // frame.
        plat::test::setKey(kSpace, down);
        std::string fired;
        for (const std::string& e : step(ms)) {
            // Keeps the bindings and drops the key events. The prefix is five characters long:
            // "bind:press" and "bind:up" together give "press up".
            if (e.rfind("bind:", 0) == 0) fired += (fired.empty() ? "" : " ") + e.substr(5);
        }
        return fired;
    }
};

// One frame of a scenario: the time that passes first, the key's state when polled, and the
// bindings that must fire.
struct Tap {
    std::uint32_t advanceMs;
    bool down;
    const char* fired;  // bindings in name order: double down long press up
};

// The taps of a scenario run in order, each depending on those before it. The scenarios also share
// one engine and clock: the first needs the clock near 0, and the others begin with 5000 ms so
// that no earlier press counts towards a double.
struct Scenario {
    const char* name;
    std::vector<Tap> taps;
};

// A release under 250 ms after its press is a press, and also a double if the last short press
// ended under 500 ms before. In the slow-release scenario the short press ends at 100 ms, the slow
// one at 450 and the next short one at 550: that is 450 ms after the first, so it is a double,
// because the slow release did not move the mark.
TEST_F(SpaceStrings, PressDoubleAndLongOnTheEngineClock)
{
    // clang-format off
    const Scenario scenarios[] = {
        // The end of the last short press starts at 0.
        {"a short press before the clock reaches 500 ms", {{0, true, "down"}, {100, false, "double press up"}}},
        {"a tap under 250 ms", {{5000, true, "down"}, {249, false, "press up"}}},
        {"quick taps are doubles, the third one too",
         {{5000, true, "down"},
          {100, false, "press up"},
          {100, true, "down"},
          {100, false, "double press up"},
          {100, true, "down"},
          {100, false, "double press up"}}},
        {"a release exactly 250 ms after the press is no press", {{5000, true, "down"}, {250, false, "up"}}},
        {"a short release exactly 500 ms after the last one is no double",
         {{5000, true, "down"}, {100, false, "press up"}, {400, true, "down"}, {100, false, "press up"}}},
        {"a slow release keeps the last short press",
         {{5000, true, "down"},
          {100, false, "press up"},
          {50, true, "down"},
          {300, false, "up"},
          {50, true, "down"},
          {50, false, "double press up"}}},
        {"a hold is long in every frame from 2000 ms on",
         {{5000, true, "down"}, {1999, true, ""}, {1, true, "long"}, {100, true, "long"}, {0, true, "long"},
          {100, false, "up"}, {5000, false, ""}}},
    };
    // clang-format on
    for (const Scenario& s : scenarios) {
        for (std::size_t n = 0; n < s.taps.size(); ++n) {
            const Tap& t = s.taps[n];
            EXPECT_EQ(tap(t.advanceMs, t.down), t.fired) << s.name << ", step " << n;
        }
    }
}

// The mouse counterpart of holding the space bar. Each button goes through the whole cycle alone,
// so the events of one cannot hide those of the other.
TEST_F(InputFrame, AHeldMouseButtonIsLongInEveryFrameFromTheThreshold)
{
    input()->bind("mouse0.b0.long", "left-long", "");
    input()->bind("mouse0.b1.long", "right-long", "");
    struct Button {
        bool left;
        const char* fired;
        const char* pressed;
        const char* released;
    };
    const Button buttons[] = {{true, "bind:left-long", "mouse:2", "mouse:1"},
                              {false, "bind:right-long", "mouse:8", "mouse:4"}};
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.fired);
        plat::test::setMouseButton(b.left, true);
        // The 5000 ms pass before the button is polled as down, so they do not count towards the
        // hold. It starts in this frame: 1999 ms later nothing fires, and one more reaches 2000.
        EXPECT_EQ(step(5000), Strings{b.pressed});
        EXPECT_EQ(step(1999), Strings{});
        EXPECT_EQ(step(1), Strings{b.fired});
        EXPECT_EQ(step(100), Strings{b.fired});
        EXPECT_EQ(step(0), Strings{b.fired});
        plat::test::setMouseButton(b.left, false);
        EXPECT_EQ(step(100), Strings{b.released});
        // Time goes on after the release, but a button that is up gathers no hold time.
        EXPECT_EQ(step(5000), Strings{});
    }
}

TEST_F(InputFrame, ACombinationFiresOnlyWhenAllItsStringsOccurInOneFrame)
{
    input()->bind("keyb0.lcontrol.down&keyb0.s.down", "save", "");
    plat::test::setKey(kLControl, true);
    EXPECT_EQ(step(), Strings{"key:lcontrol:2"});
    plat::test::setKey(kS, true);
    // Control is still held, but its down string belonged to the frame before, so the combination
    // is incomplete.
    EXPECT_EQ(step(), Strings{"key:s:2"});
    // Both keys must be up in one polled frame before they can go down again together; the step
    // below discards the two releases.
    plat::test::setKey(kLControl, false);
    plat::test::setKey(kS, false);
    step(100);
    plat::test::setKey(kLControl, true);
    plat::test::setKey(kS, true);
    EXPECT_EQ(step(100), (Strings{"bind:save", "key:lcontrol:2", "key:s:2"}));
}

TEST_F(InputFrame, RebindingANameReplacesItAndARefusedBindingChangesNothing)
{
    input()->bind("keyb0.a.down", "x", "");
    // Same name, other key: x now belongs to b, so pressing a gives the key event alone.
    input()->bind("keyb0.b.down", "x", "");
    input()->bind("keyb0.c.down", "y", "");
    input()->bind("keyb0..b.down", "y", "");  // refused: y stays on c
    plat::test::setKey(kA, true);
    EXPECT_EQ(step(), Strings{"key:a:2"});
    plat::test::setKey(kB, true);
    EXPECT_EQ(step(), (Strings{"bind:x", "key:b:2"}));
    plat::test::setKey(kC, true);
    EXPECT_EQ(step(), (Strings{"bind:y", "key:c:2"}));
}

TEST_F(InputFrame, MovementStringsFollowTheDirection)
{
    // Both directions must occur in one move: from 100, 100 to 110, 90 x rises and y falls. y
    // grows downwards, so -y is up.
    input()->bind("mouse0.+x&mouse0.-y", "up-right", "");
    input()->bind("mouse0.-x", "left", "");
    input()->bind("mouse0.+y", "down", "");
    plat::test::setMouse(100, 100);
    // The first move has +x but not -y, so up-right stays silent and just down fires.
    EXPECT_EQ(step(), (Strings{"bind:down", "mouse:16"}));  // from 0, 0: +x and +y
    plat::test::setMouse(110, 90);
    EXPECT_EQ(step(), (Strings{"bind:up-right", "mouse:16"}));
    plat::test::setMouse(105, 90);
    EXPECT_EQ(step(), (Strings{"bind:left", "mouse:16"}));
    EXPECT_EQ(step(), Strings{});  // still: nothing
}

TEST_F(InputFrame, BindingsFireFromASnapshotOfTheTable)
{
    input()->bind("keyb0.c.down", "a-first", "");
    input()->bind("keyb0.c.down", "b-second", "");
    // Changes the table while the frame is still firing its bindings. b-second must fire although
    // it has just been unbound, and c-new must wait for a later frame.
    journal->onBind = [&](const std::string& name) {
        if (name != "a-first") return;
        input()->unbindAll();
        input()->bind("keyb0.c.up", "c-new", "");
    };
    plat::test::setKey(kC, true);
    EXPECT_EQ(step(), (Strings{"bind:a-first", "bind:b-second", "key:c:2"}));
    plat::test::setKey(kC, false);
    // The change has taken effect: of the three names only c-new is left, and it fires on the
    // release.
    EXPECT_EQ(step(1000), (Strings{"bind:c-new", "key:c:1"}));
}

// Keeps the scripts it is asked to run instead of running them, so a test can see what a binding
// handed over.
class RecordingScripts : public ScriptManager {
public:
    void runFile(const std::string&) override {}
    void runScript(std::string script) override { scripts.push_back(std::move(script)); }
    Strings scripts;
};

TEST_F(InputFrame, ABindingWithAScriptGoesToTheScriptHookOnly)
{
    input()->bind("keyb0.a.down", "scripted", "say hello");
    plat::test::setKey(kA, true);
    EXPECT_EQ(step(), Strings{"key:a:2"});  // no script manager: nothing, no error
    // Releases the key in a polled frame of its own; without it the second half would see no new
    // press.
    plat::test::setKey(kA, false);
    step();

    // Puts the recording class in place as the ScriptManager instance, which is what makes the
    // static_cast below valid.
    Singleton<ScriptManager>::create<RecordingScripts>();
    Singleton<ScriptManager>::instance()->init();
    EXPECT_EQ(Singleton<ScriptManager>::instance()->getAppPath(), engine()->getAppPath());
    plat::test::setKey(kA, true);
    // The journal shows no bind:scripted entry: the script is handed to the manager and no bind
    // event is cast for it.
    EXPECT_EQ(step(), Strings{"key:a:2"});
    EXPECT_EQ(static_cast<RecordingScripts*>(Singleton<ScriptManager>::instance())->scripts, Strings{"say hello"});
    Singleton<ScriptManager>::destroy();
}

// Up to 10 an axis counts as left or up, from 65501 as right or down, and between them as centred.
// The rows sit on both sides of each limit: 10 presses input 34 and 11 presses nothing.
TEST_F(JoystickFrame, AxisThresholds)
{
    struct Row {
        int x, y;
        const char* pressed;  // inputs pressed from the centre: 32 up, 33 down, 34 left, 35 right
    } rows[] = {
        {32768, 32768, ""},   {10, 32768, "34"},    {11, 32768, ""},     {0, 32768, "34"}, {65500, 32768, ""},
        {65501, 32768, "35"}, {65535, 32768, "35"}, {32768, 10, "32"},   {32768, 11, ""},  {32768, 65500, ""},
        {32768, 65501, "33"}, {0, 65535, "33 34"},  {65535, 0, "32 35"},
    };
    for (const Row& row : rows) {
        plat::test::setJoystickAxes(1, row.x, row.y);
        std::string pressed;
        for (const std::string& e : step()) {
            ASSERT_EQ(e.rfind("joy:1:", 0), 0u) << e;  // joystick 0 is not polled
            // In "joy:1:34:2" the last two characters mark a press, and the input's two digits
            // start at index 6, after "joy:1:". Two inputs come in rising order, so a push down
            // and left reads "33 34".
            if (e.substr(e.size() - 2) == ":2") pressed += (pressed.empty() ? "" : " ") + e.substr(6, 2);
        }
        EXPECT_EQ(pressed, row.pressed) << row.x << ", " << row.y;
        // Back to the centre in a polled frame, so the next row starts with nothing pressed. The
        // releases this causes are discarded.
        plat::test::setJoystickAxes(1, 32768, 32768);
        step();
    }
}

TEST_F(JoystickFrame, ButtonsComeBeforeDirectionsAndBindToo)
{
    input()->bind("joy1.b7.down", "fire", "");
    // Joystick 0 is not plugged in with this fixture, so the same button number on joystick 1 must
    // not fire this binding.
    input()->bind("joy0.b7.down", "never", "");
    // Button 31 is the highest one and the directions are numbered from 32, so left (34) follows
    // both buttons.
    plat::test::setJoystickButtons(1, (1u << 7) | (1u << 31));
    plat::test::setJoystickAxes(1, 0, 32768);
    EXPECT_EQ(step(), (Strings{"bind:fire", "joy:1:7:2", "joy:1:31:2", "joy:1:34:2"}));
    plat::test::setJoystickButtons(1, 0);
    // The stick is still pushed left, so the buttons are released and input 34 is not.
    EXPECT_EQ(step(100), (Strings{"joy:1:7:1", "joy:1:31:1"}));
}

class TwoJoysticks : public InputFrame {
protected:
    void beforeEngineInit() override
    {
        // Both sticks are centred before the engine starts, so the first frame reports no
        // directions for either.
        for (int j : {0, 1}) {
            plat::test::setJoystick(j, true);
            plat::test::setJoystickAxes(j, 32768, 32768);
        }
    }
};

TEST_F(TwoJoysticks, AreTrackedApartJoystickZeroFirst)
{
    plat::test::setKey(kA, true);
    // Joystick 1 is set before joystick 0, yet joystick 0 is reported first.
    plat::test::setJoystickButtons(1, 1u << 2);
    plat::test::setJoystickButtons(0, 1u << 2);
    plat::test::setMouse(3, 0);
    EXPECT_EQ(step(), (Strings{"key:a:2", "joy:0:2:2", "joy:1:2:2", "mouse:16"}));
    plat::test::setJoystickButtons(0, 0);
    // The same button is still held on joystick 1, which must report nothing: each joystick is
    // compared with its own last state.
    EXPECT_EQ(step(), Strings{"joy:0:2:1"});
}

}  // namespace
