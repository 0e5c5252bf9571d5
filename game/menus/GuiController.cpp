/*
 * Turns widget, screen and dialog events into menu actions by walking one static table of rows.
 * init first works out which rows can run, then subscribes by name, and only then shows the main
 * menu, whose own event already goes through the table. handleEvent picks a row by sender name and
 * code; the row calls a small helper or a controller method, which switches screens, sets the mode
 * flags and loads a maze or level. Dialogs opened here name the controller as listener, so their
 * answers return by the same path. Plain events skip the table and drive the end of a maze. Screen
 * visibility is shared state: the menu music and the maze ending both decide by what is visible.
 */
#include "game/menus/GuiController.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "KAppTools.h"
#include "KGameWindow.h"
#include "Platform.h"
#include "engine/Engine.h"
#include "engine/core/Logger.h"
#include "engine/core/Singleton.h"
#include "engine/resources/SoundManager.h"
#include "engine/triggers/TriggerManager.h"
#include "engine/triggers/Triggers.h"
#include "engine/variables/Variable.h"
#include "game/Game.h"
#include "game/core/GameEvents.h"
#include "game/core/Screens.h"
#include "game/maze/Maze.h"
#include "game/menus/MenuNeeds.h"
#include "game/modes/GameLogic.h"
#include "game/triggers/FadeTrigger.h"
#include "game/triggers/ReadyGoTrigger.h"
#include "gui/Dialog.h"
#include "gui/GuiManager.h"
#include "gui/Slider.h"

using vorl::Singleton;
using Need = GuiController::Need;

