// The effects of the special gems and the music crossfade.
#include <gtest/gtest.h>

#include <algorithm>

#include "Headless.h"
#include "KGameWindow.h"
#include "engine/Engine.h"
#include "engine/core/Singleton.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/Sound.h"
#include "engine/resources/SoundManager.h"
#include "engine/triggers/TriggerManager.h"
#include "engine/variables/Variable.h"
#include "game/board/Level.h"
#include "game/board/Wheel.h"
#include "game/modes/GameLogic.h"
#include "game/triggers/FadeTrigger.h"
#include "game/triggers/RandomSpinTrigger.h"
#include "game/triggers/SlowdownTrigger.h"
#include "game/triggers/SoundFader.h"
#include "support/GameFixture.h"

namespace {

using namespace vorl::testkit;
using vorl::Singleton;

// Runs the slowdown, wheel spin, music fade and screen fade inside a started game. A test adds a
// trigger to the shared manager, lets frames pass, and reads the outcome from the mode, the
// wheels, a label, the sounds or the window. Durations are checked against game time with about a
// frame of slack, at some 60 frames a second. Engine objects are looked up through singletons on
// each call, so no test keeps a manager pointer.
vorl::VariableManager* variables() { return Singleton<vorl::VariableManager>::instance(); }
vorl::TriggerManager* triggers() { return Singleton<vorl::TriggerManager>::instance(); }
vorl::SoundManager* sounds() { return Singleton<vorl::SoundManager>::instance(); }

class Effects : public GameTest {
protected:
    void play(int mode)
    {
        startPlay(mode);
        // With so large a value the gems hardly move, so no landing disturbs the speed, the wheels
        // or the triggers under test.
        variables()->setf("fall_steps", 1.0e9f);
    }
    int streamVolume(const std::string& name)
    {
        // A name that yields no Stream gives -1, which no expectation here accepts, so a wrong
        // name fails the check instead of dereferencing null.
        auto* stream = dynamic_cast<vorl::Stream*>(Singleton<vorl::ResourceManager>::instance()->get(name));
        return stream != nullptr ? stream->getVolume() : -1;
    }
};

TEST_F(Effects, ASlowdownHoldsLevelOneForTenSecondsInArcadePlay)
{
    play(Game::kArcade);
    mode()->setSpeedLevel(5);
    // The mode's speed and the variable get the same 5, so that both the speed and the label have
    // a known value to come back to.
    variables()->seti("difficulty", 5);
    triggers()->addTrigger(new SlowdownTrigger(10));
    EXPECT_EQ(label("InGame", "ig/difficulty"), "LEVEL 1");
    const std::uint32_t start = mode()->getClock()->getTime();
    // Whatever sets the speed meanwhile, each frame puts it back to 1.
    for (int f = 0; f < 30; ++f) {
        mode()->setSpeedLevel(7);
        frame();
        EXPECT_EQ(mode()->getSpeedLevel(), 1);
    }
    // The limit of 700 frames is about 11.7 s, enough for the 10 s slowdown even without the 30
    // frames already run.
    ASSERT_TRUE(framesUntil([&] { return mode()->getSpeedLevel() != 1; }, 700));
    EXPECT_GE(mode()->getClock()->getTime() - start, 10000u);
    // The slowdown can end only on a frame, so it may run over by up to one frame, about 17 ms.
    EXPECT_LE(mode()->getClock()->getTime() - start, 10017u);
    // The 7 written on each frame of the slowdown leaves no trace: the speed goes back to 5.
    EXPECT_EQ(mode()->getSpeedLevel(), 5);
    EXPECT_EQ(label("InGame", "ig/difficulty"), "LEVEL 5");
}

TEST_F(Effects, ASlowdownInMazePlayNamesTheDifficulty)
{
    variables()->setb("mazemode", true);
    game()->getConfig().difficulty = 3;
    variables()->seti("goal", 1000);
    play(1);
    EXPECT_EQ(label("InGame", "ig/difficulty"), "HARD");
    triggers()->addTrigger(new SlowdownTrigger(1));
    // The label changes as soon as the trigger is added, while the speed is checked only after a
    // frame has run.
    EXPECT_EQ(label("InGame", "ig/difficulty"), "SLOWDOWN");
    frame();
    EXPECT_EQ(mode()->getSpeedLevel(), 1);
    // Together with the frame above this makes 66 frames, about 1.1 s, just past the one-second
    // slowdown.
    frames(65);
    EXPECT_EQ(mode()->getSpeedLevel(), 3);
    EXPECT_EQ(label("InGame", "ig/difficulty"), "HARD");
}

TEST_F(Effects, TwoSlowdownsOverlap)
{
    play(Game::kArcade);
    mode()->setSpeedLevel(4);
    variables()->seti("difficulty", 4);
    triggers()->addTrigger(new SlowdownTrigger(1));
    frames(30);
    triggers()->addTrigger(new SlowdownTrigger(1));
    // The first to end gives the speed and the label back; the second,
    // still running, holds level 1 again until it ends.
    ASSERT_TRUE(framesUntil([&] { return label("InGame", "ig/difficulty") == "LEVEL 4"; }, 60));
    // In the frame where the first slowdown restores the label, the second has already put the
    // speed back to 1.
    EXPECT_EQ(mode()->getSpeedLevel(), 1);
    // The second slowdown began 30 frames after the first and has about that many left, so 40 are
    // enough. It was added while the speed was held at 1, yet it gives back 4, not the speed it
    // found.
    ASSERT_TRUE(framesUntil([&] { return mode()->getSpeedLevel() == 4; }, 40));
    frames(5);
    EXPECT_EQ(mode()->getSpeedLevel(), 4);
}

TEST_F(Effects, ARandomSpinTurnsItsWheelForThreeSecondsThenEveryWheelSnaps)
{
    play(Game::kArcade);
    Wheel* middle = wheel(1);
    const int start = middle->getRotationIndex();
    // The pointer is kept only to read the direction, which is done while the spin still runs.
    auto* spin = new RandomSpinTrigger(1);
    triggers()->addTrigger(spin);
    frame();
    EXPECT_TRUE(middle->isAutoSpinning());
    // Half a degree a frame, one way.
    const float first = middle->getRotationAngle();
    frame();
    const float second = middle->getRotationAngle();
    EXPECT_NEAR(std::abs(second - first), 0.5f, 0.001f);
    const float direction = spin->getDirection() != 0 ? -1.0f : 1.0f;
    // Adding 180 before normalising and taking it off afterwards keeps the sign of a small step:
    // -0.5 becomes 179.5 and then -0.5 again.
    EXPECT_NEAR(normaliseAngle(second - first + 180.0f) - 180.0f, 0.5f * direction, 0.001f);
    // The mouse leaves it alone meanwhile.
    const float r = 160.0f;
    // The press lands 160 pixels straight above (400, 372). The pointer gets a frame of its own
    // there before the button goes down.
    pointerTo(400, 372 - r);
    frame();
    leftButton(true);
    frame();
    EXPECT_FALSE(middle->isGrabbed());
    leftButton(false);
    const std::uint32_t began = mode()->getClock()->getTime();
    ASSERT_TRUE(framesUntil([&] { return !middle->isAutoSpinning(); }, 200));
    // Four frames, about 67 ms, passed between adding the spin and reading the clock, so a little
    // less than 3000 ms is left to measure.
    EXPECT_GE(mode()->getClock()->getTime() - began, 2900u);
    // Every wheel rests on a hole; 180 frames of half degrees are 90
    // degrees, five holes of the middle wheel.
    for (int ring = 0; ring < 3; ++ring)
        EXPECT_FLOAT_EQ(wheel(ring)->getRotationAngle(),
                        static_cast<float>(wheel(ring)->getRotationIndex() * wheel(ring)->getStep()));
    EXPECT_NE(middle->getRotationIndex(), start);
}

TEST_F(Effects, TwoSpinsOfOneWheelKeepItTurningUntilTheSecondEnds)
{
    play(Game::kArcade);
    Wheel* inner = wheel(2);
    triggers()->addTrigger(new RandomSpinTrigger(2));
    frames(60);
    triggers()->addTrigger(new RandomSpinTrigger(2));
    const std::uint32_t second = mode()->getClock()->getTime();
    // The first ends at 3 s; the wheel goes on by itself under the second.
    ASSERT_TRUE(framesUntil([&] { return mode()->getClock()->getTime() >= second + 2200; }, 200));
    EXPECT_TRUE(inner->isAutoSpinning());
    ASSERT_TRUE(framesUntil([&] { return !inner->isAutoSpinning(); }, 80));
    EXPECT_GE(mode()->getClock()->getTime(), second + 3000);
}

TEST_F(Effects, WithoutAGameModeSlowdownAndSpinEndAtOnce)
{
    play(Game::kArcade);
    game()->deleteLogic();
    // Counted after the logic is gone, so whatever its removal ended is already left out. Other
    // triggers may still end in the two frames, hence at most this count.
    const std::size_t before = triggers()->getTriggerCount();
    triggers()->addTrigger(new RandomSpinTrigger(0));
    triggers()->addTrigger(new SlowdownTrigger(10));
    frame();
    frame();
    EXPECT_LE(triggers()->getTriggerCount(), before);
}

TEST_F(Effects, TheMusicFaderFadesTheStreamThenStartsTheNext)
{
    game()->getConfig().volume = 80;
    play(Game::kArcade);
    ASSERT_TRUE(sounds()->isPlaying("game.music.ogg"));
    // Time now moves only by the advance calls, which lets the volume be checked at an exact point
    // of the fade.
    plat::test::setPacing(plat::test::Pacing::Manual);
    triggers()->addTrigger(new SoundFader("game.music.ogg", 3000, "gameacc.music.ogg"));
    // Several faders of one stream: only the first to end starts the next.
    plat::test::advance(10);
    frame();
    triggers()->addTrigger(new SoundFader("game.music.ogg", 3000, "gameacc.music.ogg"));
    plat::test::advance(1490);
    frame();
    // The first fader is 10 + 1490 = 1500 ms into its 3000, so half of the configured 80 is left.
    EXPECT_EQ(streamVolume("game.music.ogg"), 40);
    // Empties the record, so that the count at the end covers only the changeover.
    takeSounds();
    plat::test::advance(1500);
    frame();
    EXPECT_FALSE(sounds()->isPlaying("game.music.ogg"));
    // The faded stream is stopped and its own volume is put back to 100, so it would not be silent
    // if played again.
    EXPECT_EQ(streamVolume("game.music.ogg"), 100);
    EXPECT_TRUE(sounds()->isPlaying("gameacc.music.ogg"));
    // Carries the second fader, added 10 ms after the first, past its own end; it must not start
    // the next piece again.
    plat::test::advance(100);
    frame();
    const auto started = takeSounds();
    EXPECT_EQ(std::count(started.begin(), started.end(), "gameacc.music.ogg"), 1);
}

}  // namespace

