// The game shell in process: switching game modes, the maze it owns, and the
// events it forwards.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Singleton.h"
#include "engine/events/Event.h"
#include "engine/resources/SoundManager.h"
#include "engine/variables/Variable.h"
#include "game/core/Screens.h"
#include "game/maze/Maze.h"
#include "game/modes/GameLogic.h"
#include "support/GameFixture.h"

namespace {

using namespace vorl::testkit;
using vorl::Singleton;

class Shell : public GameTest {
protected:
    void beforeStart() override { storeConfig(readyToPlay()); }
};

// 0 starts Arcade, positive numbers Normal and negative ones Puzzle. All rows run in one game, so
// each replaces the mode the row before left, and only the first starts with none.
TEST_F(Shell, EachModeNumberStartsItsModeAndTheNextReleasesTheOldFirst)
{
    Singleton<vorl::VariableManager>::instance()->seti("goal", 500);
    struct Case {
        int mode;
        bool arcade, normal, puzzle;
    };
    const Case cases[] = {{0, true, false, false},
                          {1, false, true, false},
                          {7, false, true, false},
                          {-1, false, false, true},
                          {-3, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        showScreen("MainMenu");
        showScreen("Maze");
        // Before the first row no mode exists, so the menu music must be playing; otherwise the
        // later check that it has stopped would prove nothing.
        ASSERT_TRUE(Singleton<vorl::SoundManager>::instance()->isPlaying("menu.music.ogg") || mode() != nullptr);
        const bool hadMode = mode() != nullptr;
        // Throws away the events of the two showScreen calls, so that record[0] is the first thing
        // loadLevel does.
        takeRecord();
        game()->loadLevel(c.mode);
        const auto record = takeRecord();
        // A dynamic_cast of null gives null, so a mode that was not created fails the one row
        // entry that expects true.
        EXPECT_EQ(dynamic_cast<ArcadeGameLogic*>(mode()) != nullptr, c.arcade);
        EXPECT_EQ(dynamic_cast<NormalGameLogic*>(mode()) != nullptr, c.normal);
        EXPECT_EQ(dynamic_cast<PuzzleGameLogic*>(mode()) != nullptr, c.puzzle);
        EXPECT_EQ(Singleton<vorl::VariableManager>::instance()->getb("arcade"), c.arcade);
        EXPECT_FALSE(screenShown("MainMenu"));
        EXPECT_FALSE(screenShown("Maze"));
        EXPECT_FALSE(Singleton<vorl::SoundManager>::instance()->isPlaying("menu.music.ogg"));
        // The menus go first, then the old game, then the new one comes.
        ASSERT_GE(record.size(), 3u);
        EXPECT_EQ(record[0], "hide MainMenu");
        EXPECT_EQ(record[1], "hide Maze");
        const auto oldHidden = std::find(record.begin(), record.end(), "hide InGame");
        const auto newShown = std::find(record.begin(), record.end(), "show InGame");
        ASSERT_NE(newShown, record.end());
        // If the old game was never hidden, oldHidden is end(), which is not less than newShown,
        // so the missing event fails here too.
        if (hadMode) EXPECT_LT(oldHidden, newShown);
        else EXPECT_EQ(oldHidden, record.end());
    }
    // Again the last mode: a Puzzle.
    game()->reloadLevel();
    EXPECT_NE(dynamic_cast<PuzzleGameLogic*>(mode()), nullptr);
    game()->loadLevel(Game::kArcade);
    game()->reloadLevel();
    EXPECT_NE(dynamic_cast<ArcadeGameLogic*>(mode()), nullptr);
    // Deleting the mode must also leave the level and timer getters returning null, not pointers
    // into the deleted mode.
    game()->deleteLogic();
    EXPECT_EQ(mode(), nullptr);
    EXPECT_EQ(game()->getLevel(), nullptr);
    EXPECT_EQ(game()->getGameTimer(), nullptr);
}

TEST_F(Shell, TheMazeIsMadeAtStartAndHidden)
{
    ASSERT_NE(game()->getMaze(), nullptr);
    EXPECT_TRUE(game()->getMaze()->vorl::Overlay::isInitialised());
    EXPECT_FALSE(game()->getMaze()->isVisible());
    EXPECT_EQ(game()->getMaze()->getZ(), Maze::kDepth);
    // Nothing is checked afterwards: the point is that frames run with the maze initialised but
    // hidden.
    frames(3);
}

// True means the event counts as handled even though there is no mode to forward it to; the null
// mode must not be dereferenced.
TEST_F(Shell, AnApplicationEventWithoutAGameIsTakenAndDropped)
{
    ASSERT_EQ(mode(), nullptr);
    vorl::AppEvent event(vorl::AppEvent::DEACTIVATED);
    EXPECT_TRUE(game()->handleEvent(nullptr, &event));
}

}  // namespace

namespace {

// The second start must not be silenced by anything the first game left in the process or in its
// folder. The first check makes sure that the music was playing before.
TEST_F(Shell, ASecondGameInTheSameProcessAndFolderHearsTheMenuMusicAgain)
{
    ASSERT_TRUE(vorl::Singleton<vorl::SoundManager>::instance()->isPlaying("menu.music.ogg"));
    vorl::Singleton<Game>::destroy();
    startGame();
    EXPECT_TRUE(vorl::Singleton<vorl::SoundManager>::instance()->isPlaying("menu.music.ogg"));
}

}  // namespace