namespace {

Game* game() { return Singleton<Game>::instance(); }
vorl::Engine* engine() { return Singleton<vorl::Engine>::instance(); }
vorl::VariableManager* variables() { return Singleton<vorl::VariableManager>::instance(); }
vorl::SoundManager* sounds() { return Singleton<vorl::SoundManager>::instance(); }

const char* const kMenuMusic = "menu.music.ogg";

void hideAll(std::initializer_list<const char*> screens)
{
    for (const char* screen : screens) hideScreen(screen);
}

// Need keeps the bare pointers, so the names given here must outlive the table; string literals
// do.
std::vector<Need> screens(std::initializer_list<const char*> names)
{
    std::vector<Need> needs;
    for (const char* name : names) needs.push_back({Need::SCREEN, name});
    return needs;
}

// Takes the left list by value so that it can be extended and returned, which leaves shared lists
// such as kDialogStyleNeed unchanged when a row joins them to its own.
std::vector<Need> operator+(std::vector<Need> a, const std::vector<Need>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<Need> kDialogStyleNeed = {{Need::DIALOG_STYLE, GuiController::kDialogStyle}};
// A full-screen game goes to a window through it before a page opens.
const std::vector<Need> kFullScreenBox = {{Need::CHECK_BOX, "Options", "options/fullscreen"}};
// The four panels beside the main menu, of which at most one is open.
const std::vector<Need> kPanels = screens({"PlayMenu", "MazeMenu", "DifficultyMenu", "Options", "HighScores"});

// A null sender, or one that is not a Widget, gives an empty name. No row has that name, so
// handleEvent only logs such an event.
std::string senderName(vorl::EventSender* sender)
{
    auto* widget = dynamic_cast<vorl::Widget*>(sender);
    return widget != nullptr ? widget->getName() : std::string();
}

// Sets the maze flags for what is played next.
void setModeFlags(bool maze, bool puzzle, bool puzzleGame)
{
    variables()->setb("mazemode", maze);
    variables()->setb("puzzlemode", puzzle);
    variables()->setb("puzzlemode_aux", puzzleGame);
}

Maze* maze() { return game()->getMaze(); }

// The actions of the table's longer rows, by what the player sees happen.

void openPlayMenu()
{
    showScreen("PlayMenu");
    hideAll({"MazeMenu", "DifficultyMenu", "Options", "HighScores"});
    playClick();
}

// Every panel is shown or hidden by name without asking which one is open, so the result is the
// same from any starting state. That is also why the row needs all of kPanels.
void openOptions()
{
    hideAll({"PlayMenu", "MazeMenu", "DifficultyMenu"});
    showScreen("Options");
    hideScreen("HighScores");
    playClick();
}

void openHighScores()
{
    hideAll({"PlayMenu", "MazeMenu", "DifficultyMenu", "Options"});
    showScreen("HighScores");
    playClick();
}

// The maze is hidden first because startMenuMusic, run when the main menu appears, starts nothing
// while "Maze" is visible.
void leaveMazeForMenu()
{
    hideScreen("Maze");
    showScreen("MainMenu");
}

void openTutorial(GuiController& controller)
{
    playClick();
    hideScreen("TutorialExplanation");
    controller.showTutorialPage();
}

// at throws for a name outside the map. Its one caller is the row of the four "dm/" buttons, whose
// names are exactly the keys, so "dm/hard" gives 3; a button added to that row needs an entry here
// too.
int difficultyOf(vorl::EventSender* button)
{
    static const std::map<std::string, int> difficulties = {
        {"dm/easy", 1}, {"dm/normal", 2}, {"dm/hard", 3}, {"dm/extreme", 4}};
    return difficulties.at(senderName(button));
}

void chooseNewMaze()
{
    playClick();
    hideScreen("MazeMenu");
    showScreen("DifficultyMenu");
}

// Plays on from the save, while chooseDifficulty loads with false for a new maze. The main menu is
// hidden last, so a failed load returns with it still on screen, and a successful one has "Maze"
// visible by the time stopMenuMusic looks.
void continueMaze()
{
    playClick();
    setModeFlags(true, false, false);
    hideScreen("MazeMenu");
    // A save that cannot be played leaves the player on the menus.
    if (!maze()->load(true)) return;
    showScreen("Maze");
    hideScreen("MainMenu");
}

void toggleFullScreen()
{
    GameConfig& config = game()->getConfig();
    // Any value other than 0 counts as on and becomes 0. The change is not saved here: the row for
    // "Options" being hidden writes the config once, for all the options together.
    config.fullScreen = config.fullScreen == 0 ? 1 : 0;
    engine()->toggleFullscreen();
}

void toggleTips()
{
    GameConfig& config = game()->getConfig();
    config.tips = config.tips == 0 ? 1 : 0;
}

void applyVolume()
{
    // The slider is used without a null check because the row lists it as a need, and a row with a
    // missing need is never run.
    const int volume = findWidget<vorl::Slider>("Options", "options/volume")->getValue();
    // The config keeps the volume in one byte, so the slider's range has to stay within 0 to 255
    // for the stored volume to match the one being played.
    game()->getConfig().volume = static_cast<std::uint8_t>(volume);
    sounds()->setMasterVolumes(volume, volume);
}

// While the maze is on screen the music is the maze's business.
void startMenuMusic()
{
    // The isPlaying test lets the music run on when the main menu is shown again, instead of
    // starting it from the beginning.
    if (!isScreenVisible("Maze") && !sounds()->isPlaying(kMenuMusic)) sounds()->play(kMenuMusic);
}

// When the main menu closes because the maze has opened, the music is left alone; when it closes
// for a level, the music stops. Callers that go to the maze must therefore show "Maze" before they
// hide "MainMenu".
void stopMenuMusic()
{
    if (!isScreenVisible("Maze")) sounds()->stop(kMenuMusic);
}

void resumePlay()
{
    hideScreen("EscMenu");
    showScreen("InGame");
    playClick();
    if (GameLogic* mode = game()->getLogic()) mode->resume();
}

void quitPlay()
{
    // The event is cast while the mode still exists; deleteLogic below ends it. Arcade play casts
    // no loss.
    if (!variables()->getb("arcade")) castGameEvent(EVENT_LEVEL_LOST);
    maze()->save();
    game()->deleteLogic();
    hideScreen("EscMenu");
    playClick();
    showScreen("MainMenu");
}

// One row serves the buttons of several result screens, so all three screens are hidden rather
// than finding out which one was open.
void leaveResultForMenu()
{
    hideAll({"ArcadeLose", "PuzzleWin", "NormalLose"});
    showScreen("MainMenu");
    playClick();
}

void leaveLossForMaze()
{
    hideAll({"InGame", "NormalLose"});
    showScreen("Maze");
    playClick();
}

// The alarm brings the main menu back once the screen has faded out.
void fadeOutToMenu(GuiController& alarmListener, vorl::EventSender* button)
{
    setButtonState("NormalModeCompleted", senderName(button), 3);
    vorl::TriggerManager* triggers = Singleton<vorl::TriggerManager>::instance();
    // The fade takes 2000 ms and the alarm 3000 ms, so the alarm comes 1000 ms after the fade's
    // time is up. It arrives as a plain event while "NormalModeCompleted" is still visible, and
    // that is how treasureAlarm knows to close the screen.
    triggers->addTrigger(new FadeTrigger(true, 2000, false));
    triggers->addTrigger(new vorl::AlarmTrigger(&alarmListener, 3000));
    playClick();
}

void retryLevel()
{
    hideAll({"ArcadeLose", "NormalLose", "PuzzleWin"});
    playClick();
    game()->reloadLevel();
}

void leaveWinFor(const char* screen)
{
    playClick();
    hideScreen("NormalWin");
    showScreen(screen);
}

void startLevelAfterTip()
{
    // The dialog is closed before the trigger is added, so the ready-go sequence does not begin
    // underneath the tip.
    Singleton<vorl::GuiManager>::instance()->closeDialog();
    Singleton<vorl::TriggerManager>::instance()->addTrigger(new ReadyGoTrigger());
}

// Exactly as if Escape had been released in play.
void pressEscapeInPlay()
{
    // Without a running mode there is nothing to escape from, and the press is dropped. The event
    // goes straight to the mode with no sender, so the mode must accept a null one.
    GameLogic* mode = game()->getLogic();
    if (mode == nullptr) return;
    vorl::KeyEvent escape(1, GameLogic::kEscapeKey);
    mode->handleEvent(nullptr, &escape);
}

}  // namespace

void playClick() { sounds()->play("buttonclic.ogg"); }

// The order of rows matters, since the first match wins: for one sender, rows with a specific code
// must stand above its kAnyCode row, or they are never reached. The table is built on the first
// call and copies the need lists above, so that call must not come from another file's static
// initialiser. Row indexes are also the indexes of rowEnabled_.
const std::vector<GuiController::Action>& GuiController::actions()
{
    using C = GuiController;
    using S = vorl::EventSender;
    // clang-format off
    static const std::vector<Action> rows = {
        {{"mm/quit"}, 1, [](C&, S*, int) { engine()->quit(); }, {}},
        {{"mm/play"}, 1, [](C&, S*, int) { openPlayMenu(); }, kPanels},
        {{"mm/options"}, 1, [](C&, S*, int) { openOptions(); }, kPanels},
        {{"mm/scores"}, 1, [](C&, S*, int) { openHighScores(); }, kPanels},
        {{"m/tomenu"}, 1, [](C&, S*, int) { leaveMazeForMenu(); }, screens({"Maze", "MainMenu"})},
        {{"hs/upload", "al/addtoranking"}, 1, [](C& c, S*, int) { c.offerScorePage("UploadScore"); }, kDialogStyleNeed},
        {{"hs/others"}, 1, [](C& c, S*, int) { c.offerScorePage("OthersScore"); }, kDialogStyleNeed},

        // The mode buttons: their explanation while the pointer is over them.
        {{"pm/normalmode"}, vorl::GUI_POINTER_LEFT, [](C&, S*, int) { hideScreen("NormalExplanation"); },
         screens({"NormalExplanation"})},
        {{"pm/normalmode"}, vorl::GUI_POINTER_ENTERED, [](C&, S*, int) { showScreen("NormalExplanation"); },
         screens({"NormalExplanation"})},
        {{"pm/normalmode"}, kAnyCode, [](C& c, S*, int) { c.startNormal(); },
         screens({"NormalExplanation", "PlayMenu", "MazeMenu", "DifficultyMenu"}) +
             std::vector<Need>{{Need::INTERACTIVE, "MazeMenu", "m/new"}}},
        {{"pm/arcademode"}, vorl::GUI_POINTER_LEFT, [](C&, S*, int) { hideScreen("ArcadeExplanation"); },
         screens({"ArcadeExplanation"})},
        {{"pm/arcademode"}, vorl::GUI_POINTER_ENTERED, [](C&, S*, int) { showScreen("ArcadeExplanation"); },
         screens({"ArcadeExplanation"})},
        {{"pm/arcademode"}, kAnyCode, [](C& c, S*, int) { c.startArcade(); },
         screens({"DifficultyMenu", "ArcadeExplanation", "PlayMenu"})},
        {{"pm/puzzlemode"}, vorl::GUI_POINTER_LEFT, [](C&, S*, int) { hideScreen("PuzzleExplanation"); },
         screens({"PuzzleExplanation"})},
        {{"pm/puzzlemode"}, vorl::GUI_POINTER_ENTERED, [](C&, S*, int) { showScreen("PuzzleExplanation"); },
         screens({"PuzzleExplanation"})},
        {{"pm/puzzlemode"}, kAnyCode, [](C& c, S*, int) { c.startPuzzle(); },
         screens({"PuzzleExplanation", "PlayMenu", "MainMenu"})},
        {{"pm/tutorial"}, vorl::GUI_POINTER_LEFT, [](C&, S*, int) { hideScreen("TutorialExplanation"); },
         screens({"TutorialExplanation"})},
        {{"pm/tutorial"}, vorl::GUI_POINTER_ENTERED, [](C&, S*, int) { showScreen("TutorialExplanation"); },
         screens({"TutorialExplanation"})},
        {{"pm/tutorial"}, kAnyCode, [](C& c, S*, int) { openTutorial(c); },
         screens({"TutorialExplanation"}) + tutorialNeeds()},

        {{"dm/easy", "dm/normal", "dm/hard", "dm/extreme"}, 1,
         [](C& c, S* sender, int) { c.chooseDifficulty(difficultyOf(sender)); },
         screens({"DifficultyMenu", "Maze", "MainMenu"}) + kDialogStyleNeed},
        {{"m/new"}, 1, [](C&, S*, int) { chooseNewMaze(); }, screens({"MazeMenu", "DifficultyMenu"})},
        {{"m/continue"}, 1, [](C&, S*, int) { continueMaze(); }, screens({"MazeMenu", "Maze", "MainMenu"})},

        {{"options/fullscreen"}, 1, [](C&, S*, int) { toggleFullScreen(); }, {}},
        {{"options/tips"}, 1, [](C&, S*, int) { toggleTips(); }, {}},
        {{"options/volume"}, 1, [](C&, S*, int) { applyVolume(); }, {{Need::SLIDER, "Options", "options/volume"}}},
        {{"Options"}, vorl::GUI_HIDDEN, [](C&, S*, int) { game()->saveConfig(); }, {}},
        {{"MainMenu"}, vorl::GUI_SHOWN, [](C&, S*, int) { startMenuMusic(); }, screens({"Maze"})},
        {{"MainMenu"}, kAnyCode, [](C&, S*, int) { stopMenuMusic(); }, screens({"Maze"})},

        {{"em/play"}, 1, [](C&, S*, int) { resumePlay(); }, screens({"EscMenu", "InGame"})},
        {{"em/quit"}, 1, [](C&, S*, int) { quitPlay(); }, screens({"EscMenu", "MainMenu"})},
        {{"al/tomenu", "pw/tomenu"}, 1, [](C&, S*, int) { leaveResultForMenu(); },
         screens({"ArcadeLose", "PuzzleWin", "NormalLose", "MainMenu"})},
        {{"nl/tomaze"}, 1, [](C&, S*, int) { leaveLossForMaze(); }, screens({"InGame", "NormalLose", "Maze"})},
        {{"nmc/tomenu"}, 1, [](C& c, S* sender, int) { fadeOutToMenu(c, sender); },
         {{Need::STATE_BUTTON, "NormalModeCompleted", "nmc/tomenu"}}},
        {{"al/retry", "nl/retry", "pw/retry"}, 1, [](C&, S*, int) { retryLevel(); },
         screens({"ArcadeLose", "NormalLose", "PuzzleWin"})},
        {{"nw/next"}, 1, [](C&, S*, int) { leaveWinFor("Maze"); }, screens({"NormalWin", "Maze"})},
        {{"nw/tomenu"}, 1, [](C&, S*, int) { leaveWinFor("MainMenu"); }, screens({"NormalWin", "MainMenu"})},

        {{"OthersScore"}, kAnyCode, [](C& c, S*, int code) { c.answerScoreDialog(code, false); }, kFullScreenBox},
        {{"UploadScore"}, kAnyCode, [](C& c, S*, int code) { c.answerScoreDialog(code, true); }, kFullScreenBox},
        {{"Tip"}, kAnyCode, [](C&, S*, int) { startLevelAfterTip(); }, {}},
        {{"t/next"}, 1, [](C& c, S*, int) { c.nextTutorialPage(); }, tutorialNeeds()},
        {{"MenuTip"}, kAnyCode, [](C&, S*, int) { Singleton<vorl::GuiManager>::instance()->closeDialog(); }, {}},
        {{"ig/quit"}, 1, [](C&, S*, int) { pressEscapeInPlay(); }, {}},
    };
    // clang-format on
    return rows;
}

// A button needs an entry here as well as a row in actions, or its events do not arrive. The
// dialogs are absent because they get their listener when they are opened. The mode buttons have a
// wide mask since their rows answer the pointer entering and leaving as well as a click.
const std::vector<GuiController::Subscription>& GuiController::subscriptions()
{
    static const std::vector<Subscription> table = {
        {{"mm/play", "mm/options", "mm/scores", "mm/quit"}, 1},
        {{"pm/normalmode", "pm/arcademode", "pm/puzzlemode", "pm/tutorial"}, 0xfffffff},
        {{"em/play", "em/quit", "al/tomenu", "al/retry", "nl/tomaze", "nl/retry", "pw/tomenu", "pw/retry"}, 1},
        {{"Options"}, vorl::GUI_HIDDEN},
        {{"options/fullscreen", "options/tips", "options/volume"}, 1},
        {{"MainMenu"}, vorl::GUI_SHOWN | vorl::GUI_HIDDEN},
        {{"nw/next", "nw/tomenu", "nmc/tomenu"}, 1},
        {{"hs/upload", "hs/others", "al/addtoranking"}, 1},
        {{"dm/easy", "dm/normal", "dm/hard", "dm/extreme"}, 1},
        {{"m/new", "m/continue", "m/tomenu", "mc/ok", "t/next", "ig/quit"}, 1},
    };
    return table;
}

GuiController::GuiController() : vorl::GuiListener(0) {}

GuiController::~GuiController() = default;

void GuiController::init()
{
    vorl::GuiListener::init();
    // Has to run before any event is handled: until then rowEnabled_ is empty and isRowEnabled is
    // false for every index, so even the music row would do nothing.
    checkNeeds();
    readScoreSettings();
    vorl::GuiManager* gui = Singleton<vorl::GuiManager>::instance();
    for (const Subscription& s : subscriptions()) {
        for (const std::string& name : s.names) {
            // The cast gives null both for a name that does not exist and for a widget that takes
            // no input. Either way only this name is skipped and the rest are still subscribed.
            if (dynamic_cast<vorl::InteractiveWidget*>(gui->getWidget(name)) == nullptr) {
                vorl::Logger::log(
                    "The menus cannot listen to \"" + name + "\": no screen or widget of that name takes input.", 1);
                continue;
            }
            listen(name, s.mask);
        }
    }
    // Comes last so that the subscription to "MainMenu" is in place and the event of its showing
    // starts the music.
    showScreen("MainMenu");
}

void GuiController::checkNeeds()
{
    const std::vector<Action>& rows = actions();
    rowEnabled_.assign(rows.size(), true);
    // Each missing name once, with every action it costs.
    std::vector<std::pair<std::string, std::vector<std::string>>> missing;
    // Groups the log by missing name rather than by action, in the order the names are first met,
    // so one absent screen gives one line however many rows use it.
    const auto note = [&](const std::string& what, const std::string& action) {
        auto at = std::find_if(missing.begin(), missing.end(), [&](const auto& m) { return m.first == what; });
        if (at == missing.end()) {
            missing.emplace_back(what, std::vector<std::string>());
            // emplace_back may move the vector's storage, so the iterator is taken again before
            // use.
            at = missing.end() - 1;
        }
        // Several rows can share a first sender. The three "pm/normalmode" rows all need
        // "NormalExplanation", yet the button is listed once for it.
        if (std::find(at->second.begin(), at->second.end(), action) == at->second.end()) at->second.push_back(action);
    };
    // Goes through the whole list even after a failure, so that one start of the game reports
    // every missing name and not just the first.
    const auto check = [&](const std::vector<Need>& needs, const std::string& action) {
        bool all = true;
        for (const Need& need : needs) {
            const std::string problem = describeMissing(need);
            if (problem.empty()) continue;
            all = false;
            note(problem, action);
        }
        return all;
    };
    // A row is reported under its first sender only: "dm/easy" stands for all four difficulty
    // buttons.
    for (std::size_t i = 0; i < rows.size(); ++i)
        rowEnabled_[i] = check(rows[i].needs, "\"" + rows[i].senders.front() + "\"");
    // The tutorial and the maze ending are also reached without a row, from the mode buttons and
    // from the alarm, so each has a flag of its own.
    tutorialReady_ = check(tutorialNeeds(), "the tutorial");
    treasureReady_ = check(screens({"NormalModeCompleted", "Maze", "MainMenu"}), "the end of a maze");
    for (const auto& [what, actionsLost] : missing) {
        std::string list;
        for (const std::string& action : actionsLost) list += (list.empty() ? "" : ", ") + action;
        vorl::Logger::log(what + ": the menus skip " + list + ".", 1);
    }
}

bool GuiController::handleEvent(vorl::EventSender* sender, vorl::Event* event)
{
    // Alarms carry no widget name, so they are told apart by event type before any name is looked
    // up.
    if (event->getType() == vorl::Event::PLAIN) {
        treasureAlarm();
        return true;
    }
    const std::string name = senderName(sender);
    const int code = event->getCode();
    const std::vector<Action>& rows = actions();
    bool known = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Action& row = rows[i];
        if (std::find(row.senders.begin(), row.senders.end(), name) == row.senders.end()) continue;
        known = true;
        // The codes are a mask, and a row that does not take this code passes the event on to
        // later rows of the same sender. A click on "pm/normalmode" fails the pointer-left and
        // pointer-entered rows and reaches the kAnyCode row.
        if (row.codes != kAnyCode && (row.codes & code) == 0) continue;
        // A disabled row still uses up the event. If it fell through, showing "MainMenu" with its
        // first row disabled would reach the next "MainMenu" row, which is meant for hiding and
        // stops the music.
        if (isRowEnabled(i)) row.act(*this, sender, code);
        return true;
    }
    // A known sender whose code no row takes is ignored silently; only names absent from the table
    // are logged.
    if (!known) vorl::Logger::log("event received from \"" + name + "\"", 3);
    return true;
}

