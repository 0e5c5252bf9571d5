// The menu controller's rows for play: the tip's answer, the pause menu,
// the pause button and the result screens.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Singleton.h"
#include "engine/variables/Variable.h"
#include "game/core/GameEvents.h"
#include "game/core/Screens.h"
#include "game/menus/GuiController.h"
#include "game/modes/GameLogic.h"
#include "gui/GuiManager.h"
#include "support/GameEvents.h"
#include "support/GameFixture.h"

namespace {

using namespace vorl::testkit;
using vorl::Singleton;

// Fixture for the controller's play rows. press() hands an event straight to the controller, while
// clickWidget() in the tests goes by way of the widget. clicks() counts only what listen() has
// already gathered in sounds_, so listen() has to run first.
class Controller : public GameTest {
protected:
    // The button pressed in code, as the game presses it.
    void press(const std::string& name, int code = vorl::GUI_CLICKED)
    {
        // The cast gives null for an unknown name as well as for a widget that takes no input. The
        // assert then leaves press() only; the calling test runs on, marked as failed.
        auto* widget = dynamic_cast<vorl::InteractiveWidget*>(Singleton<vorl::GuiManager>::instance()->getWidget(name));
        ASSERT_NE(widget, nullptr) << name;
        vorl::GuiEvent event(code);
        EXPECT_TRUE(Singleton<GuiController>::instance()->handleEvent(widget, &event));
    }
    int clicks() { return static_cast<int>(std::count(sounds_.begin(), sounds_.end(), "buttonclic.ogg")); }
    void listen()
    {
        // Appended rather than assigned, so that clicks() can total several listen() calls; a test
        // that wants one press alone clears sounds_ before it.
        const auto s = takeSounds();
        sounds_.insert(sounds_.end(), s.begin(), s.end());
    }
    std::vector<std::string> sounds_;
};

TEST_F(Controller, StartUpShowsTheMainMenu)
{
    EXPECT_TRUE(screenShown("MainMenu"));
    EXPECT_FALSE(screenShown("SplashScreen"));
}

TEST_F(Controller, ClosingTheTipStartsTheReadyGo)
{
    game()->loadLevel(Game::kArcade);
    ASSERT_EQ(Singleton<vorl::GuiManager>::instance()->openDialogCount(), 1);
    // The leading space and the newline pin the whole name: a "dialog MenuTip" line would not
    // match.
    EXPECT_NE(readFile(dir.file("record.txt")).find(" dialog Tip\n"), std::string::npos);
    answerDialog("OK");
    EXPECT_EQ(Singleton<vorl::GuiManager>::instance()->openDialogCount(), 0);
    EXPECT_TRUE(screenShown("ReadyGo"));
    GameEventLog events(EVENT_READYGO_OVER);
    ASSERT_TRUE(framesUntil([&] { return !events.codes.empty(); }, 200));
}

TEST_F(Controller, ThePauseButtonDoesWhatEscapeDoes)
{
    // With tips on, the Tip dialog would come first and the ready-go would wait for its answer.
    game()->getConfig().tips = 0;
    game()->loadLevel(Game::kArcade);
    frame();
    // Disabled during the ready-go: nothing happens.
    clickWidget("ig/quit");
    // Sent past the button's own state, so the controller's row too must do nothing until the mode
    // runs.
    press("ig/quit");
    EXPECT_FALSE(screenShown("EscMenu"));
    ASSERT_TRUE(framesUntil([&] { return mode()->isRunning(); }, 200));
    clickWidget("ig/quit");
    EXPECT_TRUE(screenShown("EscMenu"));
    EXPECT_FALSE(screenShown("InGame"));
    EXPECT_TRUE(mode()->isPaused());
    listen();
    clickWidget("em/play");
    listen();
    EXPECT_FALSE(screenShown("EscMenu"));
    EXPECT_TRUE(screenShown("InGame"));
    EXPECT_FALSE(mode()->isPaused());
    // One click over both listen() calls: pausing and resuming together play the sound once, not
    // twice.
    EXPECT_EQ(clicks(), 1);
}

TEST_F(Controller, QuittingFromThePauseMenuCasts512OutsideArcade)
{
    struct Case {
        int mode;
        int lost;
    };
    for (const Case& c : {Case{Game::kArcade, 0}, Case{1, 1}, Case{Game::kPuzzle, 1}}) {
        SCOPED_TRACE(c.mode);
        Singleton<vorl::VariableManager>::instance()->seti("goal", 1000);
        startPlay(c.mode);
        // A new log for each mode, so the count starts at zero: Arcade ends with 0 events, mode 1
        // and Puzzle with 1 each.
        GameEventLog events(EVENT_LEVEL_LOST);
        tapKey("escape");
        listen();
        // What was heard up to the pause is thrown away, leaving only the quit button's click to
        // count.
        sounds_.clear();
        clickWidget("em/quit");
        listen();
        EXPECT_EQ(events.count(EVENT_LEVEL_LOST), c.lost);
        EXPECT_EQ(mode(), nullptr);
        EXPECT_FALSE(screenShown("EscMenu"));
        EXPECT_TRUE(screenShown("MainMenu"));
        EXPECT_EQ(clicks(), 1);
    }
}

TEST_F(Controller, TheResultScreensRetryOrGoToTheMenu)
{
    struct Case {
        const char* button;
        const char* screen;
        int mode;
        bool retried;
    };
    // clang-format off
    const Case cases[] = {
        {"al/retry", "ArcadeLose", Game::kArcade, true},  {"al/tomenu", "ArcadeLose", Game::kArcade, false},
        {"pw/retry", "PuzzleWin", Game::kPuzzle, true},   {"pw/tomenu", "PuzzleWin", Game::kPuzzle, false},
        {"nl/retry", "NormalLose", 1, true},
    };
    // clang-format on
    game()->getConfig().tips = 0;
    Singleton<vorl::VariableManager>::instance()->seti("goal", 1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        game()->loadLevel(c.mode);
        // With the logic deleted, a mode found after the press can only have been started by the
        // retry.
        game()->deleteLogic();
        showScreen(c.screen);
        sounds_.clear();
        listen();
        sounds_.clear();
        press(c.button);
        listen();
        EXPECT_FALSE(screenShown(c.screen));
        EXPECT_EQ(clicks(), 1);
        EXPECT_EQ(mode() != nullptr, c.retried);
        EXPECT_EQ(screenShown("MainMenu"), !c.retried);
        if (c.retried) {
            // The same mode again.
            EXPECT_EQ(Singleton<vorl::VariableManager>::instance()->getb("arcade"), c.mode == Game::kArcade);
            EXPECT_EQ(Singleton<vorl::VariableManager>::instance()->getb("puzzlemode_aux"), c.mode == Game::kPuzzle);
        }
        game()->deleteLogic();
        // "al/tomenu" leaves the main menu up, and the next case, "pw/retry", expects it hidden.
        hideScreen("MainMenu");
    }
}

TEST_F(Controller, ASenderWithoutARowIsLogged)
{
    // press() also expects handleEvent() to return true, so a sender without a row still counts as
    // handled.
    press("mc/ok");
    const auto entries = logEntries();
    EXPECT_NE(std::find(entries.begin(), entries.end(), "3:event received from \"mc/ok\""), entries.end());
}

}  // namespace
