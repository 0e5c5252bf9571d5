// A Puzzle game end to end: the real program on the shipped data tree, for
// a player who has done the tutorial and chose Extreme (Puzzle plays at the
// chosen difficulty's speed), driven only by a script of clicks, drags and
// keys on the fake clock. The Puzzle tip the first time; a full board on which nothing
// falls until Space; each Space one gem, fast; a gem that waits above the
// full top hole until a free one is turned there; the board cleared to
// "PuzzleWin"; and "pw/retry" laying a new board. The drags and drops are
// planned on the same game run in process, with the same configuration
// and the same inputs frame by frame, and written into the script as they
// are played there.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Headless.h"
#include "engine/core/Singleton.h"
#include "game/board/Gem.h"
#include "game/board/Level.h"
#include "game/board/PuzzleLayout.h"
#include "game/board/Wheel.h"
#include "game/config/GameConfig.h"
#include "game/modes/GameLogic.h"
#include "gui/GuiManager.h"
#include "support/GameFixture.h"
#include "support/ProgramRun.h"
#include "support/PuzzlePlanner.h"
#include "support/References.h"

namespace {

using namespace vorl::testkit;
using vorl::Singleton;
using vorl::Vector2;

const char* const kFolder = "puzzle";

class PuzzleSession : public PuzzleTwin {
protected:
    static GameConfig startConfig()
    {
        GameConfig config;
        config.progress = GameConfig::kTutorialDone;
        config.difficulty = 4;
        return config;
    }
    void beforeStart() override { storeConfig(startConfig()); }

