// The game modes: ticks and play time on the engine clock, the mode's own
// clock for the triggers, the Arcade's rising speed and its music, the
// player's drop and pause, the labels, and the Puzzle's pre-laid board.
#include <gtest/gtest.h>

#include <algorithm>

#include "Headless.h"
#include "engine/Engine.h"
#include "engine/core/Singleton.h"
#include "engine/resources/SoundManager.h"
#include "engine/sprites/AnimatedSprite.h"
#include "engine/sprites/SpriteManager.h"
#include "engine/variables/Variable.h"
#include "game/board/Gem.h"
#include "game/board/Level.h"
#include "game/board/PuzzleLayout.h"
#include "game/board/Wheel.h"
#include "game/core/GameEvents.h"
#include "game/core/Random.h"
#include "game/core/Screens.h"
#include "game/modes/GameLogic.h"
#include "game/triggers/HandleNextGem.h"
#include "gui/GuiManager.h"
#include "gui/ImageButton.h"
#include "support/GameEvents.h"
#include "support/GameFixture.h"

namespace {

using namespace vorl::testkit;
using vorl::Singleton;

// Runs the game modes on a controlled clock and checks their ticks, events, labels and board.
// startPlay() is used where a test begins in play, while loadLevel() leaves the mode paused until
// the ready-go is over, for tests of the opening itself. Timing tests call holdTheFall(), since a
// landing gem ends the fast fall and changes the board. Tick times are compared as ranges because
// the game acts only when a frame runs; where a single millisecond counts, pacing is manual and
// the test moves the clock.
vorl::VariableManager* variables() { return Singleton<vorl::VariableManager>::instance(); }
vorl::Engine* engine() { return Singleton<vorl::Engine>::instance(); }

// The engine-clock times of the ticks.
class TickTimes : public vorl::GameListener {
public:
    // Registers itself, so a local object collects ticks from the line where it is declared.
    TickTimes() : vorl::GameListener(EVENT_TICK) { init(); }
    bool handleEvent(vorl::EventSender*, vorl::Event*) override
    {
        times.push_back(engine()->getTime());
        return true;
    }
    std::vector<std::uint32_t> times;
};

class Modes : public GameTest {
protected:
    int ingameQuitState() { return findWidget<vorl::ImageButton>("ig/quit")->getState(); }
    // Looks a widget up by name alone and hides the fixture's version that also takes a screen.
    // The result is null when the name is unknown or the widget has another type.
    template <class T>
    T* findWidget(const std::string& name)
    {
        return dynamic_cast<T*>(Singleton<vorl::GuiManager>::instance()->getWidget(name));
    }
    // No gem lands meanwhile: the falling gem barely moves.
    void holdTheFall() { variables()->setf("fall_steps", 1.0e9f); }
};

TEST_F(Modes, TicksComeEveryThousandBySpeedMillisecondsAndEveryFrameInFastFall)
{
    startPlay(Game::kArcade);
    holdTheFall();
    // Level 2 makes the tick interval 1000 / 2 = 500 ms.
    mode()->setSpeedLevel(2);
    TickTimes ticks;
    frames(180);
    ASSERT_GE(ticks.times.size(), 5u);
    for (std::size_t i = 1; i < ticks.times.size(); ++i) {
        // A tick comes with the first frame after the interval has passed, so the gap is more than
        // 500 ms but at most one frame, about 17 ms, longer.
        EXPECT_GT(ticks.times[i] - ticks.times[i - 1], 500u);
        EXPECT_LE(ticks.times[i] - ticks.times[i - 1], 517u);
    }
    // In fast fall, one a frame.
    ticks.times.clear();
    mode()->dropFast();
    // dropFast() sets fall_steps to its own small value, so the fall has to be held again.
    // Otherwise the gem would land and end the fast fall within the five frames.
    variables()->setf("fall_steps", 1.0e9f);
    frames(5);
    EXPECT_EQ(ticks.times.size(), 5u);
    // None while paused.
    ticks.times.clear();
    mode()->pause();
    frames(120);
    EXPECT_TRUE(ticks.times.empty());
}

TEST_F(Modes, ASpeedLevelOfZeroTicksAsLevelOneAndIsLogged)
{
    startPlay(Game::kArcade);
    holdTheFall();
    // Zero cannot divide the 1000 ms, so the mode has to fall back to the interval of level 1 and
    // still log the level it was given.
    mode()->setSpeedLevel(0);
    TickTimes ticks;
    frames(130);
    ASSERT_GE(ticks.times.size(), 2u);
    for (std::size_t i = 1; i < ticks.times.size(); ++i) {
        EXPECT_GT(ticks.times[i] - ticks.times[i - 1], 1000u);
        EXPECT_LE(ticks.times[i] - ticks.times[i - 1], 1017u);
    }
    const auto entries = logEntries();
    EXPECT_NE(std::find(entries.begin(), entries.end(), "0:GameLogic::RUN Difficulty = 0"), entries.end());
}

TEST_F(Modes, PlayStartsWhenTheReadyGoEnds)
{
    game()->getConfig().tips = 0;
    game()->loadLevel(Game::kArcade);
    EXPECT_TRUE(mode()->isPaused());
    EXPECT_FALSE(mode()->isRunning());
    EXPECT_EQ(ingameQuitState(), vorl::BUTTON_DISABLED);
    // Until play begins, the engine's own timer serves as the game timer; the mode's clock takes
    // over when the ready-go ends.
    EXPECT_EQ(engine()->getGameTimer(), &engine()->getTimer());
    EXPECT_EQ(label("InGame", "ig/time"), "00:00");
    EXPECT_EQ(label("InGame", "ig/score"), "000000");
    EXPECT_EQ(label("InGame", "ig/difficulty"), "LEVEL 1");
    // Created after the load and before the first frame, so it cannot miss the event.
    GameEventLog events(EVENT_READYGO_OVER);
    ASSERT_TRUE(framesUntil([&] { return !events.codes.empty(); }, 130));
    EXPECT_TRUE(mode()->isRunning());
    EXPECT_FALSE(mode()->isPaused());
    EXPECT_EQ(ingameQuitState(), vorl::BUTTON_IDLE);
    EXPECT_EQ(engine()->getGameTimer(), mode()->getClock());
    EXPECT_TRUE(mode()->getClock()->isRunning());
    // The play time counts whole seconds of the engine clock.
    holdTheFall();
    // 62 frames come to a little over one second, just enough for the label to move to 00:01.
    frames(62);
    EXPECT_EQ(label("InGame", "ig/time"), "00:01");
    // Leaving the game gives the engine its own clock back.
    game()->deleteLogic();
    EXPECT_EQ(engine()->getGameTimer(), &engine()->getTimer());
    EXPECT_FALSE(screenShown("InGame"));
}

TEST_F(Modes, LabelTexts)
{
    // Minutes are not carried into hours: 3600 seconds read 60:00.
    const std::pair<int, const char*> times[] = {{0, "00:00"}, {61, "01:01"}, {3599, "59:59"}, {3600, "60:00"}};
    for (const auto& [seconds, text] : times) EXPECT_EQ(clockText(seconds), text);
    // Percentages are rounded down, so 299 of 300 is 99, and capped, so 350 of 300 is 100. A goal
    // of 0 gives 0 without a division. 29 of 100 would come out as 28 if 0.29 * 100 were cut off
    // in floating point, and 4000000000 * 100 does not fit in 32 bits.
    const unsigned percents[][3] = {{45, 300, 15},
                                    {350, 300, 100},
                                    {45, 100, 45},
                                    {29, 100, 29},
                                    {299, 300, 99},
                                    {12, 0, 0},
                                    {4000000000u, 4000000001u, 99}};
    for (const auto& p : percents) EXPECT_EQ(goalPercent(p[0], p[1]), int(p[2])) << p[0] << " of " << p[1];
}

TEST_F(Modes, ANormalGameWithoutAGoalShowsNoPercentAndIsNeverWon)
{
    // Set before play starts, so that the mode begins with no goal.
    variables()->seti("goal", 0);
    startPlay(1);
    level()->addScore(50);
    frames(12);
    EXPECT_EQ(level()->getShownScore(), 50u);
    EXPECT_EQ(label("InGame", "ig/score"), "0 %");
    // A score of 50 is above a goal of 0, but a goal of 0 must not count as reached.
    EXPECT_FALSE(level()->hasEnded());
}

// The Arcade's speed rises by one level each 15 s / difficulty of engine
// time, the pause menu not stopping it.
class ArcadeRise : public Modes, public ::testing::WithParamInterface<int> {
protected:
    void beforeStart() override
    {
        GameConfig config;
        config.difficulty = static_cast<std::uint8_t>(GetParam());
        config.tips = 0;
        storeConfig(config);
    }
};

TEST_P(ArcadeRise, OneLevelEachStepAndTheMusicChangesOnce)
{
    const int d = GetParam();
    // The step is 15000, 7500, 5000 or 3750 ms for the difficulties 1 to 4.
    const std::uint32_t step = 15000u / static_cast<std::uint32_t>(d);
    // The clock now moves only through advance(), which lets the test stop exactly on a step.
    plat::test::setPacing(plat::test::Pacing::Manual);
    // Taken before the level loads, because the first step is measured from there and not from the
    // end of the ready-go.
    const std::uint32_t started = engine()->getTime();
    game()->loadLevel(Game::kArcade);
    // Two seconds carry the mode past the ready-go. They are less than the shortest step, 3750 ms,
    // so the level is still 1 and the subtraction below stays positive.
    plat::test::advance(2000);
    frame();
    frame();
    ASSERT_TRUE(mode()->isRunning());
    tapKey("escape");
    ASSERT_TRUE(screenShown("EscMenu"));
    ASSERT_TRUE(mode()->isPaused());
    // Just at the step nothing; a millisecond later LEVEL 2.
    plat::test::advance(started + step - engine()->getTime());
    frame();
    EXPECT_EQ(label("InGame", "ig/difficulty"), "LEVEL 1");
    plat::test::advance(1);
    frame();
    EXPECT_EQ(label("InGame", "ig/difficulty"), "LEVEL 2");
    EXPECT_EQ(variables()->geti("lvl_diff"), 2);
    EXPECT_EQ(variables()->geti("difficulty"), 2);
    // Up to one level below the music's threshold: 10, 14, 18, 22.
    const int threshold = 4 * d + 6;
    // Each pass is one millisecond longer than a step and raises the level by one, even with the
    // pause menu open. At difficulty 1 the passes go from level 2 to 9, one below the threshold of
    // 10.
    for (int level = 3; level < threshold; ++level) {
        plat::test::advance(step + 1);
        frame();
    }
    ASSERT_EQ(mode()->getSpeedLevel(), threshold - 1);
    // Back in play; the music fades over 3 s once the threshold is reached.
    mode()->resume();
    hideScreen("EscMenu");
    holdTheFall();
    // The music's fade needs time to pass with the frames, which manual pacing does not give.
    plat::test::setPacing(plat::test::Pacing::AdvanceToDeadline);
    takeSounds();
    plat::test::advance(step + 1);
    frame();
    ASSERT_EQ(mode()->getSpeedLevel(), threshold);
    // 200 frames are about 3.3 seconds, enough for the whole fade.
    frames(200);
    std::vector<std::string> sounds = takeSounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "gameacc.music.ogg"), 1);
    EXPECT_TRUE(Singleton<vorl::SoundManager>::instance()->isPlaying("gameacc.music.ogg"));
    // A further level changes nothing more.
    plat::test::advance(step + 1);
    frame();
    frames(200);
    sounds = takeSounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "gameacc.music.ogg"), 0);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, ArcadeRise, ::testing::Values(1, 2, 3, 4));

