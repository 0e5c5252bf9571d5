// The options, the pause menu and the high-score page, as a player uses
// them: the real program on the shipped data tree, driven only by scripts of
// clicks, drags and keys on the fake clock. The first run sets the volume
// with the slider, full screen on and the tips off, and leaves the options
// through the play menu; the second starts in full screen at that volume,
// plays an Arcade game straight from the ready-go, pauses it and resumes,
// quits, and sends the high score to the ranking page from a window. Checked
// through the event records, both configuration copies and regions of the
// screenshots.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "Headless.h"
#include "engine/core/Singleton.h"
#include "game/config/GameConfig.h"
#include "gui/GuiManager.h"
#include "gui/Slider.h"
#include "support/GameFixture.h"
#include "support/ProgramRun.h"
#include "support/References.h"

namespace {

using namespace vorl::testkit;
using vorl::Singleton;
using vorl::Vector2;

const char* const kFolder = "options-pause-scores";

// Off the screens' buttons and the board.
const char* const kPointerAside = "mouse 790 590";

class OptionsPauseScores : public GameTest {
protected:
    void beforeStart() override { storeConfig(startConfig()); }
    // Every tip shown once (so the options offer the tips switch), the
    // tutorial read, tips on, and a high score on record.
    static GameConfig startConfig()
    {
        GameConfig config;
        config.progress = GameConfig::kTutorialDone | GameConfig::kAllTipsShown;
        config.bestScore = 3725;
        config.bestTime = 754;
        config.bestDifficulty = 3;
        return config;
    }
    // Where a drag of the volume knob must go for that value: the knob is
    // at the value's share of the track.
    Vector2 volumeAt(int value)
    {
        auto* slider =
            dynamic_cast<vorl::Slider*>(Singleton<vorl::GuiManager>::instance()->getWidget("options/volume"));
        EXPECT_NE(slider, nullptr);
        if (slider == nullptr) return Vector2(0.0f, 0.0f);
        const Vector2 origin = slider->getAbsolutePosition();
        return Vector2(std::floor(origin.x + static_cast<float>(slider->getLength() * value) / 100.0f) + 1.0f,
                       origin.y);
    }
};

TEST_F(OptionsPauseScores, VolumeFullScreenTipsPauseAndTheScoreUpload)
{
    // Where the player clicks and drags, from the game in process; the drag
    // is tried there first.
    std::map<std::string, Vector2> at;
    for (const char* name : {"mm/options", "mm/play", "mm/scores", "options/fullscreen", "options/tips",
                             "pm/arcademode", "dm/easy", "em/play", "em/quit", "hs/upload"})
        at[name] = centreOf(name);
    clickWidget("mm/options");
    const Vector2 knob = volumeAt(100);
    const Vector2 seventy = volumeAt(70);
    const Vector2 forty = volumeAt(40);
    pointerTo(knob.x, knob.y);
    frame();
    leftButton(true);
    frame();
    pointerTo(seventy.x, seventy.y);
    frame();
    EXPECT_EQ(game()->getConfig().volume, 70);
    pointerTo(forty.x, forty.y);
    frame();
    leftButton(false);
    frame();
    EXPECT_EQ(game()->getConfig().volume, 40);
    clickWidget("mm/scores");
    clickWidget("hs/upload");
    const Vector2 yes = dialogButton("Yes");
    const Vector2 no = dialogButton("No");
    Singleton<Game>::destroy();
    plat::test::reset();
    if (HasFailure()) return;

    TempDir run;
    installProgramData(run);
    writeFile(run.file("config.cfg"), bytesOf(startConfig()));
    writeFile(run.file("xdg/Wendrath/wdr_config.cfg"), bytesOf(startConfig()));
    const std::string record = run.file("record.txt");

    // The options: the volume dragged down to 70, then 40, while the menu
    // music plays; full screen on; tips off; out through the play menu.
    Script first;
    first.at(0).step("clock fake");
    first.at(10).click(at["mm/options"]).step(kPointerAside).wait(2).screenshot("options.png").wait(1);
    first.mouse(knob).wait(1).step("press left");
    first.wait(1).mouse(seventy).wait(1).screenshot("volume-70.png");
    first.wait(1).mouse(forty).wait(1).step("release left").wait(2).step(kPointerAside).wait(1);
    first.screenshot("volume-40.png").wait(1);
    first.click(at["options/fullscreen"]).step(kPointerAside).wait(2).screenshot("fullscreen.png").wait(1);
    first.click(at["options/tips"]).step(kPointerAside).wait(2).screenshot("tips-off.png").wait(1);
    first.click(at["mm/play"]).wait(5).step("close");
    ProgramRun result = runProgram(run, first.text(), "VORL_RECORD='" + record + "'");
    ASSERT_EQ(result.status, 0) << readFile(run.file("out.txt"));

    const std::vector<std::string> opening = {"show SplashScreen", "hide SplashScreen",
                                              "show MainMenu",     "music menu.music.ogg 100",
                                              "show Options",      "click",
                                              "volume 70 70",      "volume 40 40",
                                              "window fullscreen", "show PlayMenu",
                                              "hide Options",      "click"};
    EXPECT_EQ(menuRecord(record), opening);
    GameConfig saved = startConfig();
    saved.fullScreen = 1;
    saved.volume = 40;
    saved.tips = 0;
    EXPECT_EQ(readFile(run.file("config.cfg")), bytesOf(saved));
    EXPECT_EQ(readFile(run.file("xdg/Wendrath/wdr_config.cfg")), bytesOf(saved));

    // The program again, in full screen at volume 40: Arcade on Easy with
    // no tip; three seconds of play, five paused, resumed; quit; the high
    // scores; the upload declined, then accepted.
    Script second;
    second.at(0).step("clock fake");
    second.at(10).click(at["mm/play"]).click(at["pm/arcademode"]).click(at["dm/easy"]).step(kPointerAside);
    second.wait(20).screenshot("readygo.png").wait(1);
    // The ready-go takes two seconds; then the clock runs.
    second.wait(100 + 180).screenshot("playing.png").wait(1);
    second.tap("escape").step(kPointerAside).wait(2).screenshot("paused.png").wait(1);
    second.wait(300).screenshot("still-paused.png").wait(1);
    second.click(at["em/play"]).step(kPointerAside).wait(2).screenshot("resumed.png").wait(1);
    second.tap("escape").click(at["em/quit"]).click(at["mm/scores"]).step(kPointerAside).wait(2);
    second.screenshot("scores.png").wait(1);
    second.click(at["hs/upload"]).step(kPointerAside).wait(2).screenshot("upload.png").wait(1);
    second.click(no).step(kPointerAside).wait(2).screenshot("declined.png").wait(1);
    second.click(at["hs/upload"]).click(yes).wait(5);
    // Out through the options once more: the window mode is stored.
    second.click(at["mm/options"]).click(at["mm/play"]).wait(5).step("close");
    const std::size_t firstRunLines = menuRecord(record).size();
    result = runProgram(run, second.text(), "VORL_RECORD='" + record + "'");
    ASSERT_EQ(result.status, 0) << readFile(run.file("out.txt"));

    std::vector<std::string> lines = menuRecord(record);
    lines.erase(lines.begin(), lines.begin() + static_cast<long>(firstRunLines));
    // The volume is the stored one from the start; no tip before the
    // ready-go; No leaves the page as it was; Yes first puts the game in a
    // window, then opens the exact address.
    // clang-format off
    const std::vector<std::string> expected = {
        "show SplashScreen", "hide SplashScreen", "volume 40 40", "show MainMenu", "music menu.music.ogg 100",
        "show PlayMenu", "click", "show ArcadeExplanation", "click", "show DifficultyMenu",
        "hide ArcadeExplanation", "hide PlayMenu", "hide DifficultyMenu", "hide MainMenu", "show InGame",
        "show ReadyGo", "hide ReadyGo", "music game.music.ogg 100", "show EscMenu", "hide InGame",
        "hide EscMenu", "show InGame", "click", "show EscMenu", "hide InGame", "hide EscMenu", "click",
        "show MainMenu", "music menu.music.ogg 100", "show HighScores", "click", "dialog UploadScore",
        "click", "dialog UploadScore", "click", "window windowed",
        "url https://wendrath.example/ranking/wdr_upload.php?ref=2&uid=40213&score=3725&time=754"
        "&class=WDR7K2M9Q4X8B3N6&lang=eng&root=%2Fwendrath%2Fv1%2F&p=DHCF&u=hfe&z=G",
        "show Options", "hide HighScores", "click", "show PlayMenu", "hide Options", "click"};
    // clang-format on
    EXPECT_EQ(lines, expected);
    saved.fullScreen = 0;
    EXPECT_EQ(readFile(run.file("config.cfg")), bytesOf(saved));
    EXPECT_EQ(readFile(run.file("xdg/Wendrath/wdr_config.cfg")), bytesOf(saved));

    // The knob at 100, dragged to 70 and to 40; the boxes.
    EXPECT_TRUE(matchesReference(run.file("options.png"), kFolder, {"volume-100", 540, 260, 210, 40}));
    EXPECT_TRUE(matchesReference(run.file("volume-70.png"), kFolder, {"volume-70", 540, 260, 210, 40}));
    EXPECT_TRUE(matchesReference(run.file("volume-40.png"), kFolder, {"volume-40", 540, 260, 210, 40}));
    EXPECT_TRUE(matchesReference(run.file("fullscreen.png"), kFolder, {"fullscreen-on", 450, 205, 160, 40}));
    EXPECT_TRUE(matchesReference(run.file("tips-off.png"), kFolder, {"tips-off", 450, 310, 160, 40}));
    // Straight to the ready-go; three seconds of play; paused, the board
    // gone under the menu; resumed five seconds later, the clock at eight
    // and the board back.
    EXPECT_TRUE(matchesReference(run.file("readygo.png"), kFolder, {"readygo", 210, 320, 380, 110}));
    EXPECT_TRUE(matchesReference(run.file("playing.png"), kFolder, {"time-3", 20, 165, 140, 40}));
    EXPECT_TRUE(matchesReference(run.file("playing.png"), kFolder, {"board", 250, 430, 300, 150}));
    EXPECT_TRUE(matchesReference(run.file("paused.png"), kFolder, {"paused-menu", 220, 160, 360, 260}));
    EXPECT_TRUE(matchesReference(run.file("paused.png"), kFolder, {"paused-board", 250, 430, 300, 150}));
    EXPECT_TRUE(matchesReference(run.file("paused.png"), kFolder, {"paused-panel", 20, 60, 140, 240}));
    EXPECT_TRUE(matchesReference(run.file("still-paused.png"), kFolder, {"paused-board", 250, 430, 300, 150}));
    EXPECT_TRUE(matchesReference(run.file("resumed.png"), kFolder, {"time-8", 20, 165, 140, 40}));
    EXPECT_TRUE(matchesReference(run.file("resumed.png"), kFolder, {"board", 250, 430, 300, 150}));
    // The high score on record; the question; No, and the page as before.
    EXPECT_TRUE(matchesReference(run.file("scores.png"), kFolder, {"high-score", 430, 200, 340, 70}));
    EXPECT_TRUE(matchesReference(run.file("upload.png"), kFolder, {"upload-question", 135, 225, 530, 150}));
    EXPECT_TRUE(matchesReference(run.file("declined.png"), kFolder, {"declined", 135, 225, 530, 150}));
    if (HasFailure()) keepScreenshots(run, kFolder);
}

}  // namespace
