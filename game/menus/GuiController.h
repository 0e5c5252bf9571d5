#pragma once
// The game's listener for its screens, buttons and dialogs: the place where
// the GUI's neutral events (a widget's name and a code) become game actions.
// It subscribes to widgets and screens by name and answers the dialogs it
// opens and the "Tip" dialog of a level's start; the first row of its action
// table whose sender name matches, and whose codes take the event's code,
// acts. It also wakes up from the alarms set for it (the end of a completed
// maze map) and runs the tutorial's pages.
//
// Every screen, widget and style a row needs is looked up once, by init: a
// row whose needs are not all there is logged (level 1) and from then on
// does nothing, so a screen file without one of the game's names costs that
// action, never a crash in the middle of play.
#include <string>
#include <vector>

#include "game/menus/ScorePages.h"
#include "gui/GuiListener.h"

class GuiController : public vorl::GuiListener {
public:
    // The dialogs opened for the score pages.
    static constexpr const char* kBrowserNotice =
        "In order to perform this operation this application will be minimized and your default web browser will be "
        "run.";
    static constexpr const char* kMenuTipText =
        "Click on the flicking tiles you desire to advance throught the maze. Remember, your objective is to find the "
        "Treasure Chamber!";
    static constexpr const char* kDialogStyle = "BasicDialogStyle";

    GuiController();
    ~GuiController() override;

    // Checks what every row needs, reads the score pages' settings,
    // subscribes to the widgets and screens of the subscription table (in its
    // order), then shows "MainMenu" (which starts the menu music).
    void init() override;
    // A plain event is the alarm of the maze's treasure ending; any other
    // event acts through the action table by its sender's name (a widget's
    // or a dialog's). A name that no row has is logged at level 3. Always
    // true. Other code presses a button by handing in a GUI event of code 1
    // with the widget as sender.
    bool handleEvent(vorl::EventSender* sender, vorl::Event* event) override;

    // The tutorial's next page; the first call, and the first after the last
    // page, open the "Tutorial" screen modally at page 0.
    void showTutorialPage();

    // The mode that the difficulty buttons start: true Arcade, false a new
    // maze of Normal play.
    bool isArcadeChosen() const { return arcadeChosen_; }
    // The tutorial page shown last, 0..5 (5 also when it is closed).
    int getTutorialPage() const { return tutorialPage_; }

    // What a row looks up: a screen, a widget of a screen (of a kind), or a
    // style.
    struct Need {
        enum Kind {
            SCREEN,
            ANY_WIDGET,
            INTERACTIVE,  // takes input (pressed in code)
            LABEL,        // a Label or TextArea
            IMAGE,
            BUTTON,  // a plain Button
            SLIDER,
            CHECK_BOX,
            STATE_BUTTON,  // a TextButton or ImageButton
            DIALOG_STYLE,  // name is the style
        };
        Kind kind;
        const char* name;  // the screen, or the style
        const char* widget = nullptr;
    };

    // A row of the action table: the sender names it answers, the codes it
    // takes (a mask matched against the event code; kAnyCode takes every
    // code), what it does, and what it looks up.
    using Act = void (*)(GuiController& controller, vorl::EventSender* sender, int code);
    struct Action {
        std::vector<std::string> senders;
        int codes;
        Act act;
        std::vector<Need> needs;
    };
    static constexpr int kAnyCode = -1;
    static const std::vector<Action>& actions();

    // The names subscribed to by init, with their masks.
    struct Subscription {
        std::vector<std::string> names;
        int mask;
    };
    static const std::vector<Subscription>& subscriptions();

    // Whether init found everything the row of that index needs.
    bool isRowEnabled(std::size_t row) const { return row < rowEnabled_.size() && rowEnabled_[row]; }

    const ScoreSettings& getScoreSettings() const { return scoreSettings_; }
    // False when the score site is not an http or https address: the score
    // buttons then do nothing.
    bool areScorePagesOffered() const { return scorePagesOffered_; }

private:
    // The alarm: opens "NormalModeCompleted" once the treasure tile's fade
    // is over, or closes it once the fade after "nmc/tomenu" is over.
    void treasureAlarm();
    // The mode buttons clicked. Normal: the tutorial, the maze menu, or
    // straight to the difficulty menu; Arcade: the tutorial or the
    // difficulty menu; Puzzle: the tutorial or the puzzle level.
    void startNormal();
    void startArcade();
    void startPuzzle();
    // A difficulty button: Arcade play at once, or a new maze.
    void chooseDifficulty(int difficulty);
    // "t/next": the next page, or the end of the tutorial.
    void nextTutorialPage();
    // While the player has not completed the tutorial, a mode button opens
    // it instead of the mode: true then.
    bool openTutorialInstead();
    void openDialog(const std::string& name, const std::string& text, int buttons);
    // "UploadScore" or "OthersScore" asks before the browser opens; nothing
    // when the score pages are not offered.
    void offerScorePage(const char* dialog);
    // Closes that dialog; a Yes opens the page.
    void answerScoreDialog(int result, bool upload);
    // The settings from the environment, each problem logged.
    void readScoreSettings();
    // The score table or the upload in the browser, after a full-screen game
    // has gone to a window.
    void openScorePage(bool upload);
    // Looks up every row's needs; logs each name that is missing.
    void checkNeeds();

    bool arcadeChosen_ = true;
    int tutorialPage_ = 5;
    std::vector<bool> rowEnabled_;
    bool tutorialReady_ = false;
    bool treasureReady_ = false;
    ScoreSettings scoreSettings_;
    bool scorePagesOffered_ = false;
};

// "buttonclic.ogg", the sound of every menu click.
void playClick();
