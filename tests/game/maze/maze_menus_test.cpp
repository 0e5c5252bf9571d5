// The menus' way into the maze when its file is not as it should be: the
// game stays on the menus.
#include <gtest/gtest.h>

#include "engine/core/Singleton.h"
#include "game/maze/Maze.h"
#include "gui/GuiManager.h"
#include "support/MazeFixture.h"

namespace {

using namespace vorl::testkit;
using vorl::Singleton;

// Both tests drive the real menu buttons to a maze whose file has been spoilt on purpose, then
// check that the player still has the main menu.
class MazeMenus : public MazeTest {
protected:
    // Checks the maze's own visibility as well as its screen, and that no dialog is left on top,
    // since a maze that only half opened could pass the screen checks alone.
    void expectMenus()
    {
        EXPECT_TRUE(screenShown("MainMenu"));
        EXPECT_FALSE(screenShown("Maze"));
        EXPECT_FALSE(maze()->isVisible());
        EXPECT_EQ(Singleton<vorl::GuiManager>::instance()->getTopDialog(), nullptr);
    }
};

TEST_F(MazeMenus, ANewMazeWithoutItsStartTileIsNotOpened)
{
    // The file is well formed and its one tile is valid, so the missing tile at (7, 0) is what
    // stops the maze.
    writeMap(1, "<tile x=\"6\" y=\"0\" type=\"game\" difficulty=\"Easy\" goal=\"45\" status=\"hidden\" />\n");
    clickWidget("mm/play");
    clickWidget("pm/normalmode");
    ASSERT_TRUE(screenShown("DifficultyMenu"));
    clickWidget("dm/easy");
    expectMenus();
    // Looks again after five frames, to catch a screen or dialog that opens late.
    frames(5);
    expectMenus();
    const std::vector<std::string> log = logEntries();
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "0:" + dir.path() +
                            "/data\\mazes\\maze1.maze.xml has no tile at the start position (7, 0); "
                            "the maze is not played."),
              log.end());
}

TEST_F(MazeMenus, ASaveFileThatCannotBeReadIsNotContinued)
{
    // The text breaks off inside an element, so the file is there but cannot be parsed.
    writeFile(mazeFile("save.maze.xml"), "<maze><tile x=\"7\"");
    clickWidget("mm/play");
    clickWidget("pm/normalmode");
    ASSERT_TRUE(screenShown("MazeMenu"));
    clickWidget("m/continue");
    expectMenus();
}

}  // namespace
