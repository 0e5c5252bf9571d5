// A player's first sessions with Arcade, end to end: the real program on the
// shipped data tree, started with no configuration files, driven only by
// scripts of clicks, drags and keys on the fake clock, in three runs in one
// program folder. The first only starts the program. The second goes
// through the tutorial to a game on Easy: a run of three lined up by
// dragging the inner ring, then the top hole left to fill until the game is
// lost with a new best score. The third is a restart that shows that score
// again. Each is checked through its event record, the configuration it
// leaves and regions of its screenshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Headless.h"
#include "engine/core/Singleton.h"
#include "game/config/GameConfig.h"
#include "gui/GuiManager.h"
#include "gui/Widget.h"
#include "support/GameFixture.h"
#include "support/PlayPlans.h"
#include "support/ProgramRun.h"
#include "support/References.h"

namespace {

using namespace vorl::testkit;
using vorl::Singleton;
using vorl::Vector2;

const char* const kFolder = "arcade-first-run";

std::string hex(const std::string& bytes)
{
    static const char* const digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char b : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::uint32_t littleEndianAt(const std::string& bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
    return value;
}

class ArcadeFirstRun : public GameTest {
protected:
    // A widget's area on the screen, as the game in process lays it out.
    Region regionOf(const std::string& name, const std::string& widget, int grow = 0)
    {
        vorl::Widget* w = Singleton<vorl::GuiManager>::instance()->getWidget(widget);
        EXPECT_NE(w, nullptr) << widget;
        if (w == nullptr) return {name, 0, 0, 1, 1};
        const vorl::Rect r = w->getAbsoluteRect();
        const int left = std::max(0, static_cast<int>(r.left) - grow);
        const int top = std::max(0, static_cast<int>(r.top) - grow);
        const int right = std::min(800, static_cast<int>(r.right) + grow);
        const int bottom = std::min(600, static_cast<int>(r.bottom) + grow);
        return {name, left, top, right - left, bottom - top};
    }
};

TEST_F(ArcadeFirstRun, ARunOfThreeALostGameAndItsHighScoreKeptOverARestart)
{
    // Where the player clicks and what the checks look at, as the screens
    // lay them out (the game in process, before the program runs).
    std::map<std::string, Vector2> at;
    for (const char* name : {"mm/play", "mm/scores", "pm/arcademode", "t/next", "dm/easy", "al/tomenu"})
        at[name] = centreOf(name);
    // The in-game score's six digits.
    const Region score{"score", 30, 92, 120, 34};
    const Region lostScore = regionOf("lost-score", "al/score", 2);
    const Region lostTime = regionOf("lost-time", "al/time", 2);
    const Region newRecord = regionOf("new-record", "al/newrecord");
    const Vector2 ranking = centreOf("al/addtoranking");
    const Region addToRanking{"add-to-ranking", static_cast<int>(ranking.x) - 120, static_cast<int>(ranking.y) - 15,
                              240, 30};
    // The record's three lines in the high-score panel.
    const Region highScore{"high-score", 510, 200, 180, 70};
    game()->getConfig().progress = GameConfig::kTutorialDone;
    game()->loadLevel(Game::kArcade);
    const Vector2 ok = dialogButton("OK");
    const vorl::Rect window = dialogRect();
    const Region tip{"tip", static_cast<int>(window.left), static_cast<int>(window.top),
                     static_cast<int>(window.right - window.left), static_cast<int>(window.bottom - window.top)};
    Singleton<Game>::destroy();
    plat::test::reset();
    const std::vector<int> colours = firstStackColours();

    TempDir run;
    installProgramData(run);
    const std::string programCopy = run.file("config.cfg");
    const std::string userCopy = run.file("xdg/Wendrath/wdr_config.cfg");
    ASSERT_FALSE(fileExists(programCopy) || fileExists(userCopy));

    // The first start, with no configuration: the splash, then the main
    // menu with its music, and both copies written with the first bytes.
    Script start;
    start.at(0).step("clock fake").screenshot("splash.png");
    start.at(10).screenshot("menu.png").wait(5).step("close");
    const std::string startRecord = run.file("record-start.txt");
    ProgramRun result = runProgram(run, start.text(), "VORL_RECORD='" + startRecord + "'");
    ASSERT_EQ(result.status, 0) << readFile(run.file("out.txt"));
    EXPECT_EQ(menuRecord(startRecord), (std::vector<std::string>{"show SplashScreen", "hide SplashScreen",
                                                                 "show MainMenu", "music menu.music.ogg 100"}));
    const std::string defaults = "00 64 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 00 01 32 00 00 00";
    EXPECT_EQ(hex(readFile(programCopy)), defaults);
    EXPECT_EQ(hex(readFile(userCopy)), defaults);
    EXPECT_TRUE(matchesReference(Shot(run.file("splash.png")), kFolder, {"splash", 90, 240, 620, 110}));
    EXPECT_TRUE(matchesReference(Shot(run.file("menu.png")), kFolder, {"main-menu", 20, 150, 360, 260}));

    // The second start: Play, Arcade opens the tutorial; Next through its
    // pages and out; Arcade again, Easy, the first tip; ready, go.
    Script s;
    s.at(0).step("clock fake").at(10);
    s.click(at["mm/play"]);
    s.click(at["pm/arcademode"]).screenshot("tutorial.png");
    for (int page = 1; page < 6; ++page) s.click(at["t/next"]);
    s.screenshot("tutorial-last.png").wait(1);
    s.click(at["t/next"]);
    s.click(at["pm/arcademode"]);
    s.click(at["dm/easy"]).screenshot("tip.png");
    s.click(ok).wait(30).screenshot("readygo.png");
    // Two seconds of ready-go, then the first gem slides in from the queue
    // for a second and falls ten pixels a second.
    s.wait(100).wait(30).screenshot("sliding.png");
    s.wait(60).screenshot("falling.png");
    s.wait(60).screenshot("falling-later.png");
    // The first gems lined up by turning the inner ring, each dropped fast:
    // the third of a colour makes a run of three.
    const int lineUpStarts = s.frameNow();
    lineUpRunsOfThree(s, colours, 1);
    if (HasFatalFailure()) return;
    // Then every gem dropped into the unturned column at the top until it
    // is full.
    std::size_t used = 0;
    for (int seen[6] = {}; used < colours.size() && ++seen[colours[used]] < 3;) ++used;
    const std::vector<int> rest(colours.begin() + static_cast<long>(used) + 1, colours.end());
    ASSERT_FALSE(rest[0] == rest[1] && rest[1] == rest[2]) << "the top column would crunch";
    for (int i = dropsToLose(rest); i > 0; --i) s.tap("space").wait(40);
    s.wait(20).screenshot("smile.png");
    s.wait(200).screenshot("lost.png");
    s.click(at["al/tomenu"]);
    s.click(at["mm/scores"]).wait(5).screenshot("scores.png");
    s.wait(5).step("close");
    // The same run twice: the first tells in which frames the score counts
    // up, the second takes the screenshots of those frames as well.
    const std::string started = readFile(programCopy);
    const std::string dryRecord = run.file("record-dry.txt");
    result = runProgram(run, s.text(), "VORL_RECORD='" + dryRecord + "'");
    ASSERT_EQ(result.status, 0) << readFile(run.file("out.txt"));
    const int countStarts = frameOf(dryRecord, "sound counterincrease.ogg 100");
    ASSERT_GT(countStarts, lineUpStarts);
    const int crunch = frameOf(dryRecord, "sound skullstunt.ogg 100");
    ASSERT_GT(crunch, lineUpStarts);
    writeFile(programCopy, started);
    writeFile(userCopy, started);
    Script shots;
    shots.at(crunch + 6).screenshot("crunch.png");
    for (int f = countStarts; f <= countStarts + 10; ++f) shots.at(f).screenshot("count-" + std::to_string(f) + ".png");
    const std::string record = run.file("record.txt");
    result = runProgram(run, mergedScript(s, shots), "VORL_RECORD='" + record + "'");
    ASSERT_EQ(result.status, 0) << readFile(run.file("out.txt"));
    // The same, frame by frame.
    EXPECT_EQ(readFile(record), readFile(dryRecord));

    EXPECT_TRUE(inOrder(recordLines(record), {"show MainMenu",
                                              "music menu.music.ogg 100",
                                              "show PlayMenu",
                                              "show Tutorial",
                                              "hide Tutorial",
                                              "show DifficultyMenu",
                                              "hide MainMenu",
                                              "show InGame",
                                              "dialog Tip",
                                              "show ReadyGo",
                                              "sound readygo.ogg 100",
                                              "hide ReadyGo",
                                              "music game.music.ogg 100",
                                              "sound gemfix.ogg 100",
                                              "sound skullstunt.ogg 100",
                                              "sound gemexplode.ogg 100",
                                              "sound counterincrease.ogg 100",
                                              "sound gembreak.ogg 100",
                                              "sound losemelody.ogg 100",
                                              "hide InGame",
                                              "show ArcadeLose",
                                              "hide ArcadeLose",
                                              "show MainMenu",
                                              "show HighScores"}));
    // The ready-go lasts two seconds.
    const int readyShown = frameOf(record, "show ReadyGo");
    const int readyHidden = frameOf(record, "hide ReadyGo");
    EXPECT_NEAR(readyHidden - readyShown, 120, 2);
    // Space drops the first gem fast: it is at rest a few frames later,
    // where its slow fall would take many seconds.
    const int firstDrop = frameOf(record, "sound gemfix.ogg 100");
    EXPECT_GT(firstDrop, lineUpStarts);
    EXPECT_LT(firstDrop, lineUpStarts + 30);
    // The run of three counts up by five points a frame: nine frames in a
    // row, each with its sound, and none after.
    const std::vector<int> counting = framesOf(record, "sound counterincrease.ogg 100");
    ASSERT_EQ(counting.size(), 9u);
    for (std::size_t i = 1; i < counting.size(); ++i) EXPECT_EQ(counting[i], counting[0] + static_cast<int>(i));
    EXPECT_EQ(framesOf(record, "sound skullstunt.ogg 100").size(), 1u);
    EXPECT_EQ(framesOf(record, "sound bonus.ogg 100").size(), 0u);

    // What the player saw.
    const Shot tutorial(run.file("tutorial.png"));
    EXPECT_TRUE(matchesReference(tutorial, kFolder, {"tutorial-first-page", 120, 160, 560, 300}));
    // Its last page's button reads Exit.
    const Region button{"tutorial-exit", static_cast<int>(at["t/next"].x) - 70, static_cast<int>(at["t/next"].y) - 20,
                        140, 40};
    EXPECT_TRUE(matchesReference(Shot(run.file("tutorial-last.png")), kFolder, button));
    EXPECT_TRUE(matchesReference(Shot(run.file("tip.png")), kFolder, tip));
    EXPECT_TRUE(matchesReference(Shot(run.file("readygo.png")), kFolder, {"ready", 200, 320, 400, 110}));
    // The first gem on its way: sliding out of the queue, then in the chute
    // above the wheel, a little lower a second later.
    EXPECT_TRUE(matchesReference(Shot(run.file("sliding.png")), kFolder, {"sliding", 0, 0, 430, 60}));
    EXPECT_TRUE(matchesReference(Shot(run.file("falling.png")), kFolder, {"falling", 370, 20, 60, 130}));
    EXPECT_TRUE(matchesReference(Shot(run.file("falling-later.png")), kFolder, {"falling-later", 370, 20, 60, 130}));
    // The score before the count-up, on its way and at its end: the points
    // moved in a frame are drawn in the next.
    const auto countShot = [&](int f) { return Shot(run.file("count-" + std::to_string(f) + ".png")); };
    for (int i : {0, 1, 2, 5, 9, 10}) {
        char name[32];
        std::snprintf(name, sizeof name, "score-%06d", std::min(45, 5 * i));
        SCOPED_TRACE(name);
        EXPECT_TRUE(
            matchesReference(countShot(counting[0] + i), kFolder, {name, score.x, score.y, score.width, score.height}));
    }
    // The run bursts and the skull crunches.
    EXPECT_TRUE(matchesReference(Shot(run.file("crunch.png")), kFolder, {"skull-crunch", 320, 225, 170, 235}));
    // Lost: the skull smiles, then the result with the new record.
    EXPECT_TRUE(matchesReference(Shot(run.file("smile.png")), kFolder, {"skull-smile", 340, 300, 120, 130}));
    const Shot lost(run.file("lost.png"));
    EXPECT_TRUE(matchesReference(lost, kFolder, lostScore));
    EXPECT_TRUE(matchesReference(lost, kFolder, lostTime));
    EXPECT_TRUE(matchesReference(lost, kFolder, newRecord));
    EXPECT_TRUE(matchesReference(lost, kFolder, addToRanking));
    const Shot scores(run.file("scores.png"));
    EXPECT_TRUE(matchesReference(scores, kFolder, highScore));

    // Both copies: the best score at offset 4, its seconds at 8, made on
    // Easy (byte 20), the tutorial done and the next tip row 1 (byte 18).
    const std::string written = readFile(programCopy);
    ASSERT_EQ(written.size(), 24u);
    EXPECT_EQ(readFile(userCopy), written);
    const std::uint32_t seconds = littleEndianAt(written, 8);
    const int played = (frameOf(record, "sound gembreak.ogg 100") - frameOf(record, "music game.music.ogg 100")) / 60;
    // The play time gains a second each time more than one has passed; the
    // seconds kept are the 00:09 the result and the high scores show.
    EXPECT_GE(static_cast<int>(seconds), played - 2);
    EXPECT_LE(static_cast<int>(seconds), played);
    EXPECT_EQ(seconds, 9u);
    GameConfig expected;
    expected.bestScore = 45;
    expected.bestTime = seconds;
    expected.bestDifficulty = 1;
    expected.progress = 0x81;
    expected.difficulty = 1;
    EXPECT_EQ(hex(written), hex(bytesOf(expected)));
    EXPECT_EQ(littleEndianAt(written, 4), 45u);
    EXPECT_EQ(static_cast<unsigned char>(written[18]), 0x81);
    EXPECT_EQ(static_cast<unsigned char>(written[20]), 1);

    // The third start: the high scores show the same record.
    Script again;
    again.at(0).step("clock fake").at(10);
    again.click(at["mm/scores"]).wait(5).screenshot("scores-again.png").wait(5).step("close");
    result = runProgram(run, again.text());
    ASSERT_EQ(result.status, 0) << readFile(run.file("out.txt"));
    EXPECT_TRUE(matchesReference(Shot(run.file("scores-again.png")), kFolder, highScore));
    EXPECT_EQ(readFile(programCopy), written);
    EXPECT_EQ(readFile(userCopy), written);
    if (HasFailure()) keepScreenshots(run, kFolder);
}

}  // namespace
