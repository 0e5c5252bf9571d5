// A whole Puzzle game: the pre-laid board holds no ready match, nothing
// falls until the player drops, and clearing the last gems shows
// "PuzzleWin".
#include <gtest/gtest.h>

#include "Headless.h"
#include "engine/Engine.h"
#include "engine/core/Singleton.h"
#include "engine/variables/Variable.h"
#include "game/board/Gem.h"
#include "game/board/Level.h"
#include "game/board/Wheel.h"
#include "game/core/GameEvents.h"
#include "game/modes/GameLogic.h"
#include "support/GameEvents.h"
#include "support/GameFixture.h"

namespace {

using namespace vorl::testkit;
using vorl::Singleton;

class PuzzleGame : public GameTest {
protected:
    char at(int ring, int hole)
    {
        Wheel* w = wheel(ring);
        const int n = static_cast<int>(w->getHoleCount());
        return codeOf(w->gemIn(static_cast<unsigned>((hole % n + n) % n)));
    }
};

TEST_F(PuzzleGame, ALaidBoardWaitsForTheDropsAndAClearedBoardWins)
{
    // The layout is seeded from the engine clock when the game starts.
    plat::test::setPacing(plat::test::Pacing::Manual);
    plat::test::advance(123456 - Singleton<vorl::Engine>::instance()->getTime());
    plat::test::setPacing(plat::test::Pacing::AdvanceToDeadline);
    game()->loadLevel(Game::kPuzzle);
    frame();
    answerDialog("OK");
    ASSERT_TRUE(framesUntil([&] { return mode()->isRunning(); }, 200));

    // Every hole full, no three alike along a ring, no column alike.
    for (int ring = 0; ring < 3; ++ring) {
        const int n = static_cast<int>(wheel(ring)->getHoleCount());
        for (int h = 0; h < n; ++h) {
            ASSERT_NE(at(ring, h), '.');
            EXPECT_FALSE(at(ring, h) == at(ring, h + 1) && at(ring, h + 1) == at(ring, h + 2))
                << "ring " << ring << " holes " << h << "..";
        }
    }
    for (int angle = 0; angle < 360; angle += 18)
        EXPECT_FALSE(columnMatches(wheel(0)->gemAt(angle), wheel(1)->gemAt(angle), wheel(2)->gemAt(angle))) << angle;

    // Nothing comes until Space.
    frames(180);
    EXPECT_EQ(level()->getRunningSlide(), nullptr);
    EXPECT_EQ(level()->getFallingGem(), nullptr);
    EXPECT_EQ(level()->getShownScore(), 0u);

    // Down to two red gems in inner holes 0 and 19 and the rest of the
    // queue in their colour.
    clearBoard();
    put(2, 0, 'r');
    put(2, 19, 'r');
    level()->recolourQueue();
    for (const Gem* g : level()->queue()) ASSERT_EQ(g->getColour(), Gem::RED);
    // Hole 18 turned to the top, one drop: the last run bursts.
    ASSERT_TRUE(turnWheelTo(2, 2));
    GameEventLog events(EVENT_LEVEL_WON);
    tapKey("space");
    ASSERT_TRUE(framesUntil([&] { return explosionsShown() == 3; }, 60));
    EXPECT_TRUE(wheel(0)->isEmpty() && wheel(1)->isEmpty() && wheel(2)->isEmpty());
    ASSERT_TRUE(framesUntil([&] { return screenShown("PuzzleWin"); }, 600));
    EXPECT_EQ(events.codes.size(), 1u);
    EXPECT_EQ(mode(), nullptr);
    // The screen shows the score as counted up by the end: the last run's
    // points were still pending when the board came clear.
    EXPECT_EQ(label("PuzzleWin", "al/score"), "000000");
    EXPECT_EQ(label("PuzzleWin", "al/time"), label("InGame", "ig/time"));
    EXPECT_FALSE(Singleton<vorl::VariableManager>::instance()->getb("puzzlemode_aux"));
}

}  // namespace