    // No run of three along a ring and no column of three that match.
    ::testing::AssertionResult fullWithNothingReady()
    {
        const BoardModel b = boardNow();
        if (b.gemCount() != 80) return ::testing::AssertionFailure() << b.gemCount() << " gems on the board";
        for (int ring = 0; ring < 3; ++ring) {
            const std::string& r = b.holes[static_cast<std::size_t>(ring)];
            for (std::size_t h = 0; h < r.size(); ++h)
                if (r[h] == r[(h + 1) % r.size()] && r[h] == r[(h + 2) % r.size()])
                    return ::testing::AssertionFailure() << "three alike in ring " << ring << ": " << r;
        }
        for (int angle = 0; angle < 360; angle += 18) {
            const char o = codeOf(wheel(0)->gemAt(angle));
            if (o == codeOf(wheel(1)->gemAt(angle)) && o == codeOf(wheel(2)->gemAt(angle)))
                return ::testing::AssertionFailure() << "a column of three at " << angle;
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(PuzzleSession, TheTipAFullBoardDropsAWaitingGemAClearedBoardAndANewOne)
{
    // Where the player clicks and what the checks look at, as the screens
    // lay them out.
    std::map<std::string, Vector2> at;
    for (const char* name : {"mm/play", "pm/puzzlemode", "pw/retry"}) at[name] = centreOf(name);

    // The game in process, played and written down.
    run(10);
    click(at["mm/play"]);
    click(at["pm/puzzlemode"]);
    ASSERT_NE(Singleton<vorl::GuiManager>::instance()->getTopDialog(), nullptr) << "no tip";
    const vorl::Rect tipWindow = dialogRect();
    const Vector2 ok = dialogButton("OK");
    // Shown once: both copies of the configuration say so at once.
    GameConfig tipShown = startConfig();
    tipShown.progress |= GameConfig::kPuzzleTipShown;
    EXPECT_EQ(readFile(programConfigFile()), bytesOf(tipShown));
    EXPECT_EQ(readFile(perUserConfigFile()), bytesOf(tipShown));
    screenshot("tip.png");
    run(1);
    click(ok);
    ASSERT_TRUE(runUntil([&] { return mode()->isRunning(); }, 300)) << "play never began";
    run(5);
    screenshot("board.png");
    EXPECT_TRUE(fullWithNothingReady());
    const std::array<std::string, 3> firstBoard = {ringCodes(0), ringCodes(1), ringCodes(2)};
    // Nothing falls by itself.
    run(120);
    EXPECT_EQ(level()->getFallingGem(), nullptr);
    EXPECT_EQ(level()->getRunningSlide(), nullptr);
    screenshot("still.png");
    // Space: a gem comes at once and waits above the full top hole, its
    // middle 12 pixels above the outer wheel.
    const int firstSpace = frameNumber();
    tap("space");
    ASSERT_TRUE(runUntil([&] { return level()->getFallingGem() != nullptr; }, 30));
    run(40);
    ASSERT_NE(level()->getFallingGem(), nullptr);
    EXPECT_FLOAT_EQ(level()->getFallingGem()->getRect().getCenter().y, wheel(0)->getRect().top - 12.0f);
    screenshot("waiting.png");
    run(60);
    ASSERT_NE(level()->getFallingGem(), nullptr);
    EXPECT_FLOAT_EQ(level()->getFallingGem()->getRect().getCenter().y, wheel(0)->getRect().top - 12.0f);
    // Then the board played to its end: the turns let the waiting gem in.
    std::string why;
    ASSERT_TRUE(clearPuzzleBoard(20000, why)) << why << "\n"
                                              << ringCodes(0) << "\n"
                                              << ringCodes(1) << "\n"
                                              << ringCodes(2);
    // The win melody, then the result over the board.
    ASSERT_TRUE(runUntil([&] { return screenShown("PuzzleWin"); }, 600));
    const std::string finalScore = label("InGame", "ig/score");
    EXPECT_EQ(label("PuzzleWin", "al/score"), finalScore);
    EXPECT_EQ(label("PuzzleWin", "al/time"), label("InGame", "ig/time"));
    mouse(Vector2(790.0f, 590.0f));
    run(30);
    screenshot("won.png");
    run(1);
    // Again: a new board, as full; the tips go on from the row they were
    // at (the Puzzle tip is shown once).
    click(at["pw/retry"]);
    ASSERT_NE(mode(), nullptr);
    ASSERT_NE(Singleton<vorl::GuiManager>::instance()->getTopDialog(), nullptr) << "no tip";
    const vorl::Rect againWindow = dialogRect();
    screenshot("tip-again.png");
    run(1);
    click(dialogButton("OK"));
    ASSERT_TRUE(runUntil([&] { return mode()->isRunning(); }, 300)) << "play never began again";
    run(5);
    screenshot("again.png");
    EXPECT_TRUE(fullWithNothingReady());
    EXPECT_NE((std::array<std::string, 3>{ringCodes(0), ringCodes(1), ringCodes(2)}), firstBoard);
    run(5);
    const int closing = frameNumber();
    step("close");
    const auto planned = framedRecord(dir.file("record.txt"));
    Singleton<Game>::destroy();
    plat::test::reset();

    // The program, from the script, in a folder with the same configuration.
    TempDir program;
    installProgramData(program);
    writeFile(program.file("config.cfg"), bytesOf(startConfig()));
    writeFile(program.file("xdg/Wendrath/wdr_config.cfg"), bytesOf(startConfig()));
    const std::string record = program.file("record.txt");
    const ProgramRun result = runProgram(program, script().text(), "VORL_RECORD='" + record + "'");
    ASSERT_EQ(result.status, 0) << readFile(program.file("out.txt"));

    // It went as the game in process went, frame by frame, to its close.
    const auto seen = framedRecord(record);
    ASSERT_GE(seen.size(), planned.size());
    for (std::size_t i = 0; i < planned.size(); ++i)
        ASSERT_EQ(seen[i], planned[i]) << "the program parts from the game in process at line " << i;
    for (std::size_t i = planned.size(); i < seen.size(); ++i) EXPECT_EQ(seen[i].first, closing) << seen[i].second;

    const std::vector<std::string> texts = recordLines(record);
    const auto count = [&](const std::string& text) { return std::count(texts.begin(), texts.end(), text); };
    // A tip before each game, and the rest of the way.
    EXPECT_EQ(count("dialog Tip"), 2);
    // clang-format off
    const std::vector<std::string> landmarks = {
        "show PlayMenu", "hide MainMenu", "show InGame", "dialog Tip", "show ReadyGo", "hide ReadyGo",
        "music game.music.ogg 100", "sound skullstunt.ogg 100", "sound gemfix.ogg 100",
        "sound winmelody.ogg 100", "hide InGame", "show PuzzleWin", "hide PuzzleWin", "show InGame",
        "dialog Tip", "show ReadyGo", "hide ReadyGo"};
    // clang-format on
    EXPECT_TRUE(inOrder(texts, landmarks));

    // Each Space lets one gem go, fast: it is at rest a few frames after
    // the key comes up (a slow fall to the wheel would take seconds); the
    // first waits above the wheel until a run has burst and a turn has
    // brought a free hole to the top.
    const std::vector<int> spaces = framesOf(program.file("script.txt"), "key up space");
    const std::vector<int> atRest = framesOf(record, "sound gemfix.ogg 100");
    ASSERT_GE(spaces.size(), 2u);
    ASSERT_EQ(atRest.size(), spaces.size());
    EXPECT_EQ(spaces[0], firstSpace + 1);
    const std::vector<int> bursts = framesOf(record, "sound skullstunt.ogg 100");
    const std::vector<int> turns = framesOf(record, "sound roce.loop.ogg 40");
    ASSERT_FALSE(bursts.empty());
    ASSERT_FALSE(turns.empty());
    EXPECT_GT(atRest[0], spaces[0] + 100);
    const auto between = [](const std::vector<int>& frames, int after, int before) {
        return std::any_of(frames.begin(), frames.end(), [&](int f) { return f > after && f < before; });
    };
    EXPECT_TRUE(between(bursts, spaces[0], atRest[0]));
    EXPECT_TRUE(between(turns, spaces[0], atRest[0]));
    for (std::size_t i = 1; i < spaces.size(); ++i) {
        EXPECT_GT(atRest[i], spaces[i]);
        EXPECT_LT(atRest[i], spaces[i] + 20) << "gem " << i;
        if (i + 1 < spaces.size()) {
            EXPECT_LT(atRest[i], spaces[i + 1]);
        }
    }
    EXPECT_LT(atRest[0], spaces[1]);

    // Both copies: the Puzzle tip shown, and one tip row further for the
    // second game.
    GameConfig afterwards = startConfig();
    afterwards.progress = GameConfig::kTutorialDone | GameConfig::kPuzzleTipShown | 1;
    EXPECT_EQ(readFile(program.file("config.cfg")), bytesOf(afterwards));
    EXPECT_EQ(readFile(program.file("xdg/Wendrath/wdr_config.cfg")), bytesOf(afterwards));

    // What the player saw.
    const auto windowOf = [](const char* name, const vorl::Rect& r) {
        return Region{name, static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right - r.left),
                      static_cast<int>(r.bottom - r.top)};
    };
    EXPECT_TRUE(matchesReference(Shot(program.file("tip.png")), kFolder, windowOf("tip", tipWindow)));
    EXPECT_TRUE(matchesReference(Shot(program.file("tip-again.png")), kFolder, windowOf("tip-again", againWindow)));
    EXPECT_TRUE(matchesReference(Shot(program.file("board.png")), kFolder, {"board", 170, 142, 460, 458}));
    // The chute and the top of the wheel: empty until Space, then the gem
    // waiting above the full top hole.
    EXPECT_TRUE(matchesReference(Shot(program.file("board.png")), kFolder, {"top-before", 360, 0, 80, 190}));
    EXPECT_TRUE(matchesReference(Shot(program.file("still.png")), kFolder, {"top-before", 360, 0, 80, 190}));
    EXPECT_TRUE(matchesReference(Shot(program.file("waiting.png")), kFolder, {"top-waiting", 360, 0, 80, 190}));
    const Shot won(program.file("won.png"));
    EXPECT_TRUE(matchesReference(won, kFolder, {"won-score", 405, 236, 115, 34}));
    EXPECT_TRUE(matchesReference(won, kFolder, {"won-time", 405, 278, 100, 34}));
    EXPECT_TRUE(matchesReference(won, kFolder, {"won", 160, 100, 480, 360}));
    EXPECT_TRUE(matchesReference(Shot(program.file("again.png")), kFolder, {"board-again", 170, 142, 460, 458}));
    if (HasFailure()) keepScreenshots(program, kFolder);
}

}  // namespace
