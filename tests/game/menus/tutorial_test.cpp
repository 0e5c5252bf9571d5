// The tutorial: six pages on the modal "Tutorial" screen, the gate it puts
// before the first game of every mode, and its end in the configuration.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/Engine.h"
#include "engine/core/Singleton.h"
#include "engine/variables/Variable.h"
#include "game/config/GameConfig.h"
#include "game/core/Screens.h"
#include "game/menus/GuiController.h"
#include "game/modes/GameLogic.h"
#include "game/tips/Tips.h"
#include "gui/Button.h"
#include "gui/GuiManager.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "support/CodeRecorder.h"
#include "support/GameFixture.h"

namespace {

using namespace vorl::testkit;
using vorl::Singleton;

// Drives the tutorial through its buttons and compares the widgets, the controller's page number
// and the configuration with what each page should give. walkThePages() goes from page 0 through
// "Exit" and is reused behind the mode buttons and the tutorial button. It needs the tutorial to
// be open on page 0 already. Progress exists both in memory and in the stored file, and the tests
// read the two separately to see that leaving the tutorial saves it.
class Tutorial : public GameTest {
protected:
    std::string caption() { return findWidget<vorl::vorlButton>("Tutorial", "t/next")->getText(); }
    std::string text() { return findWidget<vorl::Label>("Tutorial", "t/text")->getText(); }
    std::string sequence() { return findWidget<vorl::Image>("Tutorial", "t/image")->getSequenceName(); }
    // Holding the input and being visible are separate states, and an open tutorial needs both.
    bool modal()
    {
        return Singleton<vorl::GuiManager>::instance()->getModalHolder() == findScreen("Tutorial") &&
               screenShown("Tutorial");
    }
    int page() { return Singleton<GuiController>::instance()->getTutorialPage(); }
    // Empties the list of sounds as it counts, so a second call covers only what came after the
    // first.
    int clicks()
    {
        const auto sounds = takeSounds();
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), "buttonclic.ogg"));
    }
    // Byte 18 of the file holds the progress bits; the running configuration may differ from it
    // until a save.
    std::uint8_t storedProgress() { return static_cast<std::uint8_t>(readFile(programConfigFile()).at(18)); }

    // Pages 0..5 with their captions, texts and pictures, then "Exit".
    void walkThePages()
    {
        for (int p = 0; p < kTutorialPages; ++p) {
            SCOPED_TRACE(p);
            ASSERT_TRUE(modal());
            EXPECT_EQ(page(), p);
            EXPECT_EQ(caption(), p < kTutorialPages - 1 ? "Next" : "Exit");
            EXPECT_EQ(text(), tutorialTexts[std::size_t(p)]);
            EXPECT_EQ(sequence(), tutorialImages[std::size_t(p)]);
            takeSounds();
            clickWidget("t/next");
            EXPECT_EQ(clicks(), 0) << "the page button plays no click";
        }
        EXPECT_FALSE(screenShown("Tutorial"));
        EXPECT_EQ(Singleton<vorl::GuiManager>::instance()->getModalHolder(), nullptr);
        // "Exit" leaves the page number on the last page, 5, so the next opening has to set it
        // back to 0.
        EXPECT_EQ(page(), kTutorialPages - 1);
    }
};

TEST_F(Tutorial, AFreshConfigurationTurnsEveryModeButtonIntoTheTutorial)
{
    struct Case {
        const char* button;
        std::function<bool()> started;
    };
    // Arcade and normal lead on to the difficulty menu, while the puzzle creates its mode straight
    // away, so each row brings its own sign of a start.
    const Case cases[] = {
        {"pm/arcademode", [this] { return screenShown("DifficultyMenu"); }},
        {"pm/normalmode", [this] { return screenShown("DifficultyMenu"); }},
        {"pm/puzzlemode", [this] { return mode() != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        game()->deleteLogic();
        for (const char* screen : {"DifficultyMenu", "MazeMenu", "InGame"}) hideScreen(screen);
        showScreen("MainMenu");
        // The walk in the previous round set the tutorial bit; without this the next button would
        // start its mode at once.
        game()->getConfig().progress = 0;
        game()->getConfig().tips = 0;
        clickWidget("mm/play");
        takeSounds();
        clickWidget(c.button);
        EXPECT_EQ(clicks(), 1);
        EXPECT_TRUE(modal());
        EXPECT_EQ(page(), 0);
        EXPECT_FALSE(c.started()) << "nothing starts before the tutorial is read";
        EXPECT_EQ(mode(), nullptr);
        walkThePages();
        // Masked, because only the tutorial bit matters here. The file is checked next, and no
        // call in the test saves it: "Exit" has to.
        EXPECT_EQ(game()->getConfig().progress & GameConfig::kTutorialDone, GameConfig::kTutorialDone);
        EXPECT_EQ(storedProgress() & GameConfig::kTutorialDone, GameConfig::kTutorialDone);
        // The play menu is still there; the same button starts the mode now.
        ASSERT_TRUE(screenShown("PlayMenu"));
        clickWidget(c.button);
        EXPECT_TRUE(c.started());
        EXPECT_FALSE(screenShown("Tutorial"));
    }
}

TEST_F(Tutorial, TheTutorialButtonOpensItFromPageZeroEveryTime)
{
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        showScreen("PlayMenu");
        game()->getConfig().progress = GameConfig::kTutorialDone | 3;
        // Puts the defaults in the file while memory keeps kTutorialDone | 3, so the last check
        // shows that leaving the tutorial wrote the running configuration.
        storeConfig(GameConfig());
        takeSounds();
        clickWidget("pm/tutorial");
        EXPECT_EQ(clicks(), 1);
        EXPECT_FALSE(screenShown("TutorialExplanation"));
        // "Next" again, also after an opening that ended on "Exit".
        EXPECT_EQ(caption(), "Next");
        walkThePages();
        // Set again and written again, the rest of the byte as it was.
        EXPECT_EQ(storedProgress(), GameConfig::kTutorialDone | 3);
    }
}

TEST_F(Tutorial, WhileOpenNothingElseHearsTheInput)
{
    game()->getConfig().progress = 0;
    clickWidget("mm/play");
    clickWidget("pm/tutorial");
    ASSERT_TRUE(modal());
    CodeRecorder<vorl::KeyListener> keys(0x7fffffff);
    keys.init();
    // Drops the clicks of the two buttons that led here, so the later count of 0 covers only the
    // input below.
    takeSounds();
    tapKey("escape");
    // The main menu's quit button lies beside the tutorial's panel.
    clickWidget("mm/quit");
    clickWidget("mm/options");
    // The recorder was set up after the tutorial opened, and still the Escape key does not reach
    // it.
    EXPECT_TRUE(keys.codes.empty());
    EXPECT_FALSE(Singleton<vorl::Engine>::instance()->isQuitting());
    EXPECT_FALSE(screenShown("Options"));
    EXPECT_EQ(clicks(), 0);
    EXPECT_TRUE(modal());
    EXPECT_EQ(page(), 0);
}

}  // namespace