// Two alarms end up here and are told apart by whether "NormalModeCompleted" is visible. The one
// from the treasure tile, after 2000 ms, finds it hidden and opens it; the one from fadeOutToMenu
// finds it open and goes back to the main menu. Hiding or showing that screen elsewhere while an
// alarm is pending would swap the two.
void GuiController::treasureAlarm()
{
    // The alarm has no row to guard it, and findScreen's result is used unchecked below, so this
    // flag does the work of isRowEnabled.
    if (!treasureReady_) return;
    KGameWindow* window = engine()->getWindow();
    if (!isScreenVisible("NormalModeCompleted")) {
        findScreen("NormalModeCompleted")->showModal();
        castGameEvent(EVENT_LEVEL_LOST);
        hideAll({"Maze", "MainMenu"});
    } else {
        hideScreen("NormalModeCompleted");
        showScreen("MainMenu");
    }
    window->setFadeLevel(1.0f);
}

void GuiController::startNormal()
{
    // Set before the tutorial can take over, and read later by chooseDifficulty: false makes the
    // difficulty buttons start a maze instead of Arcade play.
    arcadeChosen_ = false;
    playClick();
    if (openTutorialInstead()) return;
    // Only a regular file counts: a pipe there would block the game here.
    const std::string path = Maze::savePath();
    // Opened only to learn whether there is a save to continue, and closed at once; continueMaze
    // does the loading.
    const plat::OpenedFile save = plat::openRegularFile(path);
    if (save.file != nullptr) {
        std::fclose(save.file);
        showScreen("MazeMenu");
    } else {
        // Having no save yet is normal and stays silent. Any other reason is logged, and both
        // cases go on to a new maze.
        if (!save.missing) vorl::Logger::log(path + " is not read: " + save.problem + ".", 1);
        // As if the player had pressed "m/new".
        vorl::GuiEvent press(vorl::GUI_CLICKED);
        // Going through the table keeps a single definition of what "m/new" does, including the
        // check of its needs. The widget is certain to exist because this row lists it as
        // INTERACTIVE, and the event can live on the stack since the call finishes before it goes
        // out of scope.
        handleEvent(findWidget<vorl::InteractiveWidget>("MazeMenu", "m/new"), &press);
    }
    hideAll({"NormalExplanation", "PlayMenu"});
}