TEST_F(Modes, TheDropAndThePauseByKeyAndButton)
{
    game()->getConfig().tips = 0;
    game()->loadLevel(Game::kArcade);
    frame();
    // Before play: Space, the right button and Escape do nothing.
    tapKey("space");
    // Press and release get a frame each, so that the game sees both.
    rightButton(true);
    frame();
    rightButton(false);
    frame();
    tapKey("escape");
    EXPECT_FALSE(mode()->isFastFall());
    EXPECT_FLOAT_EQ(variables()->getf("fall_steps"), 10.0f);
    EXPECT_FALSE(screenShown("EscMenu"));
    // Waits for a slide as well as for play, because the next step drops the gem while a slide is
    // under way.
    ASSERT_TRUE(framesUntil([&] { return mode()->isRunning() && level()->getRunningSlide() != nullptr; }, 200));
    // A release of Space: the fast fall, and the slide under way speeds up.
    HandleNextGem* slide = level()->getRunningSlide();
    EXPECT_FALSE(slide->isFast());
    tapKey("space");
    EXPECT_TRUE(mode()->isFastFall());
    // The value falls from 10 to 0.1, a hundredth of the normal one.
    EXPECT_FLOAT_EQ(variables()->getf("fall_steps"), 0.1f);
    EXPECT_FALSE(variables()->getb("puzzlemode"));
    // The same object has to go on: the drop speeds up the running slide and does not replace it.
    ASSERT_EQ(level()->getRunningSlide(), slide);
    EXPECT_TRUE(slide->isFast());
    // The gem comes to rest: the fast fall ends.
    ASSERT_TRUE(framesUntil([&] { return !mode()->isFastFall(); }, 60));
    EXPECT_FLOAT_EQ(variables()->getf("fall_steps"), 10.0f);
    // The right button drops the next one.
    ASSERT_TRUE(framesUntil([&] { return level()->getFallingGem() != nullptr; }, 200));
    rightButton(true);
    frame();
    rightButton(false);
    frame();
    EXPECT_TRUE(mode()->isFastFall());
    ASSERT_TRUE(framesUntil([&] { return !mode()->isFastFall(); }, 60));
    // Escape: the pause menu over a hidden board; the clock stops.
    tapKey("escape");
    EXPECT_TRUE(screenShown("EscMenu"));
    EXPECT_FALSE(screenShown("InGame"));
    EXPECT_TRUE(mode()->isPaused());
    EXPECT_FALSE(mode()->getClock()->isRunning());
    EXPECT_FALSE(wheel(0)->isVisible());
    EXPECT_FALSE(level()->getSkull()->isVisible());
    // Paused, Space does nothing.
    tapKey("space");
    EXPECT_FALSE(mode()->isFastFall());
}

