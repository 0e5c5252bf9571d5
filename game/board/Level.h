#pragma once
// One game of any mode from its first gem to its end: the board (three
// wheels and the skull), the gem stack, the preview queue, the falling gem,
// the score, and the tests for a win or a loss. The game mode owns it and
// drives it: Level::update every unpaused frame, game events 1 (tick), 16
// (explosion over) and 64 (falling gem at rest) through its listener part.
#include <array>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/events/EventListener.h"

class KGraphic;
namespace vorl {
class AnimatedSprite;
}  // namespace vorl
class Gem;
class HandleNextGem;
class Wheel;

// Where the board lies on screen.
namespace board {
constexpr float kCentreX = 400.0f;
constexpr float kCentreY = 372.0f;
constexpr float kQueueX = 223.0f;  // top-left corner of queue gem 0; gem i is 24 i further left
constexpr float kQueueY = 9.0f;
constexpr float kQueuePitch = 24.0f;
constexpr int kQueueLength = 11;
constexpr float kFallX = 388.0f;  // the falling gem's top-left corner when it is released
constexpr float kFallY = 29.0f;
constexpr int kOuter = 0, kMiddle = 1, kInner = 2;
}  // namespace board

// Points of an explosion are the score base n (n - 1) of its n gems times
// 7.5: written by the explosion that finishes, just before it casts game
// event 16, read by the Level on that event.
extern int g_scoreBase;
// n x (n - 1) x 7.5 points for a run of n gems, truncated.
int runPoints(int scoreBase);

// The column test across the rings at one angle (outer, middle, inner gem;
// any may be null): the outer gem matches the middle one, and the two
// combined match the inner one.
bool columnMatches(Gem* outer, Gem* middle, Gem* inner);

// The stack's make-up for n new gems: (kind, colour) pairs before the
// shuffle, normal gems first.
std::vector<std::pair<int, int>> stackMix(int n, int tipIndex, bool allTips, bool puzzle);

class Level : public vorl::GameListener {
public:
    static constexpr int kMask = 81;  // game events 1, 16 and 64

    // number is not used; target 0 means no score wins the level.
    Level(int number, std::uint32_t target);
    ~Level() override;

    void init() override;
    void release() override;
    // The pictures a level shows as it starts (the wheels, the skull's every
    // frame, the normal gems), for decoding them before a game starts.
    static void addPictures(std::vector<KGraphic*>& into);
    // The per-frame step while the game is not paused.
    void update();
    bool handleEvent(vorl::EventSender* sender, vorl::Event* event) override;

    // Points earned; they reach the shown score 5 a frame.
    void addScore(int points);
    // Appends n new gems to the stack (the back comes out first).
    void generateGems(int n);
    // Explodes the three gems at that angle.
    void crunchColumn(int angle);
    // Puzzle only: stack and queue gems of a colour gone from the wheels take
    // one that is still there.
    void recolourQueue();
    void showSprites();
    void hideSprites();

    // The level has been lost or won (the skull smiles or cries).
    bool hasEnded() const;

    // A number unique to this Level in the run: triggers that outlive their
    // game compare it with the current Level's.
    std::uint64_t getSerial() const { return serial_; }

    std::uint32_t getTarget() const { return target_; }
    std::uint32_t getShownScore() const { return shownScore_; }
    int getPendingScore() const { return pendingScore_; }
    Wheel* getWheel(int i) const { return wheels_[static_cast<std::size_t>(i)]; }
    vorl::AnimatedSprite* getSkull() const { return skull_; }
    // The place that holds the skull (read by the end-of-game trigger).
    vorl::AnimatedSprite* const* skullRef() const { return &skull_; }
    Gem* getFallingGem() const { return fallingGem_; }
    std::deque<Gem*>& stack() { return stack_; }
    std::deque<Gem*>& queue() { return queue_; }
    HandleNextGem* getRunningSlide() const { return runningSlide_; }

    // The next-gem slide's hand-over: the slide (set when it is made, null
    // when it ends) and the gem it releases.
    void setRunningSlide(HandleNextGem* slide) { runningSlide_ = slide; }
    void setFallingGem(Gem* gem) { fallingGem_ = gem; }

private:
    // The level ends: the lock, game event 8, the skull's last sequence, game
    // event 2048 and the trigger that finishes the game.
    void end(bool won, Gem* brokenGem, bool recordsHighScore);
    bool allHolesFree() const;

    std::uint32_t target_;
    std::uint32_t shownScore_ = 0;
    int pendingScore_ = 0;
    std::array<Wheel*, 3> wheels_{};
    vorl::AnimatedSprite* skull_ = nullptr;
    Gem* fallingGem_ = nullptr;
    std::deque<Gem*> stack_;
    std::deque<Gem*> queue_;
    bool fallingGemOwned_ = true;
    HandleNextGem* runningSlide_ = nullptr;
    std::uint64_t serial_;
};
