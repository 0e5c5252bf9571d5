// The score upload from the real program, headless and scripted: a stored
// best score, the high-score panel, "hs/upload", Yes; the address the
// browser would get is in the event record, exactly and percent-encoded.
#include <gtest/gtest.h>

#include <string>

#include "Headless.h"
#include "engine/core/Singleton.h"
#include "game/config/GameConfig.h"
#include "gui/Dialog.h"
#include "gui/GuiManager.h"
#include "gui/GuiScreen.h"
#include "support/GameFixture.h"
#include "support/ProgramRun.h"

namespace {

using namespace vorl::testkit;
using vorl::Singleton;

class UploadSession : public GameTest {
protected:
    static GameConfig stored()
    {
        GameConfig config;
        config.bestScore = 3725;
        config.bestTime = 754;
        config.bestDifficulty = 3;
        config.progress = GameConfig::kTutorialDone | 4;
        return config;
    }
    void beforeStart() override { storeConfig(stored()); }
};

TEST_F(UploadSession, YesSendsTheExactEncodedAddressToTheBrowser)
{
    // Where the buttons lie, from the game in process with the same record.
    const vorl::Vector2 scores = centreOf("mm/scores");
    const vorl::Vector2 uploadButton = centreOf("hs/upload");
    clickWidget("mm/scores");
    clickWidget("hs/upload");
    const vorl::Vector2 yes = dialogButton("Yes");
    ASSERT_FALSE(HasFailure());
    Singleton<Game>::destroy();
    plat::test::reset();

    TempDir run;
    installProgramData(run);
    writeFile(run.file("config.cfg"), bytesOf(stored()));
    Script s;
    s.at(0).step("clock fake").at(10);
    s.click(scores);
    s.click(uploadButton).screenshot("dialog.png");
    s.click(yes).screenshot("after.png");
    s.wait(5).step("close");
    const std::string record = run.file("record.txt");
    const ProgramRun result = runProgram(run, s.text(), "VORL_RECORD='" + record + "'");
    ASSERT_EQ(result.status, 0) << readFile(run.file("out.txt"));

    // clang-format off
    const std::vector<std::string> expected = {
        "show SplashScreen", "hide SplashScreen", "show MainMenu", "music menu.music.ogg 100",
        "show HighScores", "click", "dialog UploadScore", "click",
        "url https://wendrath.example/ranking/wdr_upload.php?ref=2&uid=40213&score=3725&time=754"
        "&class=WDR7K2M9Q4X8B3N6&lang=eng&root=%2Fwendrath%2Fv1%2F&p=DHCF&u=hfe&z=G"};
    // clang-format on
    EXPECT_EQ(menuRecord(record), expected);
    if (HasFailure()) keepScreenshots(run, "score-upload");
}

}  // namespace