TEST_F(Modes, APuzzleLaysItsBoardThroughTheQueue)
{
    // The load seeds the random numbers from the engine clock. No frame runs between here and the
    // load, so this is the same value.
    const std::uint32_t seed = engine()->getTime();
    game()->getConfig().tips = 0;
    game()->loadLevel(Game::kPuzzle);
    // The same layout and stack again from the same seed.
    gameSrand(seed);
    // The order of these calls has to match the game's: each draw moves the random sequence on, so
    // shuffling the stack before laying the board would give other results for both.
    const auto layout = makePuzzleLayout();
    auto mix = stackMix(500, 0, false, true);
    gameShuffle(mix);
    for (int ring = 0; ring < 3; ++ring) {
        // The layout counts rings in the opposite direction to the wheels: ring 0 is wheel 2 and
        // ring 2 is wheel 0.
        Wheel* w = wheel(2 - ring);
        for (unsigned hole = 0; hole < w->getHoleCount(); ++hole) {
            const Gem* gem = w->gemIn(hole);
            ASSERT_NE(gem, nullptr);
            EXPECT_EQ(gem->getColour(), layout[std::size_t(puzzleLayoutIndex(ring, int(hole)))].second)
                << "ring " << ring << " hole " << hole;
        }
    }
    ASSERT_EQ(level()->queue().size(), 11u);
    for (std::size_t i = 0; i < 11; ++i) {
        const Gem* gem = level()->queue()[i];
        EXPECT_EQ(gem->getKind(), mix[i].first);
        EXPECT_EQ(gem->getColour(), mix[i].second);
        // The queue runs to the left in steps of 24, from x = 223 for the next gem to 223 - 240 =
        // -17 for the eleventh.
        EXPECT_EQ(gem->getPosition(), vorl::Vector2(223.0f - 24.0f * float(i), 9.0f));
    }
    EXPECT_EQ(label("InGame", "ig/difficulty"), "PUZZLE");
    EXPECT_TRUE(variables()->getb("puzzlemode_aux"));
    // Nothing falls until the player drops.
    frame();
    // Time enough for the ready-go and many ticks, so an empty board top means that the puzzle is
    // waiting for the player.
    plat::test::advance(2000);
    frames(120);
    EXPECT_EQ(level()->getFallingGem(), nullptr);
    EXPECT_EQ(level()->getRunningSlide(), nullptr);
    tapKey("space");
    frame();
    EXPECT_NE(level()->getRunningSlide(), nullptr);
    // Leaving the puzzle has to clear both variables, or the next mode would find them set.
    game()->deleteLogic();
    EXPECT_FALSE(variables()->getb("puzzlemode_aux"));
    EXPECT_FALSE(variables()->getb("puzzlemode"));
}

