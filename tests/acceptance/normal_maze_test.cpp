// Normal play through the maze, as a player meets it: the real program on
// the shipped data tree, driven only by scripts of clicks and keys on the
// fake clock. A new maze on the shipped first map, its start tile won, back
// to the menu; the program started again, the maze continued, a tile lost
// and replayed, a game quit from the pause menu. Then, in a folder of its
// own, a small map continued at its treasure, to the completion screen and
// back to the menu. Checked through the event records, both configuration
// copies, the save file and regions of the screenshots.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Headless.h"
#include "engine/core/Singleton.h"
#include "engine/variables/Variable.h"
#include "game/config/GameConfig.h"
#include "gui/GuiManager.h"
#include "support/GameFixture.h"
#include "support/PlayPlans.h"
#include "support/ProgramRun.h"
#include "support/References.h"

namespace {

using namespace vorl::testkit;
using vorl::Singleton;
using vorl::Vector2;

const char* const kFolder = "normal-maze";

// Off the board, where the pointer hides nothing that is checked. (A
// screenshot shows its frame after that frame's steps, so each is taken a
// frame before the next step.)
const char* const kPointerAside = "mouse 790 300";

class NormalMaze : public GameTest {
protected:
    void beforeStart() override { storeConfig(startConfig()); }
    // Tips on, the tutorial read.
    static GameConfig startConfig()
    {
        GameConfig config;
        config.progress = GameConfig::kTutorialDone;
        return config;
    }
    // The OK button of the tip that a game opens when the tip index is at
    // that row.
    Vector2 levelTipOk(int row)
    {
        game()->getConfig().tips = 1;
        game()->getConfig().progress = static_cast<std::uint8_t>(GameConfig::kTutorialDone | row);
        Singleton<vorl::VariableManager>::instance()->seti("goal", 150);
        game()->loadLevel(1);
        const Vector2 ok = dialogButton("OK");
        Singleton<vorl::GuiManager>::instance()->closeDialog();
        game()->deleteLogic();
        return ok;
    }
    std::map<std::string, Vector2> buttons(std::initializer_list<const char*> names)
    {
        std::map<std::string, Vector2> at;
        for (const char* name : names) at[name] = centreOf(name);
        return at;
    }
    void leaveGame()
    {
        Singleton<Game>::destroy();
        plat::test::reset();
    }
};

// The shipped map as a new maze at Normal saves it: every game tile a step
// harder, and the given tiles' lines in place of theirs.
std::string savedMap(const std::string& map, const std::vector<std::string>& changed)
{
    std::string text;
    std::istringstream in(map);
    for (std::string line; std::getline(in, line);) {
        for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
                 {"\"Hard\"", "\"Extreme\""}, {"\"Normal\"", "\"Hard\""}, {"\"Easy\"", "\"Normal\""}}) {
            const std::size_t at = line.find("difficulty=" + from);
            if (at != std::string::npos) {
                line.replace(at + 11, from.size(), to);
                break;
            }
        }
        for (const std::string& mine : changed)
            if (line.rfind(mine.substr(0, mine.find(" type=") + 1), 0) == 0) line = mine;
        text += line + "\n";
    }
    return text;
}

// A tile blinking: the pixel (x, y) of two screenshots half a second apart
// lit differently.
::testing::AssertionResult blinks(const TempDir& run, const std::string& first, const std::string& later, int x, int y)
{
    const int a = brightness(Shot(run.file(first)).at(x, y));
    const int b = brightness(Shot(run.file(later)).at(x, y));
    if (a != b) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << first << " and " << later << " are as bright at (" << x << ", " << y
                                         << "): " << a;
}

const std::string kStartWon =
    "<tile x=\"7\" y=\"0\" type=\"game\" difficulty=\"Normal\" goal=\"150\" status=\"unlocked\" />";
const std::string kBelowSelectable =
    "<tile x=\"7\" y=\"1\" type=\"game\" difficulty=\"Normal\" goal=\"180\" status=\"selectable\" />";