namespace {

// The screen fade of the menus and the treasure: to black over 2 s on the game
// clock, then back over 2 s, the way back being a fade of the same kind.
TEST_F(Effects, ABouncingScreenFadeGoesToBlackAndComesBack)
{
    KGameWindow* window = Singleton<vorl::Engine>::instance()->getWindow();
    const std::uint32_t start = Singleton<vorl::Engine>::instance()->getGameTimer()->getTime();
    auto elapsed = [&] { return Singleton<vorl::Engine>::instance()->getGameTimer()->getTime() - start; };
    triggers()->addTrigger(new FadeTrigger(true, 2000, true));
    frame();
    // The fade level is 1 for the full picture and 0 for black, so the first frame is still nearly
    // full.
    EXPECT_GT(window->getFadeLevel(), 0.9f);
    ASSERT_TRUE(framesUntil([&] { return window->getFadeLevel() == 0.0f; }, 200));
    EXPECT_NEAR(static_cast<double>(elapsed()), 2000.0, 40.0);
    // The way back is already in the manager when black is reached, and the first fade no longer
    // counts.
    ASSERT_EQ(triggers()->getTriggerCount(), 1u);
    // The exact comparison works only if the fade finishes on precisely 1; otherwise the wait
    // would run out.
    ASSERT_TRUE(framesUntil([&] { return window->getFadeLevel() == 1.0f; }, 200));
    EXPECT_NEAR(static_cast<double>(elapsed()), 4000.0, 40.0);
    // The finished fade is gone from the manager one frame after the level reaches 1.
    frame();
    EXPECT_EQ(triggers()->getTriggerCount(), 0u);
}

}  // namespace
