// The menu controller's action table, row by row: what each (sender, code)
// shows and hides, the clicks heard, the dialogs opened, the game mode
// started, the configuration written and changed, as the event record and
// the log tell it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "KGameWindow.h"
#include "engine/Engine.h"
#include "engine/core/Singleton.h"
#include "engine/resources/SoundManager.h"
#include "engine/triggers/Triggers.h"
#include "engine/variables/Variable.h"
#include "game/config/GameConfig.h"
#include "game/core/GameEvents.h"
#include "game/core/Screens.h"
#include "game/menus/GuiController.h"
#include "game/modes/GameLogic.h"
#include "gui/Dialog.h"
#include "gui/GuiManager.h"
#include "gui/GuiScreen.h"
#include "gui/Label.h"
#include "support/GameEvents.h"
#include "support/GameFixture.h"

namespace {

using namespace vorl::testkit;
using vorl::Singleton;

// Feeds GuiController::handleEvent a sender and a code and compares what comes out with a table.
// For each case quietMenus brings the menus to a known state and empties the record, an optional
// prepare makes earlier presses, press delivers the one under test and heard returns the record in
// order. Configuration writes are counted from the log as a difference since the last quietMenus,
// so that call must come first. The remaining tests follow longer paths: dialogs and their
// answers, the two alarms after a completed maze, and a start with two screen files left out.
constexpr int kNoMode = 99;

class MenuRows : public GameTest {
public:
    vorl::GuiManager* gui() { return Singleton<vorl::GuiManager>::instance(); }
    GuiController* controller() { return Singleton<GuiController>::instance(); }
    vorl::VariableManager* variables() { return Singleton<vorl::VariableManager>::instance(); }

    // The button (or screen, or open dialog) pressed in code, as the game
    // presses it.
    void press(const std::string& name, int code)
    {
        auto* sender = dynamic_cast<vorl::InteractiveWidget*>(gui()->getWidget(name));
        auto* dialog = dynamic_cast<vorl::Dialog*>(gui()->getTopDialog());
        // An open dialog on top wins over a widget of the same name, so a test can answer a dialog
        // by passing the dialog's name and a result code.
        if (dialog != nullptr && dialog->getName() == name) sender = dialog;
        // A failed ASSERT leaves press only; the calling test goes on.
        ASSERT_NE(sender, nullptr) << name;
        vorl::GuiEvent event(code);
        // True is expected even where no row matches: the table's last two cases come through here
        // as well.
        EXPECT_TRUE(controller()->handleEvent(sender, &event));
    }

    // Every screen hidden and every dialog closed, no game, no music, the
    // tutorial done and tips off; then the screens of the case.
    void quietMenus(const std::vector<std::string>& shown)
    {
        game()->deleteLogic();
        while (gui()->closeDialog() > 0) {}
        frame();
        for (const auto& holder : gui()->holders()) holder.second->hide();
        Singleton<vorl::SoundManager>::instance()->stop("menu.music.ogg");
        game()->getConfig().progress = GameConfig::kTutorialDone;
        game()->getConfig().tips = 0;
        for (const std::string& screen : shown) showScreen(screen);
        takeRecord();
        savesBefore_ = saves();
    }

    // saveConfig logs the program-folder copy's path each time.
    int saves()
    {
        // The entry must match as a whole, with its "3:" prefix. A change to what saveConfig logs
        // would make the counts here 0.
        const std::string line = "3:" + programConfigPath();
        const auto entries = logEntries();
        return static_cast<int>(std::count(entries.begin(), entries.end(), line));
    }
    int savesSinceQuiet() { return saves() - savesBefore_; }

    bool logged(const std::string& line)
    {
        const auto entries = logEntries();
        return std::find(entries.begin(), entries.end(), line) != entries.end();
    }

    // The record as the cases write it: the click sound is "click".
    std::vector<std::string> heard()
    {
        std::vector<std::string> out;
        for (const std::string& line : takeRecord()) out.push_back(line == "sound buttonclic.ogg 100" ? "click" : line);
        return out;
    }

