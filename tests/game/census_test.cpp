// Census lines of the event record around games: what a long run compares
// to see that a game leaves nothing behind once the menus are back.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Platform.h"
#include "engine/core/Singleton.h"
#include "engine/variables/Variable.h"
#include "game/modes/GameLogic.h"
#include "support/GameFixture.h"

namespace {

using namespace vorl::testkit;
using vorl::Singleton;

std::map<std::string, long> counts(const std::string& line) { return censusNumbers(line); }

// Keeps the lines in the order they were recorded. A head counts only at position 0, so "game "
// does not pick up "census game-over ".
std::vector<std::string> starting(const std::vector<std::string>& lines, const std::string& head)
{
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (line.rfind(head, 0) == 0) found.push_back(line);
    return found;
}

class Census : public GameTest {
protected:
    void beforeStart() override { storeConfig(readyToPlay()); }

    // The census at the main menu, before any game.
    std::map<std::string, long> baseline()
    {
        frames(3);
        // Empties the record first, so that the one census asked for next is the only "census
        // frame " line found.
        takeRecord();
        plat::recordCensus("frame");
        const auto lines = starting(takeRecord(), "census frame ");
        EXPECT_EQ(lines.size(), 1u);
        // A failed EXPECT does not stop the function, so an empty result is caught here before
        // front() is called on it.
        return lines.empty() ? std::map<std::string, long>() : counts(lines.front());
    }

    // Compares only the counts that must return exactly; rss and heap may differ between two
    // moments at the same menu. The ASSERT leaves just this helper, before at() could throw on a
    // missing name.
    static void expectBack(const std::map<std::string, long>& after, const std::map<std::string, long>& before)
    {
        for (const char* name : {"triggers", "sprites", "listeners"}) {
            ASSERT_TRUE(after.count(name)) << name;
            EXPECT_EQ(after.at(name), before.at(name)) << name;
        }
    }
};

TEST_F(Census, AGameLeftFromThePauseMenuLeavesTheCountsOfTheMainMenu)
{
    // Taken before the game starts: it gives the counts to compare with, and without any census
    // the record gets no "game " or "census " lines, as the last test shows.
    const auto menu = baseline();
    EXPECT_EQ(menu.at("triggers"), 0);
    EXPECT_EQ(menu.at("sprites"), 0);
    EXPECT_GT(menu.at("listeners"), 0);
    EXPECT_GT(menu.at("rss"), 0);
    EXPECT_GT(menu.at("heap"), 0);

    game()->getConfig().difficulty = 3;
    startPlay(Game::kArcade);
    dropAndSettle();
    // Same label as the baseline's census, but that line has already been taken out of the record,
    // so exactly one is expected below.
    plat::recordCensus("frame");
    tapKey("escape");
    ASSERT_TRUE(screenShown("EscMenu"));
    clickWidget("em/quit");
    ASSERT_EQ(mode(), nullptr);
    frames(2);

    const auto record = takeRecord();
    EXPECT_EQ(starting(record, "game ").size(), 1u);
    EXPECT_NE(std::find(record.begin(), record.end(), "game arcade difficulty 3"), record.end());
    // In play the board's sprites, triggers and listeners are there ...
    const auto inPlay = starting(record, "census frame ");
    ASSERT_EQ(inPlay.size(), 1u);
    EXPECT_GT(counts(inPlay.front()).at("sprites"), 10);
    EXPECT_GT(counts(inPlay.front()).at("listeners"), menu.at("listeners"));
    // ... and once the game is gone, only what the main menu had.
    const auto over = starting(record, "census game-over ");
    ASSERT_EQ(over.size(), 1u);
    expectBack(counts(over.front()), menu);
    // Quitting from the pause menu is neither won nor lost, so no result is recorded.
    EXPECT_TRUE(starting(record, "result ").empty());
}

TEST_F(Census, AWonGameRecordsItsResultAndACensusOnceItsLogicIsGone)
{
    const auto menu = baseline();
    // With a goal of 1, the single run of three lined up below is enough to win.
    Singleton<vorl::VariableManager>::instance()->seti("goal", 1);
    startPlay(1);
    lineUpThreeByDragging();
    ASSERT_TRUE(framesUntil([&] { return mode() == nullptr; }, 3000)) << "the game never ended";
    frames(2);

    const auto record = takeRecord();
    EXPECT_NE(std::find(record.begin(), record.end(), "game normal difficulty 1"), record.end());
    const auto result = starting(record, "result ");
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result.front().rfind("result won score ", 0), 0u) << result.front();
    // "result won score " is 17 characters long, so the number starts at index 17; stoi stops at
    // the first character after the digits.
    EXPECT_GE(std::stoi(result.front().substr(17)), 1);
    const auto over = starting(record, "census game-over ");
    ASSERT_EQ(over.size(), 1u);
    expectBack(counts(over.front()), menu);
}

TEST_F(Census, WithoutACensusTheRecordHasNoLinesOfGames)
{
    // No baseline() here: its census call would make the record take the lines this test expects
    // to be absent.
    startPlay(Game::kArcade);
    tapKey("escape");
    clickWidget("em/quit");
    frames(2);
    const auto record = takeRecord();
    EXPECT_TRUE(starting(record, "game ").empty());
    EXPECT_TRUE(starting(record, "census ").empty());
    EXPECT_FALSE(plat::isTakingCensus());
}

}  // namespace