TEST_F(Modes, AResumeRefusedWhileTheOuterWheelSpinsTakesEffectWhenTheSpinEnds)
{
    startPlay(Game::kArcade);
    holdTheFall();
    mode()->beginAutoSpin(0);
    tapKey("escape");
    ASSERT_TRUE(mode()->isPaused());
    // The refused call is remembered: no second resume() follows, and the end of the spin alone
    // lifts the pause.
    mode()->resume();
    EXPECT_TRUE(mode()->isPaused());
    mode()->endAutoSpin(0);
    EXPECT_FALSE(mode()->isPaused());
}

// Spins of one wheel are counted, so the first end of two must not stop it.
TEST_F(Modes, TwoSpinsOfOneWheelKeepItSpinningUntilBothEnd)
{
    startPlay(Game::kArcade);
    mode()->beginAutoSpin(1);
    mode()->beginAutoSpin(1);
    mode()->endAutoSpin(1);
    EXPECT_TRUE(wheel(1)->isAutoSpinning());
    mode()->endAutoSpin(1);
    EXPECT_FALSE(wheel(1)->isAutoSpinning());
    // One end more than there were beginnings leaves the wheel at rest.
    mode()->endAutoSpin(1);
    EXPECT_FALSE(wheel(1)->isAutoSpinning());
}

}  // namespace
