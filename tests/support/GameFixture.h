#pragma once
// The whole game in the test process, as a player's machine starts it:
// headless on a fake clock that each frame moves on by one frame (60 a
// second), with the shipped data tree (build/data) as the program folder's
// data and the configuration files in the test's own folders. Input comes
// through the platform's scripted devices, so it takes the real road through
// the input manager, the screens and the engine's listeners.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "game/Game.h"
#include "game/config/GameConfig.h"
#include "support/TestSupport.h"

class GameLogic;
class Gem;
class Level;
class Wheel;

namespace vorl::testkit {

// A change to a screen file: the first place of from becomes to.
struct ScreenFileEdit {
    std::string file;
    std::string from;
    std::string to;
};

class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Before the Game starts: the place to write configuration files.
    virtual void beforeStart() {}

    // Starts the Game (SetUp does unless startAtSetUp is false).
    void startGame();
    bool startAtSetUp = true;
    // Screen files of data/gui that the program folder goes without (set in
    // the fixture's constructor).
    std::vector<std::string> screenFilesLeftOut;
    // Text replaced in screen files of data/gui before the start (set in the
    // fixture's constructor).
    std::vector<ScreenFileEdit> screenFileEdits;

    Game* game() { return Singleton<Game>::instance(); }
    GameLogic* mode() { return game()->getLogic(); }
    Level* level() { return game()->getLevel(); }
    Wheel* wheel(int ring);

    // One pass of the game's frame loop (the clock moves on by one frame).
    void frame();
    void frames(int n);
    // Frames until done() holds, at most limit; false when it never did.
    template <class F>
    bool framesUntil(F done, int limit)
    {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }

    // Starts a game of that mode (Game::loadLevel) with the tips off and runs
    // frames until play has begun (game event 4): the mode is running and
    // unpaused, no gem has come yet.
    void startPlay(int mode);
    // Empties every hole of the three wheels.
    void clearBoard();
    // A new gem by code (b g y p r the five colours, R Rainbow, B Bomb,
    // S Slowdown, X RandomSpin) into that hole of a ring (0 outer, 1 middle,
    // 2 inner), drawn with the other gems.
    Gem* put(int ring, unsigned hole, char code);
    static Gem* makeGem(char code);
    // The board's rings as codes, one character a hole ('.' empty).
    std::string ringCodes(int ring);
    static char codeOf(const Gem* gem);

    // Scripted input, taking effect at the next frame.
    void pointerTo(float x, float y);
    void leftButton(bool down);
    void rightButton(bool down);
    void key(const std::string& name, bool down);
    // Press and release over two frames.
    void tapKey(const std::string& name);
    void clickAt(float x, float y);
    // Where a click on the widget of that name lands: the middle of its area
    // (of its caption for a text button).
    Vector2 centreOf(const std::string& name);
    // Clicks a button of a screen by its name (it must be visible to hear it).
    void clickWidget(const std::string& name);
    // Clicks the button of that caption on the open dialog.
    void answerDialog(const std::string& button);
    // Where a click on that button of the open dialog lands.
    Vector2 dialogButton(const std::string& button);
    // The open dialog's window on the screen.
    Rect dialogRect();
    // Play, Normal and the Normal difficulty with no maze saved: the OK
    // button of the maze's first tip, open over the new maze.
    Vector2 newMazeTipOk();
    // Drags the ring from its grab band until its rotation index is target
    // (turning the short way round); false when it did not get there.
    bool turnWheelTo(int ring, int target);

    // Play as a player would: waits for the falling gem, or drops it with
    // Space and waits until it has come to rest (or the game has ended).
    void waitForFallingGem();
    void dropAndSettle();
    // Lines three gems of the first falling gem's colour up in inner holes
    // 0, 19 and 18 by turning the inner wheel before each drop; gems of
    // other colours go to every other hole from 10 down, where no three
    // meet. Returns once the third has come to rest (the run then bursts).
    void lineUpThreeByDragging();

    // Explosion animations on the board now.
    int explosionsShown();
    // The frame last shown is gold there: the board's rims, the frames of
    // the pictures (red well above blue, unlike the violet and blue round
    // them).
    static bool goldAt(int x, int y);

    // The stored copies of the record.
    std::string programConfigFile() const { return dir.file("config.cfg"); }
    std::string perUserConfigFile() const { return dir.file("appdata/wdr_config.cfg"); }
    static std::string bytesOf(const GameConfig& config);
    // Writes the record into both copies before the start.
    void storeConfig(const GameConfig& config);
    // A record with the tips off and the tutorial done: a game starts at once.
    static GameConfig readyToPlay();

    // The messages of the log so far, "3:Text".
    std::vector<std::string> logEntries() const;
    // The text of a label (empty when missing).
    std::string label(const std::string& screen, const std::string& widget) const;
    bool screenShown(const std::string& screen) const;

    // The sounds started since the last call (samples and music by name).
    std::vector<std::string> takeSounds();
    // The lines of the event record written since the last call, without
    // their frame numbers: "show MainMenu", "sound buttonclic.ogg 100".
    std::vector<std::string> takeRecord();

    TempDir dir;

private:
    std::size_t soundsTaken_ = 0;
    std::size_t recordTaken_ = 0;
};

}  // namespace vorl::testkit
