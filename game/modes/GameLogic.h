#pragma once
// A game mode: the controller of one game. It owns the Level, runs the
// ticks and the play time on the engine clock, keeps its own clock for the
// game's triggers (installed as the engine's game clock when play starts),
// shows time, score and level on the screen "InGame", turns Space and the
// right button into the fast drop and Escape into the pause menu. The Game
// makes one mode at a time, forwards game and application events to it and
// calls RUN once a frame.
#include <cstdint>
#include <string>

#include "engine/core/Timer.h"
#include "engine/events/EventListener.h"

class Gem;
class Level;

class GameLogic : public vorl::GameListener,
                  public vorl::KeyListener,
                  public vorl::MouseListener,
                  public vorl::EventSender {
public:
    static constexpr int kSpaceKey = 4;
    static constexpr int kEscapeKey = 24;

    GameLogic();
    ~GameLogic() override;

    // Starts listening, shows "InGame" with a zero time and score, takes the
    // configured difficulty as speed level and disables "ig/quit". Every
    // mode's init calls it first.
    void init() override;
    // Deletes the Level, hides "InGame", stops the game music and gives the
    // engine its own clock as game clock again.
    void release() override;
    bool isInitialised() const { return vorl::GameListener::isInitialised(); }
    // Game events (forwarded by the Game), Space and right-button releases,
    // Escape; always true.
    bool handleEvent(vorl::EventSender* sender, vorl::Event* event) override;
    // Once a frame, paused or not.
    virtual void RUN();
    // Writes the score into "ig/score".
    virtual void showScore(std::uint32_t shown, std::uint32_t target) = 0;
    // A lost game shows the best-score record instead of "NormalLose".
    virtual bool recordsHighScore() = 0;

    void dropFast();
    void playCrunch();
    void pause();
    // Unpauses unless the outer wheel spins by itself; then the game goes on
    // once that spin ends.
    void resume();
    bool isPaused() const { return paused_; }
    bool isRunning() const { return running_; }
    bool isGameOver() const { return gameOver_; }

    Gem* getFallingGem() const;
    std::uint32_t getScore() const;
    int getSeconds() const { return seconds_; }
    int getSpeedLevel() const { return speedLevel_; }
    void setSpeedLevel(int level) { speedLevel_ = level; }
    bool isFastFall() const { return fastFall_; }
    Level* getLevel() const { return level_; }
    vorl::Timer* getClock() { return &clock_; }

    // The wheels by ring (0 outer, 1 middle, 2 inner); nothing without a Level.
    void nudgeWheel(int ring, bool clockwise);
    void beginAutoSpin(int ring);
    void endAutoSpin(int ring);
    void snapWheels();

protected:
    // The score with six digits ("%06d") in "ig/score".
    static void showScoreDigits(std::uint32_t shown);
    // Clears the paused flag unless the outer wheel spins by itself; a
    // refusal for that reason is remembered until the spin ends.
    void unpause();
    bool outerWheelSpinning() const;

    std::uint32_t lastTick_ = 0;
    std::uint32_t clockMark_;
    bool paused_ = true;
    bool running_ = false;
    bool gameOver_ = false;
    int speedLevel_ = 1;
    int seconds_ = 0;
    Level* level_ = nullptr;
    bool fastFall_ = false;
    vorl::Timer clock_;
    bool resumeAfterSpin_ = false;
};

// Endless play at a speed that rises by one level every 15 s / difficulty.
class ArcadeGameLogic : public GameLogic {
public:
    ArcadeGameLogic();
    ~ArcadeGameLogic() override;
    void init() override;
    void RUN() override;
    void showScore(std::uint32_t shown, std::uint32_t target) override;
    bool recordsHighScore() override { return true; }

private:
    std::uint32_t speedStepMark_ = 0;
    bool musicChanged_ = false;
};

// One maze tile's game: won at the score goal of INT "goal"; the score shows
// as a percentage of it.
class NormalGameLogic : public GameLogic {
public:
    void init() override;
    void showScore(std::uint32_t shown, std::uint32_t target) override;
    bool recordsHighScore() override { return false; }
};

// A full board laid out without a ready match, cleared gem by gem: each next
// gem falls only when the player drops it.
class PuzzleGameLogic : public GameLogic {
public:
    ~PuzzleGameLogic() override;
    void init() override;
    bool handleEvent(vorl::EventSender* sender, vorl::Event* event) override;
    void showScore(std::uint32_t shown, std::uint32_t target) override;
    bool recordsHighScore() override { return true; }
};

// "%02d:%02d" of the minutes and seconds.
std::string clockText(int seconds);
// The percentage of the goal reached, at most 100; 0 without a goal.
int goalPercent(std::uint32_t score, std::uint32_t target);
