// Arcade on Extreme with every special gem and the coins unlocked, end to
// end: the real program on the shipped data tree, driven only by a script of
// clicks, drags and fast drops on the fake clock. The script is planned from
// the same game run in this process with the same seed and the same input:
// a run of five with its coins, one of them picked; a column of three alike
// crunched across the rings; a Bomb that takes its whole block; a RandomSpin
// that turns its wheel by itself while the mouse cannot, then snaps every
// wheel; and a Slowdown. The program's event record, its screenshots and
// the configuration files it leaves are checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/sprites/AnimatedSprite.h"
#include "engine/sprites/SpriteManager.h"
#include "engine/variables/Variable.h"
#include "game/board/Gem.h"
#include "game/board/Level.h"
#include "game/board/Wheel.h"
#include "game/modes/GameLogic.h"
#include "gui/Dialog.h"
#include "gui/GuiManager.h"
#include "gui/GuiScreen.h"
#include "support/References.h"
#include "support/TwinRun.h"

namespace {

using namespace vorl::testkit;
using vorl::Singleton;
using vorl::Vector2;

const char* const kFolder = "extreme-arcade";
// The score's digits and the level, each centred on its panel.
const vorl::Rect kScoreArea(30, 96, 150, 124);
const vorl::Rect kLevelArea(20, 245, 160, 273);

// How many lines of frames from..to (both included) read text.
int countIn(const std::vector<std::pair<int, std::string>>& lines, int from, int to, const std::string& text)
{
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const auto& l) {
        return l.first >= from && l.first <= to && l.second == text;
    }));
}

// A rectangle round a widget's area, in whole frame pixels.
Region around(const std::string& name, const vorl::Rect& r, int margin)
{
    return {name, static_cast<int>(r.left) - margin, static_cast<int>(r.top) - margin,
            static_cast<int>(r.right - r.left) + 2 * margin, static_cast<int>(r.bottom - r.top) + 2 * margin};
}

class ExtremeArcade : public TwinRun {
protected:
    void beforeStart() override { storeConfig(startConfig()); }
    // The defaults, with the tutorial done and every tip shown: every
    // special gem comes and explosions throw coins.
    static GameConfig startConfig()
    {
        GameConfig config;
        config.progress = 0xC0;
        return config;
    }

    // The gems still to come, in the order they fall.
    std::string upcoming()
    {
        std::string codes;
        for (Gem* g : level()->queue()) codes += codeOf(g);
        for (auto it = level()->stack().rbegin(); it != level()->stack().rend(); ++it) codes += codeOf(*it);
        return codes;
    }

    // The coins in flight.
    std::vector<vorl::AnimatedSprite*> coins()
    {
        std::vector<vorl::AnimatedSprite*> out;
        for (vorl::Sprite* s : Singleton<vorl::SpriteManager>::instance()->getGroup("Coins")->members()) {
            auto* a = dynamic_cast<vorl::AnimatedSprite*>(s);
            if (a != nullptr && a->getSequenceName() == "idle") out.push_back(a);
        }
        return out;
    }

    std::string levelLabel() { return label("InGame", "ig/difficulty"); }

    // The box round some holes of the inner ring, as they lie now.
    Region aroundHoles(const std::string& name, const std::vector<unsigned>& holes)
    {
        float left = 800, top = 600, right = 0, bottom = 0;
        for (unsigned h : holes) {
            const Vector2 p = wheel(2)->holePosition(h);
            left = std::min(left, p.x);
            top = std::min(top, p.y);
            right = std::max(right, p.x);
            bottom = std::max(bottom, p.y);
        }
        return around(name, vorl::Rect(left, top, right, bottom), 22);
    }

    // Play, Arcade, Extreme; the first tip, then the ready-go.
    void startArcadeOnExtreme()
    {
        std::map<std::string, Vector2> at;
        for (const char* name : {"mm/play", "pm/arcademode", "dm/extreme"}) at[name] = centreOf(name);
        run(20);
        click(at["mm/play"]);
        click(at["pm/arcademode"]);
        click(at["dm/extreme"]);
        run(5);
        auto* dialog = dynamic_cast<vorl::Dialog*>(Singleton<vorl::GuiManager>::instance()->getTopDialog());
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(dialog->getName(), "Tip");
        click(dialog->getWindow()->getWidget("OK")->getAbsoluteRect().getCenter());
        ASSERT_NE(mode(), nullptr);
        EXPECT_EQ(mode()->getSpeedLevel(), 1);
    }

