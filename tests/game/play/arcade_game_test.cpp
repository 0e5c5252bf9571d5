// A whole Arcade game on Easy, played as a player plays it: the tip is
// answered with the mouse, three gems of one colour are lined up on the
// inner wheel by dragging it, Space drops each gem, and the top hole is
// left to fill until the game is lost.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Headless.h"
#include "engine/core/Singleton.h"
#include "engine/sprites/AnimatedSprite.h"
#include "game/board/Gem.h"
#include "game/board/Level.h"
#include "game/board/Wheel.h"
#include "game/core/Screens.h"
#include "game/modes/GameLogic.h"
#include "support/GameFixture.h"

namespace {

using namespace vorl::testkit;

class ArcadeGame : public GameTest {};

// The gold rim round the wheels shows whole: as far out below the centre as
// beside it, inside the frame's bottom edge.
TEST_F(ArcadeGame, TheGoldRimRoundTheWheelsShowsWholeInTheFrame)
{
    startPlay(Game::kArcade);
    frame();
    const int cx = Wheel::kCentreX, cy = Wheel::kCentreY;
    // Beside the wheels, left of the centre: the rim's outermost gold. Pixel
    // cx - d on the left lies as far from the centre as row cy + d - 1 below.
    int outer = 0;
    for (int d = 221; d < 260; ++d)
        if (goldAt(cx - d, cy)) outer = d;
    ASSERT_GT(outer, 221) << "no rim beside the wheels";
    const int bottom = cy + outer - 1;
    EXPECT_LT(bottom, plat::test::frameHeight()) << "the rim reaches row " << bottom;
    EXPECT_TRUE(goldAt(cx, bottom)) << "no rim below the centre at row " << bottom;
}

TEST_F(ArcadeGame, ARunOfThreeScoresAndAFullTopHoleEndsWithABestScore)
{
    frames(5);
    ASSERT_TRUE(screenShown("MainMenu"));
    game()->loadLevel(Game::kArcade);
    frame();
    answerDialog("OK");
    ASSERT_TRUE(framesUntil([&] { return mode()->isRunning(); }, 200));
    EXPECT_EQ(label("InGame", "ig/difficulty"), "LEVEL 1");

    // Three gems of the first one's colour lined up on the inner wheel.
    lineUpThreeByDragging();
    // The third one lined up: the run bursts, the skull crunches, and the
    // score counts up five points a frame.
    EXPECT_EQ(level()->getSkull()->getSequenceName(), "crunch");
    EXPECT_EQ(explosionsShown(), 3);
    EXPECT_EQ(codeOf(wheel(board::kInner)->gemIn(0)), '.');
    EXPECT_EQ(codeOf(wheel(board::kInner)->gemIn(19)), '.');
    EXPECT_EQ(codeOf(wheel(board::kInner)->gemIn(18)), '.');
    std::vector<std::string> shown;
    for (int f = 0; f < 120 && (shown.empty() || shown.back() != "000045"); ++f) {
        frame();
        const std::string text = label("InGame", "ig/score");
        if (text != "000000") shown.push_back(text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"000005", "000010", "000015", "000020", "000025", "000030", "000035",
                                               "000040", "000045"}));

    // The wheel stays put: each gem lands under the last until the top hole
    // is taken and the next one finds no hole.
    for (int gem = 0; gem < 20 && mode() != nullptr && !level()->hasEnded(); ++gem) {
        waitForFallingGem();
        if (mode() == nullptr || level()->hasEnded()) break;
        dropAndSettle();
    }
    ASSERT_NE(mode(), nullptr);
    ASSERT_EQ(level()->getSkull()->getSequenceName(), "smile");
    const std::uint32_t score = mode()->getScore();
    const int seconds = mode()->getSeconds();
    EXPECT_EQ(score, 45u);
    ASSERT_TRUE(framesUntil([&] { return screenShown("ArcadeLose"); }, 600));
    EXPECT_EQ(mode(), nullptr);
    EXPECT_EQ(label("ArcadeLose", "al/score"), "000045");
    EXPECT_EQ(label("ArcadeLose", "al/time"), clockText(seconds));
    EXPECT_TRUE(findWidget("ArcadeLose", "al/newrecord")->isVisible());
    EXPECT_TRUE(findWidget("ArcadeLose", "al/addtoranking")->isVisible());

    // Both copies hold the best score, its seconds and its difficulty, and
    // the tip index moved on by the one tip shown.
    GameConfig expected;
    expected.progress = 0x01;
    expected.bestScore = score;
    expected.bestTime = static_cast<std::uint32_t>(seconds);
    expected.bestDifficulty = 1;
    EXPECT_EQ(readFile(programConfigFile()), bytesOf(expected));
    EXPECT_EQ(readFile(perUserConfigFile()), bytesOf(expected));
    const std::string bytes = readFile(perUserConfigFile());
    ASSERT_EQ(bytes.size(), 24u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[4]), 45u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[8]), static_cast<unsigned>(seconds));
    EXPECT_EQ(static_cast<unsigned char>(bytes[20]), 1u);
    EXPECT_EQ(label("HighScores", "hs/title"), "LEVEL: EASY $nl$ SCORE: 000045 $nl$ TIME: " + clockText(seconds));
}

}  // namespace
