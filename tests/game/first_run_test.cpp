// A player's first session, end to end: the real program on the shipped data
// tree with no configuration files, driven only by a script of mouse clicks
// and keys on the fake clock. Splash, main menu and its music, the tutorial
// that the first Arcade press opens, Arcade on Easy with its first tip, the
// pause menu, a lost game, back to the menu and the high scores. The run is
// checked through its event record, its screenshots and the configuration
// it leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "Headless.h"
#include "engine/core/Singleton.h"
#include "game/config/GameConfig.h"
#include "gui/Button.h"
#include "gui/GuiScreen.h"
#include "support/GameFixture.h"
#include "support/ProgramRun.h"

namespace {

using namespace vorl::testkit;
using vorl::Singleton;
using vorl::Vector2;

class FirstSession : public GameTest {
protected:
    // The OK button of the first tip's dialog, as the game in process lays
    // it out.
    Vector2 firstTipOk()
    {
        game()->getConfig().progress = 0;
        game()->getConfig().tips = 1;
        game()->loadLevel(Game::kArcade);
        return dialogButton("OK");
    }
};

TEST_F(FirstSession, ThroughTheTutorialToALostArcadeGameAndTheHighScores)
{
    // Where the player clicks, as the screens lay the buttons out (the game
    // in process, before the program runs).
    std::map<std::string, Vector2> at;
    for (const char* name : {"mm/play", "mm/scores", "pm/arcademode", "t/next", "dm/easy", "em/play", "al/tomenu"})
        at[name] = centreOf(name);
    const Vector2 ok = firstTipOk();
    Singleton<Game>::destroy();
    plat::test::reset();

    Script s;
    s.at(0).step("clock fake").screenshot("splash.png");
    s.at(10).screenshot("menu.png");
    s.at(20);
    s.click(at["mm/play"]);
    s.click(at["pm/arcademode"]).screenshot("tutorial-0.png");
    for (int page = 1; page < 6; ++page) s.click(at["t/next"]);
    s.screenshot("tutorial-5.png");
    s.click(at["t/next"]);
    s.click(at["pm/arcademode"]).screenshot("difficulty.png");
    s.click(at["dm/easy"]).screenshot("tip.png");
    s.click(ok).wait(30).screenshot("readygo.png");
    // The ready-go takes two seconds; then the first gem comes.
    s.wait(130).screenshot("play.png");
    s.step("mouse 400 560").wait(1).tap("escape").screenshot("pause.png");
    s.click(at["em/play"]);
    // Every gem dropped fast into the unturned wheels: the top fills soon.
    for (int i = 0; i < 100; ++i) s.tap("space");
    s.wait(60).screenshot("lost.png");
    s.click(at["al/tomenu"]);
    s.click(at["mm/scores"]).wait(5).screenshot("scores.png");
    s.wait(10).step("close");

    TempDir run;
    installProgramData(run);
    const std::string record = run.file("record.txt");
    const ProgramRun result = runProgram(run, s.text(), "VORL_RECORD='" + record + "'");
    ASSERT_EQ(result.status, 0) << readFile(run.file("out.txt"));

    const std::vector<std::string> expected = {
        "show SplashScreen", "hide SplashScreen", "show MainMenu", "music menu.music.ogg 100",
        // Play, then Arcade: the tutorial instead of the game.
        "show PlayMenu", "click", "show ArcadeExplanation", "click", "show Tutorial",
        // Next five times and Exit: no clicks.
        "hide Tutorial",
        // Arcade again, Easy: the game with its first tip.
        "click", "show DifficultyMenu", "hide ArcadeExplanation", "hide PlayMenu", "hide DifficultyMenu",
        "hide MainMenu", "show InGame", "dialog Tip",
        // OK: ready, go, and the game's music.
        "show ReadyGo", "hide ReadyGo", "music game.music.ogg 100",
        // Escape and back.
        "show EscMenu", "hide InGame", "hide EscMenu", "show InGame", "click",
        // Lost.
        "hide InGame", "show ArcadeLose",
        // To the menu with its music, then the high scores.
        "hide ArcadeLose", "show MainMenu", "music menu.music.ogg 100", "click", "show HighScores", "click"};
    EXPECT_EQ(menuRecord(record), expected);

    // What the player saw at each stage.
    struct Probe {
        const char* shot;
        const char* what;
        int x;
        int y;
        std::uint32_t rgb;
    };
    const Probe probes[] = {
        {"splash.png", "the golden title", 240, 330, 0xC68423},
        {"menu.png", "the main menu's panel", 100, 390, 0x150E3D},
        {"menu.png", "no panel beside it", 470, 390, 0x3F2971},
        {"tutorial-0.png", "the tutorial's panel", 200, 300, 0x231954},
        {"tutorial-0.png", "its page button", 350, 420, 0x148792},
        {"tutorial-5.png", "the last page's picture", 360, 240, 0xC9C3E1},
        {"tutorial-5.png", "its page button", 350, 420, 0x148792},
        {"difficulty.png", "the difficulty panel", 470, 390, 0x150E3D},
        {"tip.png", "the tip over the board", 380, 320, 0x221A4E},
        {"readygo.png", "READY", 260, 380, 0xECA034},
        {"play.png", "the skull", 380, 326, 0xFFFDF6},
        {"pause.png", "the board hidden", 380, 326, 0x1F164E},
        {"pause.png", "the pause panel", 300, 300, 0x231953},
        {"lost.png", "the board hidden", 380, 328, 0x20164E},
        {"lost.png", "the result panel", 386, 424, 0x150E3D},
        {"scores.png", "the high-score panel", 600, 220, 0x2E2063},
        {"scores.png", "the main menu's panel", 100, 390, 0x150E3D},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(std::string(p.shot) + ": " + p.what);
        const Shot shot(run.file(p.shot));
        ASSERT_TRUE(shot.ok());
        EXPECT_TRUE(shot.near(p.x, p.y, p.rgb));
    }

    // Both copies: the tutorial done, the next tip is row 1, Easy chosen.
    GameConfig config;
    config.progress = GameConfig::kTutorialDone | 1;
    config.difficulty = 1;
    EXPECT_EQ(readFile(run.file("config.cfg")), bytesOf(config));
    EXPECT_EQ(readFile(run.file("xdg/Wendrath/wdr_config.cfg")), bytesOf(config));

    if (HasFailure()) keepScreenshots(run, "first-run");

    // The log closes with its footer.
    const std::string footer = "</font>\n</body>\n</html>\n";
    ASSERT_GE(result.log.size(), footer.size());
    EXPECT_EQ(result.log.substr(result.log.size() - footer.size()), footer);
    const auto entries = vorl::testkit::logEntries(result.log);
    for (const std::string& entry : entries)
        EXPECT_TRUE(entry.rfind("3:", 0) == 0 || entry.rfind("2:", 0) == 0) << entry;
}

// Yellow text (the over look of the menus' text buttons) within half-sizes
// (hw, hh) of a point.
int yellowPixels(const Shot& shot, const Vector2& centre, int hw, int hh)
{
    int count = 0;
    const int cx = static_cast<int>(centre.x), cy = static_cast<int>(centre.y);
    for (int y = std::max(0, cy - hh); y <= std::min(599, cy + hh); ++y)
        for (int x = std::max(0, cx - hw); x <= std::min(799, cx + hw); ++x) {
            const std::uint32_t c = shot.at(x, y);
            if ((c >> 16) > 200 && ((c >> 8) & 0xFF) > 170 && (c & 0xFF) < 120) ++count;
        }
    return count;
}

TEST_F(FirstSession, AMenuButtonLooksIdleOnceThePointerHasGoneWhileItCouldNotSeeIt)
{
    std::map<std::string, Vector2> at;
    for (const char* name :
         {"mm/play", "mm/scores", "pm/arcademode", "t/next", "dm/easy", "em/play", "em/quit", "hs/others"})
        at[name] = centreOf(name);
    const Vector2 ok = firstTipOk();
    Singleton<Game>::destroy();
    plat::test::reset();

    Script s;
    s.at(0).step("clock fake").at(20);
    s.click(at["mm/play"]).click(at["pm/arcademode"]);
    for (int page = 0; page < 6; ++page) s.click(at["t/next"]);
    s.click(at["pm/arcademode"]).click(at["dm/easy"]).click(ok).wait(160);
    // Paused, resumed with the pointer on "RESUME", paused again with the
    // pointer on the board: the pause menu was hidden when it left.
    s.step("mouse 400 560").wait(1).tap("escape");
    s.click(at["em/play"]).wait(20);
    s.step("mouse 400 560").wait(1).tap("escape").screenshot("pause-again.png");
    s.wait(2).step("mouse 400 " + std::to_string(static_cast<int>(at["em/play"].y))).wait(2);
    s.screenshot("pause-pointer-on-resume.png").wait(2);
    // The world ranking's question opens over its button.
    s.click(at["em/quit"]).click(at["mm/scores"]).click(at["hs/others"]).wait(5).screenshot("question.png");
    s.wait(10).step("close");

    TempDir run;
    installProgramData(run);
    const ProgramRun result = runProgram(run, s.text());
    ASSERT_EQ(result.status, 0) << readFile(run.file("out.txt"));

    const Shot again(run.file("pause-again.png"));
    const Shot onResume(run.file("pause-pointer-on-resume.png"));
    const Shot question(run.file("question.png"));
    ASSERT_TRUE(again.ok() && onResume.ok() && question.ok());
    EXPECT_EQ(yellowPixels(again, at["em/play"], 70, 9), 0);
    EXPECT_GT(yellowPixels(onResume, Vector2(400.0f, at["em/play"].y), 70, 9), 40);
    // Only the end of "WORLD RANKING" shows beside the question's window.
    EXPECT_EQ(yellowPixels(question, Vector2(at["hs/others"].x + 95.0f, at["hs/others"].y), 20, 9), 0);
    if (HasFailure()) keepScreenshots(run, "stale-hover");
}

}  // namespace