    // Any gem this run has no use for, where it does best.
    void placeAnywhere()
    {
        const int hole = bestInnerHole(nextGem(), {});
        ASSERT_GE(hole, 0) << ringCodes(2);
        ASSERT_TRUE(dropIntoInnerHole(static_cast<unsigned>(hole)));
    }

    // The five reds that come first into inner holes 0, 1, 3 and 4, then 2
    // between them: five in a row at once, and four coins thrown.
    void playRunOfFive()
    {
        for (unsigned hole : {0u, 1u, 3u, 4u, 2u}) {
            ASSERT_EQ(codeOf(nextGem()), 'r');
            ASSERT_TRUE(dropIntoInnerHole(hole));
        }
        frameOf["five"] = frameNumber();
        EXPECT_EQ(ringCodes(2), std::string(20, '.'));
        ASSERT_TRUE(runUntil([&] { return coins().size() == 4; }, 60));
    }

    // Once the run's points have counted up, a coin in flight is clicked.
    void pickACoin()
    {
        ASSERT_TRUE(runUntil([&] { return level()->getPendingScore() == 0 && level()->getShownScore() > 0; }, 120));
        ASSERT_EQ(coins().size(), 4u);
        run(2);
        scoreBeforeCoin = static_cast<int>(level()->getShownScore());
        vorl::AnimatedSprite* coin = coins().front();
        regionsOf["coin-before.png"] = {around("score-before-coin", kScoreArea, 4),
                                        around("coin-in-flight", coin->getRect(), 6)};
        screenshot("coin-before.png");
        run(1);
        // The pointer onto it and the press in one frame, where it is now.
        mouse(coin->getRect().getCenter());
        step("press left");
        frameOf["coin"] = frameNumber();
        coinWorth = Singleton<vorl::VariableManager>::instance()->geti("lvl_diff") * 10;
        run(1);
        step("release left");
        ASSERT_EQ(coin->getSequenceName(), "pick");
        ASSERT_TRUE(runUntil([&] { return level()->getPendingScore() == 0; }, 60));
        run(2);
        scoreAfterCoin = static_cast<int>(level()->getShownScore());
        regionsOf["coin-after.png"] = {around("score-after-coin", kScoreArea, 4)};
        screenshot("coin-after.png");
        run(1);
    }

    // Three alike in a row of the sequence: the first into an inner hole
    // with no like gem beside it, the next two straight down onto it, into
    // the middle and the outer ring. The column is crunched.
    void crunchAColumn()
    {
        Gem* gem = nextGem();
        const char code = codeOf(gem);
        std::vector<bool> keepOut(20, false);
        Wheel* inner = wheel(2);
        for (unsigned h = 0; h < 20; ++h)
            keepOut[h] =
                gem->matches(inner->gemIn(inner->prevHole(h))) || gem->matches(inner->gemIn(inner->nextHole(h)));
        const int hole = bestInnerHole(gem, keepOut);
        ASSERT_GE(hole, 0);
        ASSERT_TRUE(dropIntoInnerHole(static_cast<unsigned>(hole)));
        ASSERT_EQ(codeOf(nextGem()), code);
        ASSERT_TRUE(dropStraight());
        ASSERT_EQ(codeOf(wheel(1)->gemAt(0)), code);
        ASSERT_EQ(codeOf(wheel(2)->gemAt(0)), code);
        run(2);
        regionsOf["column-before.png"] = {{"column-before", 370, 140, 60, 140}};
        screenshot("column-before.png");
        run(1);
        ASSERT_EQ(codeOf(nextGem()), code);
        ASSERT_TRUE(dropStraight());
        frameOf["column"] = frameNumber();
        EXPECT_EQ(wheel(0)->gemAt(0), nullptr);
        EXPECT_EQ(wheel(1)->gemAt(0), nullptr);
        EXPECT_EQ(wheel(2)->gemAt(0), nullptr);
        EXPECT_EQ(level()->getSkull()->getSequenceName(), "crunch");
        run(40);
        regionsOf["column-after.png"] = {{"column-after", 370, 140, 60, 140}};
        screenshot("column-after.png");
        run(1);
    }

