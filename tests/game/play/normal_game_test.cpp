// A whole Normal game on a score goal: won at 100 %, or lost with game
// event 512.
#include <gtest/gtest.h>

#include "engine/core/Singleton.h"
#include "engine/variables/Variable.h"
#include "game/board/Level.h"
#include "game/core/GameEvents.h"
#include "game/modes/GameLogic.h"
#include "support/GameEvents.h"
#include "support/GameFixture.h"

namespace {

using namespace vorl::testkit;
using vorl::Singleton;

// Plays a maze-mode level to both of its ends. Each test calls start() with a goal, then attaches
// an event log, so the log covers only play after the opening dialog. The gems are then moved
// through the fixture's helpers until the mode is gone and the next screen shows.
class NormalGame : public GameTest {
protected:
    void start(int goal)
    {
        Singleton<vorl::VariableManager>::instance()->seti("goal", goal);
        Singleton<vorl::VariableManager>::instance()->setb("mazemode", true);
        game()->getConfig().difficulty = 2;
        game()->loadLevel(1);
        frame();
        answerDialog("OK");
        ASSERT_TRUE(framesUntil([&] { return mode()->isRunning(); }, 200));
        EXPECT_EQ(label("InGame", "ig/score"), "0 %");
        EXPECT_EQ(label("InGame", "ig/difficulty"), "NORMAL");
    }
};

TEST_F(NormalGame, ARunOfThreeReachesAGoalOf45AndWins)
{
    start(45);
    GameEventLog events(EVENT_LEVEL_WON | EVENT_LEVEL_LOST);
    lineUpThreeByDragging();
    std::vector<std::string> shown;
    // The label is stored before the event is tested, so the text of the winning frame is kept
    // too. Repeats are skipped, leaving one entry per change.
    ASSERT_TRUE(framesUntil(
        [&] {
            const std::string text = label("InGame", "ig/score");
            if (shown.empty() || shown.back() != text) shown.push_back(text);
            return !events.codes.empty();
        },
        200));
    // Five points a step towards 45, rounded down: 5 * 100 / 45 gives 11, 40 * 100 / 45 gives 88.
    EXPECT_EQ(shown, (std::vector<std::string>{"0 %", "11 %", "22 %", "33 %", "44 %", "55 %", "66 %", "77 %", "88 %",
                                               "100 %"}));
    EXPECT_EQ(events.codes, (std::vector<int>{EVENT_LEVEL_WON}));
    ASSERT_TRUE(framesUntil([&] { return mode() == nullptr; }, 600));
    EXPECT_TRUE(screenShown("Maze"));
}

TEST_F(NormalGame, AFullTopHoleLosesWith512)
{
    // Far above the 45 points of one run, so the board fills before the goal is met.
    start(5000);
    GameEventLog events(EVENT_LEVEL_WON | EVENT_LEVEL_LOST);
    for (int gem = 0; gem < 20 && mode() != nullptr && !level()->hasEnded(); ++gem) {
        waitForFallingGem();
        // The wait runs frames, and the level may end during them.
        if (mode() == nullptr || level()->hasEnded()) break;
        dropAndSettle();
    }
    ASSERT_TRUE(framesUntil([&] { return mode() == nullptr; }, 600));
    EXPECT_EQ(events.codes, (std::vector<int>{EVENT_LEVEL_LOST}));
    EXPECT_TRUE(screenShown("NormalLose"));
}

}  // namespace
