// Normal play end to end: the real program on the shipped data tree with a
// small maze of the test's own as its first map, driven only by scripts of
// mouse clicks and keys on the fake clock, in two runs of the program. The
// first plays a new maze: its start tile won, back to the menu. The second
// continues it: a tile lost and back to the maze, a comic, and the treasure
// with its ending. Both are checked through their event records, the save
// file they leave and their screenshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Headless.h"
#include "engine/core/Singleton.h"
#include "game/config/GameConfig.h"
#include "support/GameFixture.h"
#include "support/PlayPlans.h"
#include "support/ProgramRun.h"

namespace {

using namespace vorl::testkit;
using vorl::Singleton;
using vorl::Vector2;

// Row 0, columns 5 to 8: the treasure, a comic, the start tile (won with
// one run of three) and a game that cannot be won.
const std::string kMap =
    "<maze>\n"
    "<tile x=\"5\" y=\"0\" type=\"treasure\" status=\"hidden\" />\n"
    "<tile x=\"6\" y=\"0\" type=\"comic\" vignette=\"story01\" status=\"hidden\" />\n"
    "<tile x=\"7\" y=\"0\" type=\"game\" difficulty=\"Easy\" goal=\"45\" status=\"hidden\" />\n"
    "<tile x=\"8\" y=\"0\" type=\"game\" difficulty=\"Normal\" goal=\"5000\" status=\"hidden\" />\n"
    "</maze>\n";

class MazeSession : public GameTest {
protected:
    void beforeStart() override { storeConfig(startConfig()); }
    static GameConfig startConfig()
    {
        GameConfig config;
        config.tips = 0;
        config.progress = GameConfig::kTutorialDone;
        return config;
    }
};

TEST_F(MazeSession, ANewMazeWonSavedContinuedLostReadAndCompleted)
{
    // Where the player clicks, as the screens lay the buttons out (the game
    // in process, before the program runs).
    std::map<std::string, Vector2> at;
    for (const char* name : {"mm/play", "pm/normalmode", "dm/normal", "m/continue", "nl/tomaze", "mc/ok", "nmc/tomenu"})
        at[name] = centreOf(name);
    const Vector2 ok = newMazeTipOk();
    Singleton<Game>::destroy();
    plat::test::reset();
    const std::vector<int> colours = firstStackColours();

    TempDir run;
    installProgramData(run);
    writeFile(run.file("data/mazes/maze1.maze.xml"), kMap);
    writeFile(run.file("config.cfg"), bytesOf(startConfig()));
    writeFile(run.file("xdg/Wendrath/wdr_config.cfg"), bytesOf(startConfig()));
    const std::string record = run.file("record.txt");

    // The first run: a new maze at Normal, its start tile won.
    Script first;
    first.at(0).step("clock fake");
    first.at(10).click(at["mm/play"]).click(at["pm/normalmode"]).click(at["dm/normal"]).wait(5).screenshot("tip.png");
    first.click(ok).wait(25).screenshot("new.png");
    first.click(mazeCellCentre(7, 0)).wait(35).screenshot("unlock.png");
    // The cover for 1.5 s, then the ready-go for 2 s.
    first.wait(200).screenshot("play.png");
    lineUpRunsOfThree(first, colours, 1);
    if (HasFatalFailure()) return;
    // The run bursts, the score counts up to the goal, the win melody; then
    // the maze again.
    first.wait(600).screenshot("won.png");
    first.tap("escape").wait(10).screenshot("menu.png").wait(5).step("close");
    ProgramRun result = runProgram(run, first.text(), "VORL_RECORD='" + record + "'");
    ASSERT_EQ(result.status, 0) << readFile(run.file("out.txt"));

    EXPECT_TRUE(inOrder(recordLines(record),
                        {"show MainMenu", "show PlayMenu", "show DifficultyMenu", "hide DifficultyMenu", "show Maze",
                         "dialog MenuTip", "hide MainMenu", "hide Maze", "show InGame", "show ReadyGo", "hide ReadyGo",
                         "sound winmelody.ogg 100", "hide InGame", "show Maze", "hide Maze", "show MainMenu"}));
    const std::string won =
        "<maze>\n"
        "<tile x=\"5\" y=\"0\" type=\"treasure\" status=\"hidden\" />\n"
        "<tile x=\"6\" y=\"0\" type=\"comic\" vignette=\"story01\" status=\"hidden\" />\n"
        "<tile x=\"7\" y=\"0\" type=\"game\" difficulty=\"Normal\" goal=\"45\" status=\"unlocked\" />\n"
        "<tile x=\"8\" y=\"0\" type=\"game\" difficulty=\"Hard\" goal=\"5000\" status=\"selectable\" />\n"
        "</maze>\n";
    EXPECT_EQ(readFile(run.file("data/mazes/save.maze.xml")), won);
    const std::vector<std::string> log = vorl::testkit::logEntries(result.log);
    EXPECT_TRUE(inOrder(log, {"3:Loading maze", "3:New maze", "3:Loading maze .. OK"}));

    // The second run: Normal again offers to continue.
    Script second;
    second.at(0).step("clock fake");
    second.at(10).click(at["mm/play"]).click(at["pm/normalmode"]).wait(5).screenshot("mazemenu.png");
    second.click(at["m/continue"]).wait(20).screenshot("continued.png");
    // The hard tile, lost: every gem into the unturned wheels.
    second.click(mazeCellCentre(8, 0)).wait(230);
    for (int i = dropsToLose(colours); i > 0; --i) second.tap("space").wait(40);
    second.wait(600).screenshot("lost.png");
    second.click(at["nl/tomaze"]).wait(20).screenshot("tomaze.png");
    // The comic, and back.
    second.click(mazeCellCentre(6, 0)).wait(100).screenshot("comic.png");
    second.click(at["mc/ok"]).wait(20).screenshot("treasure-shown.png");
    // The treasure: unlocked in 1.5 s, then 2 s to black, the completion
    // screen, 2 s back.
    second.click(mazeCellCentre(5, 0)).wait(80);
    second.wait(60).screenshot("fading.png");
    second.wait(58).screenshot("black.png");
    second.wait(130).screenshot("completed.png");
    second.click(at["nmc/tomenu"]).wait(100).screenshot("tomenu-fading.png");
    second.wait(100).screenshot("end.png").wait(5).step("close");
    result = runProgram(run, second.text(), "VORL_RECORD='" + record + "'");
    ASSERT_EQ(result.status, 0) << readFile(run.file("out.txt"));

    std::vector<std::string> lines = recordLines(record);
    const auto secondRun = std::find(lines.begin() + 1, lines.end(), "show SplashScreen");
    ASSERT_NE(secondRun, lines.end());
    lines.erase(lines.begin(), secondRun);
    EXPECT_TRUE(inOrder(lines, {"show MainMenu",
                                "show PlayMenu",
                                "show MazeMenu",
                                "hide MazeMenu",
                                "show Maze",
                                "hide MainMenu",
                                "hide Maze",
                                "show InGame",
                                "sound losemelody.ogg 100",
                                "show NormalLose",
                                "hide NormalLose",
                                "show Maze",
                                "show Comic",
                                "hide Comic",
                                "sound fanfare.ogg 100",
                                "show NormalModeCompleted",
                                "hide Maze",
                                "hide NormalModeCompleted",
                                "show MainMenu",
                                "music menu.music.ogg 100"}));
    // The lost tile is face down again; the treasure too, as the ending
    // leaves it.
    const std::string completed =
        "<maze>\n"
        "<tile x=\"5\" y=\"0\" type=\"treasure\" status=\"selectable\" />\n"
        "<tile x=\"6\" y=\"0\" type=\"comic\" vignette=\"story01\" status=\"unlocked\" />\n"
        "<tile x=\"7\" y=\"0\" type=\"game\" difficulty=\"Normal\" goal=\"45\" status=\"unlocked\" />\n"
        "<tile x=\"8\" y=\"0\" type=\"game\" difficulty=\"Hard\" goal=\"5000\" status=\"selectable\" />\n"
        "</maze>\n";
    EXPECT_EQ(readFile(run.file("data/mazes/save.maze.xml")), completed);

    // What the player saw.
    const Shot fresh(run.file("new.png"));
    const Shot unlock(run.file("unlock.png"));
    const Shot afterWin(run.file("won.png"));
    const Shot continued(run.file("continued.png"));
    const Shot tomaze(run.file("tomaze.png"));
    const Shot comic(run.file("comic.png"));
    const Shot fading(run.file("fading.png"));
    const Shot black(run.file("black.png"));
    const Shot done(run.file("completed.png"));
    const Shot end(run.file("end.png"));
    for (const Shot* shot : {&fresh, &unlock, &afterWin, &continued, &tomaze, &comic, &fading, &black, &done, &end})
        ASSERT_TRUE(shot->ok());
    const auto cell = [](const Shot& shot, int x) { return shot.at(120 + 40 * x, 92); };
    // A new maze: the start tile alone, blinking; its neighbours are parchment.
    EXPECT_NE(cell(fresh, 7), cell(fresh, 8));
    // The cover reaches past the tile as it grows.
    EXPECT_NE(unlock.at(426, 100), fresh.at(426, 100));
    // Won: the neighbours are on the map; continued, the same tiles.
    EXPECT_NE(cell(afterWin, 6), cell(fresh, 6));
    EXPECT_NE(cell(afterWin, 8), cell(fresh, 8));
    EXPECT_EQ(cell(continued, 7), cell(afterWin, 7));
    EXPECT_NE(cell(continued, 6), cell(fresh, 6));
    EXPECT_NE(cell(continued, 8), cell(fresh, 8));
    EXPECT_EQ(cell(continued, 5), cell(fresh, 5));
    // Back from the lost game the tile is face down, not its Hard face.
    EXPECT_NE(cell(tomaze, 8), cell(fresh, 8));
    // The vignette over the dimmed map.
    EXPECT_LT(brightness(comic.at(120 + 40 * 7, 92)), brightness(cell(continued, 7)));
    // The treasure's fade: darker, then black, then the completion screen.
    EXPECT_LT(brightness(fading.at(400, 300)), brightness(fresh.at(400, 300)));
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{100, 100}, {400, 300}, {700, 500}})
        EXPECT_LT(brightness(black.at(x, y)), 12) << x << "," << y;
    EXPECT_GT(brightness(done.at(400, 300)), 40);
    EXPECT_TRUE(end.near(100, 390, 0x150E3D));
    if (HasFailure()) keepScreenshots(run, "maze-session");
}

}  // namespace