    // The Bomb into a free hole between gems, the one with the largest
    // block on its two sides: the block goes with it, every other gem stays.
    void bombABlock()
    {
        Wheel* inner = wheel(2);
        int into = -1;
        std::vector<unsigned> block;
        for (unsigned h = 0; h < 20; ++h) {
            if (inner->gemIn(h) != nullptr || inner->gemIn(inner->prevHole(h)) == nullptr ||
                inner->gemIn(inner->nextHole(h)) == nullptr)
                continue;
            std::vector<unsigned> sides;
            for (unsigned k = inner->prevHole(h); inner->gemIn(k) != nullptr; k = inner->prevHole(k))
                sides.push_back(k);
            for (unsigned k = inner->nextHole(h); inner->gemIn(k) != nullptr; k = inner->nextHole(k))
                sides.push_back(k);
            if (sides.size() > block.size()) {
                into = static_cast<int>(h);
                block = sides;
            }
        }
        ASSERT_GE(into, 0) << ringCodes(2);
        const std::string before = ringCodes(2);
        // Some gem lies apart from the block.
        ASSERT_LT(block.size(), 20 - static_cast<std::size_t>(std::count(before.begin(), before.end(), '.')));
        ASSERT_TRUE(turnRing(2, indexWithHoleOnTop(2, static_cast<unsigned>(into))));
        // The last run's explosion over first.
        run(20);
        // In the pictures: the block, the hole and a hole past each end.
        std::vector<unsigned> framed = block;
        framed.push_back(static_cast<unsigned>(into));
        for (unsigned h : block) {
            framed.push_back(inner->prevHole(h));
            framed.push_back(inner->nextHole(h));
        }
        regionsOf["bomb-before.png"] = {aroundHoles("bomb-before", framed)};
        screenshot("bomb-before.png");
        ASSERT_TRUE(dropStraight());
        frameOf["bomb"] = frameNumber();
        std::string expected = before;
        for (unsigned h : block) expected[h] = '.';
        EXPECT_EQ(ringCodes(2), expected) << "before " << before;
        run(40);
        regionsOf["bomb-after.png"] = {aroundHoles("bomb-after", framed)};
        screenshot("bomb-after.png");
        run(1);
    }

    // The RandomSpin into the inner ring: it turns by itself, a drag on it
    // does nothing, while the middle ring is dragged part of the way to its
    // next hole and held there. Three seconds after the spin began every
    // wheel rests on a hole, the middle one on the hole it was nearest.
    void spinAWheel()
    {
        placeAnywhere();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(runUntil([&] { return wheel(2)->isAutoSpinning(); }, 10));
        frameOf["spin"] = frameNumber();
        run(20);
        const float spun = wheel(2)->getRotationAngle();
        mouse(ringGrabPoint(2, 0));
        run(1);
        step("press left");
        frameOf["spin-drag"] = frameNumber();
        for (int d = 1; d <= 4; ++d) {
            run(1);
            mouse(ringGrabPoint(2, 10 * d));
        }
        run(1);
        EXPECT_FALSE(wheel(2)->isGrabbed());
        // Half a degree a frame of its own, not the 40 degrees dragged.
        EXPECT_NEAR(normaliseAngle(wheel(2)->getRotationAngle() - spun + 180.0f) - 180.0f, 0.0f, 4.0f);
        step("release left");
        run(2);
        ASSERT_EQ(wheel(1)->getRotationAngle(), 0.0f);
        mouse(ringGrabPoint(1, 0));
        run(1);
        step("press left");
        frameOf["middle-drag"] = frameNumber();
        run(1);
        mouse(ringGrabPoint(1, 13));
        run(20);
        EXPECT_TRUE(wheel(2)->isAutoSpinning());
        EXPECT_NE(std::fmod(wheel(2)->getRotationAngle(), 18.0f), 0.0f);
        EXPECT_NEAR(wheel(1)->getRotationAngle(), 13.0f, 0.5f);
        regionsOf["spin-turning.png"] = {{"spin-turning", 220, 192, 360, 180}};
        screenshot("spin-turning.png");
        run(1);
        ASSERT_TRUE(runUntil([&] { return !wheel(2)->isAutoSpinning(); }, 200));
        frameOf["spin-end"] = frameNumber();
        run(2);
        for (int ring = 0; ring < 3; ++ring)
            EXPECT_FLOAT_EQ(wheel(ring)->getRotationAngle(),
                            static_cast<float>(wheel(ring)->getRotationIndex() * wheel(ring)->getStep()));
        EXPECT_EQ(wheel(1)->getRotationIndex(), 1);
        regionsOf["spin-snapped.png"] = {{"spin-snapped", 220, 192, 360, 180}};
        screenshot("spin-snapped.png");
        run(1);
        step("release left");
        run(2);
    }