    // The number of writes in the log when quietMenus ended. The log keeps its old entries, so
    // counts for one case are differences from this.
    int savesBefore_ = 0;
};

struct Case {
    const char* what;
    std::vector<std::string> shown;          // the screens up before the press
    std::function<void(MenuRows&)> prepare;  // presses before the one tested
    const char* sender;
    int code;
    std::vector<std::string> record;  // heard after the press, in order
    bool recordIsPrefix;              // a game mode's own screens follow
    int mode;                         // the mode started, or kNoMode
    int saves;                        // configuration writes
};

TEST_F(MenuRows, EveryRowShowsHidesAndPlaysWhatItShould)
{
    // A difficulty button starts whichever kind of play was chosen before it, so the rows for
    // "dm/hard" and "dm/normal" need one of these presses first.
    const auto arcadeChosen = [](MenuRows& t) { t.press("pm/arcademode", 1); };
    const auto normalChosen = [](MenuRows& t) { t.press("pm/normalmode", 1); };
    const std::vector<std::string> panels = {"MainMenu", "PlayMenu"};
    // "MazeMenu" is offered only with a save file to continue.
    const auto savedMaze = [this](MenuRows&) {
        writeFile(dir.file("data/mazes/save.maze.xml"),
                  "<maze>\n<tile x=\"7\" y=\"0\" type=\"game\" difficulty=\"Easy\" goal=\"45\" status=\"unlocked\" />\n"
                  "</maze>\n");
    };
    // clang-format off
    const Case cases[] = {
        {"play", {"MainMenu", "Options"}, nullptr, "mm/play", 1, {"show PlayMenu", "hide Options", "click"}, false,
         kNoMode, 1},
        {"options", {"MainMenu", "HighScores"}, nullptr, "mm/options", 1, {"show Options", "hide HighScores", "click"},
         false, kNoMode, 0},
        {"scores", {"MainMenu", "PlayMenu", "Options"}, nullptr, "mm/scores", 1,
         {"hide PlayMenu", "hide Options", "show HighScores", "click"}, false, kNoMode, 1},
        {"maze to menu", {"Maze"}, nullptr, "m/tomenu", 1, {"hide Maze", "show MainMenu", "music menu.music.ogg 100"},
         false, kNoMode, 0},
        {"upload", {"MainMenu", "HighScores"}, nullptr, "hs/upload", 1, {"dialog UploadScore", "click"}, false, kNoMode,
         0},
        {"add to ranking", {"ArcadeLose"}, nullptr, "al/addtoranking", 1, {"dialog UploadScore", "click"}, false,
         kNoMode, 0},
        {"ranking table", {"MainMenu", "HighScores"}, nullptr, "hs/others", 1, {"dialog OthersScore", "click"}, false,
         kNoMode, 0},
        {"normal, pointer in", panels, nullptr, "pm/normalmode", 2, {"show NormalExplanation"}, false, kNoMode, 0},
        {"normal, pointer out", {"MainMenu", "PlayMenu", "NormalExplanation"}, nullptr, "pm/normalmode", 4,
         {"hide NormalExplanation"}, false, kNoMode, 0},
        {"normal without a save: m/new pressed in code", {"MainMenu", "PlayMenu", "NormalExplanation"}, nullptr,
         "pm/normalmode", 1, {"click", "click", "show DifficultyMenu", "hide NormalExplanation", "hide PlayMenu"},
         false, kNoMode, 0},
        {"arcade, pointer in", panels, nullptr, "pm/arcademode", 2, {"show ArcadeExplanation"}, false, kNoMode, 0},
        {"arcade", {"MainMenu", "PlayMenu", "ArcadeExplanation"}, nullptr, "pm/arcademode", 1,
         {"click", "show DifficultyMenu", "hide ArcadeExplanation", "hide PlayMenu"}, false, kNoMode, 0},
        {"puzzle, pointer out", {"MainMenu", "PlayMenu", "PuzzleExplanation"}, nullptr, "pm/puzzlemode", 4,
         {"hide PuzzleExplanation"}, false, kNoMode, 0},
        {"puzzle", {"MainMenu", "PlayMenu", "PuzzleExplanation"}, nullptr, "pm/puzzlemode", 1,
         {"click", "hide PuzzleExplanation", "hide PlayMenu", "hide MainMenu"}, true, Game::kPuzzle, 0},
        {"tutorial, pointer in", panels, nullptr, "pm/tutorial", 2, {"show TutorialExplanation"}, false, kNoMode, 0},
        {"tutorial", {"MainMenu", "PlayMenu", "TutorialExplanation"}, nullptr, "pm/tutorial", 1,
         {"click", "hide TutorialExplanation", "show Tutorial"}, false, kNoMode, 0},
        {"a difficulty after Arcade", {"MainMenu", "DifficultyMenu"}, arcadeChosen, "dm/hard", 1,
         {"hide DifficultyMenu", "hide MainMenu"}, true, Game::kArcade, 0},
        {"a difficulty after Normal", {"MainMenu", "DifficultyMenu"}, normalChosen, "dm/normal", 1,
         {"hide DifficultyMenu", "show Maze", "dialog MenuTip", "hide MainMenu"}, false, kNoMode, 0},
        {"new maze", {"MainMenu", "MazeMenu"}, nullptr, "m/new", 1, {"click", "hide MazeMenu", "show DifficultyMenu"},
         false, kNoMode, 0},
        {"continue the maze", {"MainMenu", "MazeMenu"}, savedMaze, "m/continue", 1,
         {"click", "hide MazeMenu", "show Maze", "hide MainMenu"}, false, kNoMode, 0},
        {"options hidden", {"MainMenu", "Options"}, nullptr, "Options", vorl::GUI_HIDDEN, {}, false, kNoMode, 1},
        {"the main menu shown", {}, nullptr, "MainMenu", vorl::GUI_SHOWN, {"music menu.music.ogg 100"}, false, kNoMode,
         0},
        {"the main menu shown over the maze", {"Maze"}, nullptr, "MainMenu", vorl::GUI_SHOWN, {}, false, kNoMode, 0},
        {"results to the menu", {"ArcadeLose"}, nullptr, "al/tomenu", 1,
         {"hide ArcadeLose", "show MainMenu", "music menu.music.ogg 100", "click"}, false, kNoMode, 0},
        {"puzzle won to the menu", {"PuzzleWin"}, nullptr, "pw/tomenu", 1,
         {"hide PuzzleWin", "show MainMenu", "music menu.music.ogg 100", "click"}, false, kNoMode, 0},
        {"lost back to the maze", {"InGame", "NormalLose"}, nullptr, "nl/tomaze", 1,
         {"hide InGame", "hide NormalLose", "show Maze", "music menu.music.ogg 100", "click"}, false, kNoMode, 0},
        // Back on the maze, the maze starts the menu music.
        {"won: the next tile", {"NormalWin"}, nullptr, "nw/next", 1,
         {"click", "hide NormalWin", "show Maze", "music menu.music.ogg 100"}, false, kNoMode, 0},
        {"won: to the menu", {"NormalWin"}, nullptr, "nw/tomenu", 1,
         {"click", "hide NormalWin", "show MainMenu", "music menu.music.ogg 100"}, false, kNoMode, 0},
        {"retry", {"ArcadeLose"}, nullptr, "al/retry", 1, {"hide ArcadeLose", "click"}, true, Game::kArcade, 0},
        {"the comic's OK has no row", {"Comic"}, nullptr, "mc/ok", 1, {}, false, kNoMode, 0},
        {"a code no row takes", {"MainMenu"}, nullptr, "mm/play", 2, {}, false, kNoMode, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        quietMenus(c.shown);
        if (c.prepare) {
            c.prepare(*this);
            // Drops what the preparing presses caused. The count of writes is not reset here, so a
            // write made by prepare would be charged to the row.
            takeRecord();
        }
        press(c.sender, c.code);
        std::vector<std::string> record = heard();
        // A mode adds its own entries after the menu's. With two expected and seven heard, the
        // last five are cut; a record that is too short stays as it is and fails below.
        if (c.recordIsPrefix && record.size() > c.record.size()) record.resize(c.record.size());
        EXPECT_EQ(record, c.record);
        if (c.mode == kNoMode) {
            EXPECT_EQ(mode(), nullptr);
        } else {
            ASSERT_NE(mode(), nullptr);
            // Both variables are checked for either mode, so a flag left over from the other kind
            // of play is caught.
            EXPECT_EQ(variables()->getb("arcade"), c.mode == Game::kArcade);
            EXPECT_EQ(variables()->getb("puzzlemode_aux"), c.mode == Game::kPuzzle);
        }
        EXPECT_EQ(savesSinceQuiet(), c.saves);
        EXPECT_FALSE(Singleton<vorl::Engine>::instance()->isQuitting());
    }
}

TEST_F(MenuRows, TheDifficultyButtonsSetTheByteAndPlayNoClick)
{
    struct Row {
        const char* button;
        int difficulty;
        bool arcade;
    };
    for (const Row& r :
         {Row{"dm/easy", 1, true}, Row{"dm/normal", 2, false}, Row{"dm/hard", 3, true}, Row{"dm/extreme", 4, false}}) {
        SCOPED_TRACE(r.button);
        quietMenus({"MainMenu", "PlayMenu"});
        press(r.arcade ? "pm/arcademode" : "pm/normalmode", 1);
        EXPECT_EQ(controller()->isArcadeChosen(), r.arcade);
        takeRecord();
        press(r.button, 1);
        EXPECT_EQ(game()->getConfig().difficulty, r.difficulty);
        const auto record = heard();
        EXPECT_EQ(std::count(record.begin(), record.end(), "click"), 0);
        EXPECT_EQ(variables()->getb("mazemode"), !r.arcade);
        EXPECT_EQ(mode() != nullptr, r.arcade);
    }
}

TEST_F(MenuRows, NormalPlayWithASavedMazeOffersToContinue)
{
    // A maze without tiles is enough here: the menu is offered even though there is nothing in the
    // file to continue.
    writeFile(dir.file("data/mazes/save.maze.xml"), "<maze/>\n");
    quietMenus({"MainMenu", "PlayMenu", "NormalExplanation"});
    press("pm/normalmode", 1);
    // One click and "MazeMenu", against two clicks and "DifficultyMenu" in the table's row without
    // a save, where "m/new" is pressed in code.
    EXPECT_EQ(heard(), (std::vector<std::string>{"click", "show MazeMenu", "hide NormalExplanation", "hide PlayMenu"}));
    EXPECT_FALSE(controller()->isArcadeChosen());
}

TEST_F(MenuRows, QuitEndsTheLoopAfterTheFrame)
{
    // Clears what starting the game recorded, so that the empty record below speaks for the quit
    // button alone.
    takeRecord();
    press("mm/quit", 1);
    EXPECT_TRUE(Singleton<vorl::Engine>::instance()->isQuitting());
    EXPECT_TRUE(heard().empty());
    // The press only marks the engine as quitting; the loop learns of it from the false that frame
    // returns.
    EXPECT_FALSE(game()->frame());
}

TEST_F(MenuRows, TheDialogsAnswersCloseThem)
{
    for (const char* button : {"hs/upload", "hs/others"}) {
        SCOPED_TRACE(button);
        // Both answers must close the dialog, so the controller may not leave it open on a
        // refusal.
        for (int answer : {vorl::RESULT_NO, vorl::RESULT_YES}) {
            quietMenus({"MainMenu", "HighScores"});
            press(button, 1);
            ASSERT_EQ(gui()->openDialogCount(), 1);
            // A copy of the name, which stays valid once the dialog is closed.
            const std::string name = gui()->getTopDialog()->getName();
            press(name, answer);
            EXPECT_EQ(gui()->openDialogCount(), 0);
        }
    }
    // The maze's notice: OK closes it.
    quietMenus({"MainMenu", "PlayMenu"});
    // Choosing normal play and then a difficulty opens the maze, and with it the notice.
    press("pm/normalmode", 1);
    press("dm/easy", 1);
    ASSERT_EQ(gui()->openDialogCount(), 1);
    EXPECT_EQ(gui()->getTopDialog()->getName(), "MenuTip");
    auto* dialog = dynamic_cast<vorl::Dialog*>(gui()->getTopDialog());
    auto* text = dynamic_cast<vorl::Label*>(dialog->getWindow()->getWidget("text"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getText(), GuiController::kMenuTipText);
    answerDialog("OK");
    EXPECT_EQ(gui()->openDialogCount(), 0);
}

TEST_F(MenuRows, TheEndOfACompletedMazeMapTakesTwoAlarms)
{
    quietMenus({"Maze"});
    // Made before the alarm is delivered, so that the event cast while handling it is counted.
    GameEventLog events(EVENT_LEVEL_LOST);
    KGameWindow* window = Singleton<vorl::Engine>::instance()->getWindow();
    // Black, as the treasure tile's fade leaves it when its alarm rings. The 1.0 expected further
    // down must therefore be set by the controller.
    window->setFadeLevel(0.0f);
    // The treasure tile's alarm: the completed screen, modally.
    vorl::Event alarm(vorl::AlarmTrigger::kCode);
    // An alarm has no widget behind it, so the sender is null and the controller has to tell the
    // event by its code.
    controller()->handleEvent(nullptr, &alarm);
    EXPECT_TRUE(screenShown("NormalModeCompleted"));
    EXPECT_EQ(gui()->getModalHolder(), findScreen("NormalModeCompleted"));
    EXPECT_EQ(events.count(EVENT_LEVEL_LOST), 1);
    EXPECT_FALSE(screenShown("Maze"));
    EXPECT_FALSE(screenShown("MainMenu"));
    EXPECT_FLOAT_EQ(window->getFadeLevel(), 1.0f);
    takeRecord();

    // "nmc/tomenu": the button goes off, the frame fades to black over 2 s
    // and the second alarm rings at 3 s.
    clickWidget("nmc/tomenu");
    // State 3 is the one the treasure tile resets to 0 when it is activated, so the button works
    // again the next time a maze is completed.
    EXPECT_EQ(buttonState("NormalModeCompleted", "nmc/tomenu"), 3);
    EXPECT_EQ(heard(), (std::vector<std::string>{"click"}));
    // About 1 s at 60 frames a second, half of the 2 s fade, which puts the level near 0.5 and
    // under the bound of 0.6.
    frames(60);
    EXPECT_LT(window->getFadeLevel(), 0.6f);
    EXPECT_TRUE(screenShown("NormalModeCompleted"));
    // Some 2 s remain until the second alarm, about 120 frames, so 200 leave room.
    ASSERT_TRUE(framesUntil([&] { return !screenShown("NormalModeCompleted"); }, 200));
    EXPECT_TRUE(screenShown("MainMenu"));
    EXPECT_EQ(gui()->getModalHolder(), nullptr);
    EXPECT_FLOAT_EQ(window->getFadeLevel(), 1.0f);
    const auto record = heard();
    // Searched for and not compared as a whole, since the frames in between may have recorded
    // other things.
    EXPECT_NE(std::find(record.begin(), record.end(), "music menu.music.ogg 100"), record.end());
}

// The score pages' buttons and the tutorial's screen lose their screens:
// their rows are logged once at the start and do nothing, the rest of the
// menus works.
class MissingScreens : public MenuRows {
protected:
    // Set in the constructor because googletest runs it before SetUp, so the list is ready by
    // then.
    MissingScreens() { screenFilesLeftOut = {"highscores.gui.xml", "tutorial.gui.xml"}; }
};

TEST_F(MissingScreens, AreLoggedAtTheStartAndTheirRowsDoNothing)
{
    EXPECT_TRUE(
        logged("1:The screen \"HighScores\" is missing: the menus skip \"mm/play\", \"mm/options\", "
               "\"mm/scores\"."));
    EXPECT_TRUE(
        logged("1:The screen \"Tutorial\" is missing: the menus skip \"pm/tutorial\", \"t/next\", the "
               "tutorial."));
    EXPECT_TRUE(logged("1:The menus cannot listen to \"hs/upload\": no screen or widget of that name takes input."));
    EXPECT_TRUE(logged("1:The menus cannot listen to \"t/next\": no screen or widget of that name takes input."));

    // The main menu's panels stay shut; the quit button still works.
    clickWidget("mm/scores");
    clickWidget("mm/play");
    EXPECT_FALSE(screenShown("PlayMenu"));
    const auto sounds = takeSounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "buttonclic.ogg"), 0);
    // A mode button before the tutorial was read: nothing opens.
    game()->getConfig().progress = 0;
    showScreen("PlayMenu");
    clickWidget("pm/arcademode");
    EXPECT_EQ(gui()->getModalHolder(), nullptr);
    EXPECT_FALSE(screenShown("DifficultyMenu"));
    clickWidget("mm/quit");
    EXPECT_TRUE(Singleton<vorl::Engine>::instance()->isQuitting());
}

// Screens that are there without one of their widgets, or with a widget of
// another kind under its name: the volume slider is a check box and the
// tutorial has no picture. Their rows are logged once at the start and do
// nothing; the screens and the other rows work.
class MissingWidgets : public MenuRows {
protected:
    MissingWidgets()
    {
        screenFileEdits = {{"options.gui.xml",
                            "<widget type=\"Slider\" name=\"options/volume\" x=\"556\" y=\"279\" width=\"180\" "
                            "zorder=\"22\" style=\"sld_volume\"><value>100</value></widget>",
                            "<widget type=\"CheckBox\" name=\"options/volume\" x=\"556\" y=\"279\" zorder=\"22\">"
                            "<animation>checkbox</animation></widget>"},
                           {"tutorial.gui.xml", "name=\"t/image\"", "name=\"t/picture\""}};
    }
};

TEST_F(MissingWidgets, AreLoggedAtTheStartAndTheirRowsDoNothing)
{
    EXPECT_TRUE(
        logged("1:The widget \"options/volume\" of \"Options\" is missing or not a Slider: the menus skip "
               "\"options/volume\"."));
    EXPECT_TRUE(
        logged("1:The widget \"t/image\" of \"Tutorial\" is missing or not an Image: the menus skip "
               "\"pm/tutorial\", \"t/next\", the tutorial."));

    // The options open and the full-screen switch still works.
    clickWidget("mm/options");
    ASSERT_TRUE(screenShown("Options"));
    clickWidget("options/fullscreen");
    EXPECT_EQ(game()->getConfig().fullScreen, 1);
    // The check box under the slider's name changes nothing.
    clickWidget("options/volume");
    EXPECT_EQ(game()->getConfig().volume, 100);

    // The tutorial button, and a mode button before the tutorial was read:
    // nothing opens, and nothing starts.
    game()->getConfig().progress = 0;
    clickWidget("mm/play");
    ASSERT_TRUE(screenShown("PlayMenu"));
    clickWidget("pm/tutorial");
    clickWidget("pm/arcademode");
    EXPECT_EQ(gui()->getModalHolder(), nullptr);
    EXPECT_FALSE(screenShown("Tutorial"));
    EXPECT_FALSE(screenShown("DifficultyMenu"));
    EXPECT_EQ(mode(), nullptr);
}

}  // namespace