TEST_F(NormalMaze, ANewMazeWonContinuedLostReplayedAndQuit)
{
    // Where the player clicks, from the game in process.
    std::map<std::string, Vector2> at =
        buttons({"mm/play", "pm/normalmode", "dm/normal", "m/continue", "nl/tomaze", "em/quit"});
    const Vector2 menuTip = newMazeTipOk();
    Singleton<vorl::GuiManager>::instance()->closeDialog();
    std::vector<Vector2> tipOk;
    for (int row = 0; row < 3; ++row) tipOk.push_back(levelTipOk(row));
    leaveGame();
    if (HasFailure()) return;
    const std::vector<int> colours = firstStackColours();

    TempDir run;
    installProgramData(run);
    const std::string config = bytesOf(startConfig());
    writeFile(run.file("config.cfg"), config);
    writeFile(run.file("xdg/Wendrath/wdr_config.cfg"), config);
    const std::string record = run.file("record.txt");
    const std::string save = run.file("data/mazes/save.maze.xml");
    const Vector2 start = mazeCellCentre(7, 0);
    const Vector2 below = mazeCellCentre(7, 1);

    // A new maze at Normal: the shipped first map, its start tile won.
    Script first;
    first.at(0).step("clock fake");
    first.at(10).click(at["mm/play"]).click(at["pm/normalmode"]).click(at["dm/normal"]).wait(5);
    first.screenshot("menutip.png").wait(1);
    first.click(menuTip).step(kPointerAside).wait(25).screenshot("new-bright.png");
    first.wait(31).screenshot("new-dim.png").wait(1);
    const int startClicked = first.frameNow() + 2;
    first.click(start).step(kPointerAside).wait(30).screenshot("cover.png").wait(1);
    // The cover for 1.5 s, then the tip, then the ready-go for 2 s.
    first.wait(80).screenshot("tip.png").wait(1);
    first.click(tipOk[0]).wait(130).screenshot("play.png").wait(1);
    lineUpRunsOfThree(first, colours, 4, [&](int burst) {
        if (burst == 1) first.screenshot("first-run.png").wait(1);
        if (burst == 4) first.screenshot("hundred.png").wait(1);
    });
    if (HasFatalFailure()) return;
    // The win melody; then the maze again.
    first.step(kPointerAside).wait(600).screenshot("won.png").wait(30).screenshot("won-dim.png").wait(1);
    first.tap("escape").wait(10).screenshot("menu.png").wait(6).step("close");
    ProgramRun result = runProgram(run, first.text(), "VORL_RECORD='" + record + "'");
    ASSERT_EQ(result.status, 0) << readFile(run.file("out.txt"));

    // No save file: Normal goes straight to the difficulties, the click
    // sounding twice.
    const std::vector<std::string> menu = menuRecord(record);
    // clang-format off
    const std::vector<std::string> opening = {
        "show SplashScreen", "hide SplashScreen",        "show MainMenu", "music menu.music.ogg 100",
        "show PlayMenu",     "click",                    "show NormalExplanation", "click",
        "click",             "show DifficultyMenu",      "hide NormalExplanation", "hide PlayMenu",
        "hide DifficultyMenu", "show Maze",              "dialog MenuTip", "hide MainMenu"};
    // clang-format on
    ASSERT_GE(menu.size(), opening.size());
    EXPECT_EQ(std::vector<std::string>(menu.begin(), menu.begin() + static_cast<long>(opening.size())), opening);
    EXPECT_TRUE(inOrder(recordLines(record), {"dialog MenuTip", "hide MainMenu", "hide Maze", "show InGame",
                                              "dialog Tip", "show ReadyGo", "hide ReadyGo", "sound winmelody.ogg 100",
                                              "hide InGame", "show Maze", "hide Maze", "show MainMenu"}));
    // The game comes once the cover has played for 1.5 s (90 frames).
    const int gameShown = frameOf(record, "show InGame");
    EXPECT_GE(gameShown - startClicked, 89);
    EXPECT_LE(gameShown - startClicked, 92);
    EXPECT_TRUE(inOrder(vorl::testkit::logEntries(result.log),
                        {"3:Loading maze", "3:Loading XML doc " + run.path() + "/data\\mazes\\maze1.maze.xml",
                         "3:New maze", "3:Loading maze .. OK"}));
    // Map 1 was the maze's: byte 2, stored with the tip's save (the tip
    // index moved on to 1).
    GameConfig expected = startConfig();
    expected.mazeNumber = 1;
    expected.difficulty = 2;
    expected.progress = GameConfig::kTutorialDone | 1;
    EXPECT_EQ(readFile(run.file("config.cfg")), bytesOf(expected));
    EXPECT_EQ(readFile(run.file("xdg/Wendrath/wdr_config.cfg")), bytesOf(expected));
    const std::string shippedMap = readFile(run.file("data/mazes/maze1.maze.xml"));
    const std::string won = savedMap(shippedMap, {kStartWon, kBelowSelectable});
    EXPECT_EQ(readFile(save), won);

    // The program again: Normal now offers the saved maze. The tile below is
    // lost and back on the maze face down; clicked, it is played again and
    // quit from the pause menu; continued once more, it waits face down.
    Script second;
    second.at(0).step("clock fake");
    second.at(10).click(at["mm/play"]).click(at["pm/normalmode"]).wait(5).screenshot("mazemenu.png").wait(1);
    second.click(at["m/continue"]).step(kPointerAside).wait(20).screenshot("continued.png").wait(1);
    second.click(below).wait(110).click(tipOk[1]).wait(130);
    for (int i = 0; i < dropsToLose(colours) + 6; ++i) second.tap("space").wait(40);
    second.wait(300).screenshot("lost.png").wait(1);
    second.click(at["nl/tomaze"]).step(kPointerAside).wait(20).screenshot("tomaze.png");
    second.wait(30).screenshot("tomaze-dim.png").wait(1);
    second.click(below).wait(110).screenshot("replay-tip.png").wait(1).click(tipOk[2]).wait(130);
    second.tap("escape").wait(5).click(at["em/quit"]).wait(10).screenshot("quit.png").wait(1);
    second.click(at["mm/play"]).click(at["pm/normalmode"]).click(at["m/continue"]).step(kPointerAside).wait(20);
    second.screenshot("after-quit.png").wait(1);
    second.click(below).wait(110).screenshot("after-quit-tip.png").wait(6).step("close");
    const std::size_t firstRunLines = recordLines(record).size();
    result = runProgram(run, second.text(), "VORL_RECORD='" + record + "'");
    ASSERT_EQ(result.status, 0) << readFile(run.file("out.txt"));

    std::vector<std::string> lines = recordLines(record);
    lines.erase(lines.begin(), lines.begin() + static_cast<long>(firstRunLines));
    EXPECT_TRUE(inOrder(
        lines, {"show MainMenu", "show PlayMenu",   "show MazeMenu",   "hide MazeMenu", "show Maze",
                "hide MainMenu", "hide Maze",       "show InGame",     "dialog Tip",    "sound losemelody.ogg 100",
                "hide InGame",   "show NormalLose", "hide NormalLose", "show Maze",     "hide Maze",
                "show InGame",   "dialog Tip",      "show EscMenu",    "hide EscMenu",  "show MainMenu",
                "show PlayMenu", "show MazeMenu",   "hide MazeMenu",   "show Maze",     "hide Maze",
                "show InGame",   "dialog Tip"}));
    EXPECT_EQ(readFile(save), won);

    const Shot afterWin(run.file("won.png"));
    const Shot afterWinDim(run.file("won-dim.png"));
    // The maze's first tip over the map; the start tile alone under the
    // arrow, blinking; the cover over it as it opens.
    EXPECT_TRUE(matchesReference(run.file("menutip.png"), kFolder, {"menutip", 140, 230, 520, 140}));
    EXPECT_TRUE(matchesReference(run.file("new-bright.png"), kFolder, {"start-arrow", 370, 70, 120, 100}));
    EXPECT_TRUE(matchesReference(run.file("new-dim.png"), kFolder, {"start-dim", 380, 80, 40, 40}));
    EXPECT_TRUE(blinks(run, "new-bright.png", "new-dim.png", 400, 100));
    EXPECT_TRUE(matchesReference(run.file("cover.png"), kFolder, {"cover", 370, 70, 60, 60}));
    // In play: the score in percent, the tile's raised difficulty; 30 %
    // after the first run of three, 100 % after the fourth.
    EXPECT_TRUE(matchesReference(run.file("play.png"), kFolder, {"play-score", 20, 60, 140, 220}));
    EXPECT_TRUE(matchesReference(run.file("first-run.png"), kFolder, {"first-run-score", 20, 85, 140, 40}));
    EXPECT_TRUE(matchesReference(run.file("hundred.png"), kFolder, {"hundred-score", 20, 85, 140, 40}));
    // Won: the start tile's face, the tile below blinking, no arrow.
    EXPECT_TRUE(matchesReference(run.file("won.png"), kFolder, {"won", 370, 70, 120, 100}));
    EXPECT_TRUE(blinks(run, "won.png", "won-dim.png", 400, 128));
    EXPECT_EQ(afterWin.at(400, 100), afterWinDim.at(400, 100));
    // Continued: the menu, then the same maze.
    EXPECT_TRUE(matchesReference(run.file("mazemenu.png"), kFolder, {"mazemenu", 400, 120, 400, 300}));
    EXPECT_TRUE(matchesReference(run.file("continued.png"), kFolder, {"continued-start", 380, 80, 40, 40}));
    EXPECT_TRUE(matchesReference(run.file("continued.png"), kFolder, {"continued-arrow-gone", 430, 80, 60, 40}));
    EXPECT_TRUE(matchesReference(run.file("continued.png"), kFolder, {"continued-below", 380, 120, 40, 40}));
    EXPECT_TRUE(matchesReference(run.file("lost.png"), kFolder, {"lost", 200, 150, 400, 300}));
    // Lost, then back: the tile below face down again; clicked, its game's
    // tip. Quit from the pause menu: the same.
    EXPECT_TRUE(matchesReference(run.file("tomaze.png"), kFolder, {"tomaze", 380, 120, 40, 40}));
    EXPECT_TRUE(blinks(run, "tomaze.png", "tomaze-dim.png", 400, 128));
    EXPECT_TRUE(matchesReference(run.file("replay-tip.png"), kFolder, {"replay-tip", 140, 200, 520, 200}));
    EXPECT_TRUE(matchesReference(run.file("after-quit.png"), kFolder, {"after-quit", 380, 120, 40, 40}));
    EXPECT_TRUE(matchesReference(run.file("after-quit-tip.png"), kFolder, {"after-quit-tip", 140, 200, 520, 200}));
    // The tip before the game; the main menu after Escape and after the
    // game quit.
    EXPECT_TRUE(matchesReference(run.file("tip.png"), kFolder, {"first-tip", 140, 200, 520, 200}));
    EXPECT_TRUE(matchesReference(run.file("menu.png"), kFolder, {"escape-menu", 20, 150, 360, 260}));
    EXPECT_TRUE(matchesReference(run.file("quit.png"), kFolder, {"quit-menu", 20, 150, 360, 260}));
    if (HasFailure()) keepScreenshots(run, kFolder);
}