    // The Slowdown into the inner ring: "LEVEL 1" at once, until Extreme's
    // next speed step (every 3.75 s) writes its own level, 2, over it while
    // the speed stays 1; ten seconds after it began, the level it had before.
    void slowDown()
    {
        ASSERT_TRUE(turnRing(2, indexWithHoleOnTop(2, static_cast<unsigned>(bestInnerHole(nextGem(), {})))));
        tap("space");
        ASSERT_TRUE(runUntil(
            [&] {
                if (levelLabel() != "LEVEL 1") levelBeforeSlowdown = levelLabel();
                return levelLabel() == "LEVEL 1";
            },
            60));
        frameOf["slow"] = frameNumber();
        EXPECT_EQ(mode()->getSpeedLevel(), 1);
        run(3);
        regionsOf["slow-start.png"] = {around("level-1", kLevelArea, 4)};
        screenshot("slow-start.png");
        ASSERT_TRUE(runUntil([&] { return levelLabel() != "LEVEL 1"; }, 700));
        frameOf["slow-step"] = frameNumber();
        EXPECT_EQ(levelLabel(), "LEVEL 2");
        EXPECT_EQ(mode()->getSpeedLevel(), 1);
        run(3);
        regionsOf["slow-step.png"] = {around("level-2", kLevelArea, 4)};
        screenshot("slow-step.png");
        ASSERT_TRUE(runUntil([&] { return levelLabel() != "LEVEL 2"; }, 700));
        frameOf["slow-end"] = frameNumber();
        EXPECT_EQ(levelLabel(), levelBeforeSlowdown);
        EXPECT_EQ("LEVEL " + std::to_string(mode()->getSpeedLevel()), levelBeforeSlowdown);
        run(3);
        regionsOf["slow-end.png"] = {around("level-before", kLevelArea, 4)};
        screenshot("slow-end.png");
        run(1);
    }

    // What the checks after the program's run look at, found as the plan
    // was played here.
    std::map<std::string, int> frameOf;
    std::map<std::string, std::vector<Region>> regionsOf;  // by screenshot
    int scoreBeforeCoin = 0;
    int scoreAfterCoin = 0;
    int coinWorth = 0;
    std::string levelBeforeSlowdown;
};