void GuiController::startArcade()
{
    arcadeChosen_ = true;
    playClick();
    if (openTutorialInstead()) return;
    showScreen("DifficultyMenu");
    hideAll({"ArcadeExplanation", "PlayMenu"});
}

void GuiController::startPuzzle()
{
    playClick();
    arcadeChosen_ = false;
    if (openTutorialInstead()) return;
    hideAll({"PuzzleExplanation", "PlayMenu", "MainMenu"});
    // Puzzle play has no difficulty menu, so the flags are set here, before loadLevel starts the
    // level.
    variables()->setb("mazemode", false);
    variables()->setb("puzzlemode", true);
    game()->loadLevel(Game::kPuzzle);
}

void GuiController::chooseDifficulty(int difficulty)
{
    // The difficulty is stored before either branch loads anything. The buttons give 1 to 4, which
    // fits the config's single byte.
    game()->getConfig().difficulty = static_cast<std::uint8_t>(difficulty);
    hideScreen("DifficultyMenu");
    if (arcadeChosen_) {
        variables()->setb("mazemode", false);
        game()->loadLevel(Game::kArcade);
    } else {
        variables()->setb("mazemode", true);
        // A map that cannot be played leaves the player on the menus.
        if (!maze()->load(false)) return;
        // Shown before the main menu is hidden below, so that stopMenuMusic finds the maze visible
        // and leaves the music to it.
        showScreen("Maze");
        openDialog("MenuTip", kMenuTipText, vorl::DIALOG_OK);
    }
    hideScreen("MainMenu");
}

void GuiController::offerScorePage(const char* dialog)
{
    // Returns before the click sound, so a button without a score site gives no response at all.
    if (!scorePagesOffered_) return;
    openDialog(dialog, kBrowserNotice, vorl::DIALOG_YES_NO);
    playClick();
}

void GuiController::answerScoreDialog(int result, bool upload)
{
    // Closed whatever the answer; only a Yes goes on to the browser, and every other code counts
    // as a refusal.
    Singleton<vorl::GuiManager>::instance()->closeDialog();
    if (result == vorl::RESULT_YES) openScorePage(upload);
}

// The name becomes the sender name of the answer, so it must match a row of the table. Otherwise
// the answer is only logged and nothing here closes the dialog.
void GuiController::openDialog(const std::string& name, const std::string& text, int buttons)
{
    Singleton<vorl::GuiManager>::instance()->showDialog(name, this, "", text, kDialogStyle, buttons, "", -1.0f, -1.0f,
                                                        vorl::ANCHOR_CENTER);
}