// A small map in progress: its start tile won, the treasure next to it.
const std::string kSmallMap =
    "<maze>\n"
    "<tile x=\"7\" y=\"0\" type=\"game\" difficulty=\"Normal\" goal=\"45\" status=\"unlocked\" />\n"
    "<tile x=\"8\" y=\"0\" type=\"treasure\" status=\"hidden\" />\n"
    "</maze>\n";

TEST_F(NormalMaze, ASmallMapCompletedAtItsTreasure)
{
    std::map<std::string, Vector2> at = buttons({"mm/play", "pm/normalmode", "m/continue", "nmc/tomenu"});
    leaveGame();
    if (HasFailure()) return;

    TempDir run;
    installProgramData(run);
    const std::string config = bytesOf(startConfig());
    writeFile(run.file("config.cfg"), config);
    writeFile(run.file("xdg/Wendrath/wdr_config.cfg"), config);
    writeFile(run.file("data/mazes/save.maze.xml"), kSmallMap);
    const std::string record = run.file("record.txt");

    Script s;
    s.at(0).step("clock fake");
    s.at(10).click(at["mm/play"]).click(at["pm/normalmode"]).click(at["m/continue"]).step(kPointerAside).wait(20);
    s.screenshot("treasure-shown.png").wait(1);
    // The treasure opens in 1.5 s; the screen goes black over 2 s, the
    // completion screen comes and the screen lights up again over 2 s.
    s.click(mazeCellCentre(8, 0)).step(kPointerAside).wait(78).screenshot("opened.png").wait(1);
    s.wait(60).screenshot("fading.png").wait(1);
    s.wait(58).screenshot("black.png").wait(1);
    s.wait(130).screenshot("completed.png").wait(1);
    // To the menu: black over 2 s, the menu a second later.
    s.click(at["nmc/tomenu"]).step(kPointerAside).wait(60).screenshot("tomenu-fading.png").wait(1);
    s.wait(60).screenshot("tomenu-black.png").wait(1);
    s.wait(70).screenshot("menu.png").wait(5).step("close");
    const ProgramRun result = runProgram(run, s.text(), "VORL_RECORD='" + record + "'");
    ASSERT_EQ(result.status, 0) << readFile(run.file("out.txt"));

    EXPECT_TRUE(
        inOrder(recordLines(record),
                {"show MainMenu", "show PlayMenu", "show MazeMenu", "hide MazeMenu", "show Maze", "hide MainMenu",
                 "sound fanfare.ogg 100", "show NormalModeCompleted", "hide Maze", "sound buttonclic.ogg 100",
                 "hide NormalModeCompleted", "show MainMenu", "music menu.music.ogg 100"}));
    // The ending turns the treasure face down again as the maze is left.
    EXPECT_EQ(readFile(run.file("data/mazes/save.maze.xml")),
              "<maze>\n"
              "<tile x=\"7\" y=\"0\" type=\"game\" difficulty=\"Normal\" goal=\"45\" status=\"unlocked\" />\n"
              "<tile x=\"8\" y=\"0\" type=\"treasure\" status=\"selectable\" />\n"
              "</maze>\n");

    const Shot black(run.file("black.png"));
    const Shot toMenuBlack(run.file("tomenu-black.png"));
    EXPECT_TRUE(matchesReference(run.file("treasure-shown.png"), kFolder, {"treasure-shown", 380, 80, 80, 40}));
    EXPECT_TRUE(matchesReference(run.file("opened.png"), kFolder, {"treasure-opened", 420, 80, 40, 40}));
    EXPECT_TRUE(matchesReference(run.file("fading.png"), kFolder, {"treasure-fading", 380, 80, 80, 40}));
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{100, 100}, {400, 300}, {700, 500}}) {
        EXPECT_LT(brightness(black.at(x, y)), 12) << x << "," << y;
        EXPECT_LT(brightness(toMenuBlack.at(x, y)), 12) << x << "," << y;
    }
    EXPECT_TRUE(matchesReference(run.file("completed.png"), kFolder, {"completed", 200, 150, 400, 300}));
    EXPECT_TRUE(matchesReference(run.file("tomenu-fading.png"), kFolder, {"tomenu-fading", 250, 420, 300, 50}));
    EXPECT_TRUE(matchesReference(run.file("menu.png"), kFolder, {"menu", 20, 150, 360, 260}));
    if (HasFailure()) keepScreenshots(run, std::string(kFolder) + "-treasure");
}

}  // namespace
