// Normal play on a small maze in process, as a player plays it: the mouse
// and the keys through the real input, games won and lost on the board.
#include <gtest/gtest.h>

#include <algorithm>

#include "Headless.h"
#include "KGameWindow.h"
#include "engine/Engine.h"
#include "engine/core/Singleton.h"
#include "engine/variables/Variable.h"
#include "game/board/Level.h"
#include "game/core/GameEvents.h"
#include "game/core/Screens.h"
#include "game/maze/Maze.h"
#include "game/maze/Tile.h"
#include "game/modes/GameLogic.h"
#include "gui/GuiManager.h"
#include "support/GameEvents.h"
#include "support/MazeFixture.h"
#include "support/ProgramRun.h"

namespace {

using namespace vorl::testkit;
using vorl::Singleton;

// Row 0, columns 5 to 8: the treasure, a comic, the start tile and a game
// too hard to win.
const std::string kRow =
    "<tile x=\"5\" y=\"0\" type=\"treasure\" status=\"hidden\" />\n"
    "<tile x=\"6\" y=\"0\" type=\"comic\" vignette=\"story01\" status=\"hidden\" />\n"
    "<tile x=\"7\" y=\"0\" type=\"game\" difficulty=\"Easy\" goal=\"45\" status=\"hidden\" />\n"
    "<tile x=\"8\" y=\"0\" type=\"game\" difficulty=\"Normal\" goal=\"5000\" status=\"hidden\" />\n";

// Fixture for mazes laid out along row 0. Its helpers wait by running frames up to a limit, so a
// game that never starts or never ends fails the test instead of hanging it.
class MazePlay : public MazeTest {
protected:
    // A pixel in the middle of the cell's tile.
    std::uint32_t cellPixel(int x, int y) { return plat::test::pixel(100 + 40 * x + 20, 80 + 40 * y + 12); }
    // A mode can exist before it is running, for instance during the ready-go, so both are
    // checked, and the null check has to come first.
    void waitForPlay()
    {
        ASSERT_TRUE(framesUntil([&] { return mode() != nullptr && mode()->isRunning(); }, 400)) << "no game began";
    }
    // Loses by dropping gem after gem without lining anything up, until the level has ended or 30
    // gems are used. The mode is tested before the level in each condition, as the game may
    // already be gone.
    void loseTheGame()
    {
        for (int gem = 0; gem < 30 && mode() != nullptr && !level()->hasEnded(); ++gem) {
            waitForFallingGem();
            // Waiting for the gem runs frames in which the game can end, so the loop condition has
            // to be checked again before dropping.
            if (mode() == nullptr || level()->hasEnded()) break;
            dropAndSettle();
        }
        // The level ending is not yet the end of the mode: the closing sequence runs on, and the
        // lose screen is checked only once the mode is gone.
        ASSERT_TRUE(framesUntil([&] { return mode() == nullptr; }, 900));
        ASSERT_TRUE(screenShown("NormalLose"));
    }
};

TEST_F(MazePlay, ANewMazeIsPlayedFromItsStartTileSavedAndContinued)
{
    writeMap(1, kRow);
    ASSERT_TRUE(startNewMaze(2));
    // The start tile blinks under the arrow: half a second later the
    // parchment shows through it.
    frames(2);
    // Taken early in the blink as the baseline; 30 frames later the same pixel, (400, 92) for cell
    // (7, 0), must be more than 10 brighter.
    const int opaque = brightness(cellPixel(7, 0));
    frames(30);
    EXPECT_GT(brightness(cellPixel(7, 0)), opaque + 10);
    EXPECT_TRUE(findWidget("Maze", "m/arrow")->isVisible());
    // The other tiles are not on the map yet.
    const std::uint32_t parchment8 = cellPixel(8, 0);
    const std::uint32_t parchment6 = cellPixel(6, 0);

    // The unlocking takes about 1.5 s. After 45 frames the tile already shows its face but no game
    // exists yet; the game must then come within 60 more.
    clickCell(7, 0);
    frames(45);
    ASSERT_EQ(mode(), nullptr);
    EXPECT_EQ(tile(7, 0)->getSequenceName(), "game_Normal");
    ASSERT_TRUE(framesUntil([&] { return mode() != nullptr; }, 60));
    // The tile's game at its raised difficulty, with its goal.
    EXPECT_FALSE(screenShown("Maze"));
    // The goal reaches the game through the shared variable \"goal\", while the difficulty goes
    // into the game's config. Easy (1) in a maze chosen at 2 is played at 2, Normal.
    EXPECT_EQ(Singleton<vorl::VariableManager>::instance()->geti("goal"), 45);
    EXPECT_EQ(game()->getConfig().difficulty, 2);
    waitForPlay();
    EXPECT_EQ(label("InGame", "ig/difficulty"), "NORMAL");
    EXPECT_EQ(label("InGame", "ig/score"), "0 %");

    // One line of three is enough for the goal of 45.
    lineUpThreeByDragging();
    ASSERT_TRUE(framesUntil([&] { return mode() == nullptr; }, 900));
    ASSERT_TRUE(screenShown("Maze"));
    frame();
    // Winning (7, 0) brings its direct neighbours onto the map face down (?), while the treasure
    // two columns away stays off it (#). The tile just played reads *, and U once the maze has
    // been loaded again.
    EXPECT_EQ(cells(5, 8, 0, 0), "#?*?\n");
    EXPECT_FALSE(findWidget("Maze", "m/arrow")->isVisible());
    EXPECT_NE(cellPixel(8, 0), parchment8);
    EXPECT_NE(cellPixel(6, 0), parchment6);

    tapKey("escape");
    EXPECT_TRUE(screenShown("MainMenu"));
    EXPECT_FALSE(screenShown("Maze"));
    // Difficulties are saved already raised: Easy became Normal, Normal became Hard. The comic is
    // still written as hidden although it is on the map, because a comic has no selectable state
    // in the file.
    const std::string golden =
        "<maze>\n"
        "<tile x=\"5\" y=\"0\" type=\"treasure\" status=\"hidden\" />\n"
        "<tile x=\"6\" y=\"0\" type=\"comic\" vignette=\"story01\" status=\"hidden\" />\n"
        "<tile x=\"7\" y=\"0\" type=\"game\" difficulty=\"Normal\" goal=\"45\" status=\"unlocked\" />\n"
        "<tile x=\"8\" y=\"0\" type=\"game\" difficulty=\"Hard\" goal=\"5000\" status=\"selectable\" />\n"
        "</maze>\n";
    EXPECT_EQ(saveText(), golden);

    ASSERT_TRUE(continueMaze());
    // The comic saved as hidden is back on the map, since it lies beside an unlocked tile. The
    // face checked next shows that continuing does not raise the difficulty a second time.
    EXPECT_EQ(cells(5, 8, 0, 0), "#?U?\n");
    EXPECT_EQ(tile(7, 0)->getSequenceName(), "game_Normal");
    EXPECT_FALSE(findWidget("Maze", "m/arrow")->isVisible());
}

TEST_F(MazePlay, ALostTileIsFaceDownAgainAndCanBePlayedAtOnce)
{
    writeSave(
        "<tile x=\"7\" y=\"0\" type=\"game\" difficulty=\"Normal\" goal=\"45\" status=\"unlocked\" />\n"
        "<tile x=\"8\" y=\"0\" type=\"game\" difficulty=\"Hard\" goal=\"5000\" status=\"selectable\" />\n");
    ASSERT_TRUE(continueMaze());
    // Listens only for the two outcomes and is set up before the click, so the later comparison
    // proves one loss and no win.
    GameEventLog events(EVENT_LEVEL_WON | EVENT_LEVEL_LOST);
    clickCell(8, 0);
    waitForPlay();
    EXPECT_EQ(label("InGame", "ig/difficulty"), "HARD");
    loseTheGame();
    EXPECT_EQ(events.codes, (std::vector<int>{EVENT_LEVEL_LOST}));
    clickWidget("nl/tomaze");
    ASSERT_TRUE(screenShown("Maze"));
    EXPECT_EQ(cells(7, 8, 0, 0), "U?\n");
    EXPECT_TRUE(maze()->isInputEnabled());
    // The save is checked while the maze is still open, so the lost tile must be on disk without
    // leaving to the menu first.
    EXPECT_NE(saveText().find("<tile x=\"8\" y=\"0\" type=\"game\" difficulty=\"Hard\" goal=\"5000\" "
                              "status=\"selectable\" />"),
              std::string::npos);
    // No frames are run between the return and this click, so input has to be accepted straight
    // away. The * shows the tile was taken.
    clickCell(8, 0);
    EXPECT_EQ(cells(7, 8, 0, 0), "U*\n");
    waitForPlay();

    // Leaving it from the pause menu has the same effect.
    tapKey("escape");
    ASSERT_TRUE(screenShown("EscMenu"));
    clickWidget("em/quit");
    EXPECT_EQ(mode(), nullptr);
    EXPECT_EQ(cells(7, 8, 0, 0), "U?\n");
}

TEST_F(MazePlay, AComicShowsItsVignetteAndTheTreasureFadesToItsFanfare)
{
    writeSave(
        "<tile x=\"5\" y=\"0\" type=\"treasure\" status=\"hidden\" />\n"
        "<tile x=\"6\" y=\"0\" type=\"comic\" vignette=\"story01\" status=\"hidden\" />\n"
        "<tile x=\"7\" y=\"0\" type=\"game\" difficulty=\"Normal\" goal=\"45\" status=\"unlocked\" />\n");
    ASSERT_TRUE(continueMaze());
    clickCell(6, 0);
    // The vignette appears only after the tile has been unlocked, hence the wait of up to 100
    // frames.
    ASSERT_TRUE(framesUntil([&] { return screenShown("Comic"); }, 100));
    frame();
    // The dimmed map behind the vignette.
    EXPECT_LT(brightness(cellPixel(7, 0)), 200);
    clickWidget("mc/ok");
    EXPECT_FALSE(screenShown("Comic"));
    // Reading the comic counts as unlocking it, which brings the treasure beside it onto the map.
    EXPECT_EQ(cells(5, 7, 0, 0), "?*U\n");

    // Drops the sounds recorded so far, so that a fanfare found below was played after the click
    // on the treasure.
    takeSounds();
    KGameWindow* window = Singleton<vorl::Engine>::instance()->getWindow();
    clickCell(5, 0);
    // A fade level of 1 is the normal picture and 0 is black. The first drop below 1 marks the end
    // of the unlocking, when the treasure must show its face.
    ASSERT_TRUE(framesUntil([&] { return window->getFadeLevel() < 1.0f; }, 100));
    EXPECT_EQ(tile(5, 0)->getSequenceName(), "treasure");
    // The fade lasts 2 s, about 120 frames, so 130 leaves a small margin; the way back below has
    // the same limit.
    ASSERT_TRUE(framesUntil([&] { return window->getFadeLevel() == 0.0f; }, 130));
    frame();
    EXPECT_LT(brightness(plat::test::pixel(400, 300)), 8);
    std::vector<std::string> sounds = takeSounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "fanfare.ogg"), sounds.end());
    // The treasure ends the maze: no more clicks.
    EXPECT_FALSE(maze()->isInputEnabled());
    ASSERT_TRUE(framesUntil([&] { return window->getFadeLevel() == 1.0f; }, 130));
}

}  // namespace