TEST_F(ExtremeArcade, RunOfFiveCoinColumnBombRandomSpinAndSlowdownOnExtreme)
{
    startArcadeOnExtreme();
    if (HasFatalFailure()) return;

    // The whole sequence is known from the start: five reds first, then
    // the first three alike in a row, the Bomb, the RandomSpin and the
    // Slowdown.
    const std::string seq = upcoming();
    ASSERT_EQ(seq.substr(0, 5), "rrrrr");
    const std::size_t bomb = seq.find('B');
    const std::size_t spin = seq.find('X');
    const std::size_t slow = seq.find('S');
    std::size_t column = 5;
    while (column + 2 < seq.size() && !(std::string("bgypr").find(seq[column]) != std::string::npos &&
                                        seq[column] == seq[column + 1] && seq[column] == seq[column + 2]))
        ++column;
    ASSERT_LT(column + 2, bomb);
    ASSERT_LT(bomb, spin);
    ASSERT_LT(spin, slow);

    for (;;) {
        ASSERT_NE(mode(), nullptr);
        ASSERT_FALSE(level()->hasEnded()) << "lost at " << ringCodes(0) << " " << ringCodes(1) << " " << ringCodes(2);
        // Which gem of the sequence comes next (one may have come to rest
        // by itself while the planner waited).
        const std::size_t i = seq.size() - upcoming().size() - (level()->getFallingGem() != nullptr ? 1 : 0);
        if (i > slow) break;
        ASSERT_EQ(codeOf(nextGem()), seq[i]);
        if (i == 0) {
            playRunOfFive();
            if (!HasFatalFailure()) pickACoin();
        } else if (i == column) {
            crunchAColumn();
        } else if (i == bomb) {
            bombABlock();
        } else if (i == spin) {
            spinAWheel();
        } else if (i == slow) {
            slowDown();
        } else {
            placeAnywhere();
        }
        if (HasFatalFailure()) return;
    }
    // A run of five is worth 5 x 4 x 7.5 points; the coin "lvl_diff" x 10.
    EXPECT_EQ(scoreBeforeCoin, 150);
    EXPECT_GT(coinWorth, 0);
    EXPECT_EQ(scoreAfterCoin, scoreBeforeCoin + coinWorth);
    // Ten seconds of the game clock from the Slowdown to its end, three
    // from the spin's start to its end.
    EXPECT_NEAR(frameOf["slow-end"] - frameOf["slow"], 600, 2);
    EXPECT_NEAR(frameOf["spin-end"] - frameOf["spin"], 180, 3);
    step("close");

    // The program, from the same prepared configuration.
    TempDir program;
    installProgramData(program);
    writeFile(program.file("config.cfg"), bytesOf(startConfig()));
    writeFile(program.file("xdg/Wendrath/wdr_config.cfg"), bytesOf(startConfig()));
    const std::string recordFile = program.file("record.txt");
    const ProgramRun result = runProgram(program, script().text(), "VORL_RECORD='" + recordFile + "'");
    ASSERT_EQ(result.status, 0) << readFile(program.file("out.txt"));

    // The program played as planned: its record, line for line, is the
    // game's here (and the window's close at the end).
    const auto record = framedRecord(recordFile);
    const auto planned = framedRecord(dir.file("record.txt"));
    ASSERT_EQ(record.size(), planned.size() + 1);
    for (std::size_t k = 0; k < planned.size(); ++k) ASSERT_EQ(record[k].second, planned[k].second) << "line " << k;
    EXPECT_EQ(record.back().second, "hide InGame");

    std::vector<std::string> menus;
    for (const auto& [frame, line] : record)
        if (line.rfind("sound ", 0) != 0) menus.push_back(line);
    // clang-format off
    const std::vector<std::string> opening = {
        "show SplashScreen", "hide SplashScreen", "show MainMenu", "music menu.music.ogg 100", "show PlayMenu",
        "show ArcadeExplanation", "show DifficultyMenu", "hide ArcadeExplanation", "hide PlayMenu",
        "hide DifficultyMenu", "hide MainMenu", "show InGame", "dialog Tip", "show ReadyGo", "hide ReadyGo",
        "music game.music.ogg 100"};
    // clang-format on
    ASSERT_GE(menus.size(), opening.size());
    EXPECT_EQ(std::vector<std::string>(menus.begin(), menus.begin() + static_cast<long>(opening.size())), opening);

    // The run of five: the bonus sound and four coins thrown; the coin
    // picked with its own sound.
    const int five = frameOf["five"];
    EXPECT_EQ(countIn(record, five - 3, five, "sound bonus.ogg 100"), 1);
    EXPECT_EQ(countIn(record, five - 3, frameOf["coin"], "sound coin.ogg 100"), 4);
    EXPECT_EQ(countIn(record, frameOf["coin"], frameOf["coin"] + 1, "sound getcoin.ogg 100"), 1);
    // The column: the skull crunches.
    EXPECT_EQ(countIn(record, frameOf["column"] - 3, frameOf["column"], "sound skullstunt.ogg 100"), 1);
    // The special gems explode with their own sound.
    for (const char* special : {"bomb", "spin", "slow"})
        EXPECT_EQ(countIn(record, frameOf[special] - 3, frameOf[special], "sound specialgemexplode.ogg 100"), 1)
            << special;
    // The spin turns its wheel hole by hole, a roll sound each.
    int rolls = 0;
    for (const char* roll : {"sound roll.ogg 100", "sound roll2.ogg 100", "sound roll3.ogg 100", "sound roll4.ogg 100"})
        rolls += countIn(record, frameOf["spin"], frameOf["spin-end"], roll);
    EXPECT_GE(rolls, 4);
    // A drag turns a ring with the rolling sound: not the spinning one, the
    // middle one beside it.
    EXPECT_EQ(countIn(record, frameOf["spin-drag"], frameOf["spin-drag"] + 6, "sound roce.loop.ogg 40"), 0);
    EXPECT_EQ(countIn(record, frameOf["middle-drag"], frameOf["middle-drag"] + 2, "sound roce.loop.ogg 40"), 1);

    // What the player saw.
    for (const auto& [file, regions] : regionsOf) {
        const Shot shot(program.file(file));
        ASSERT_TRUE(shot.ok()) << file;
        for (const Region& region : regions) EXPECT_TRUE(matchesReference(shot, kFolder, region)) << file;
    }

    // Both copies: the first tip shown (the next is row 1), Extreme chosen,
    // everything else as prepared.
    GameConfig config = startConfig();
    config.progress = 0xC1;
    config.difficulty = 4;
    EXPECT_EQ(readFile(program.file("config.cfg")), bytesOf(config));
    EXPECT_EQ(readFile(program.file("xdg/Wendrath/wdr_config.cfg")), bytesOf(config));

    if (HasFailure()) keepScreenshots(program, kFolder);
}

}  // namespace
