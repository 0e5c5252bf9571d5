#pragma once
// The end of a game, made by the Level once it has set the input lock, cast
// game event 8, given the skull a last sequence that stops at its end and
// cast game event 2048. It picks the result screen, casts 256 (won) or 512
// (lost outside a high-score mode), records a new best score, breaks the gem
// that found no hole, plays the melody, and once the melody and the skull
// have stopped it clears the lock, deletes the game mode and shows the
// result screen.
#include <cstdint>
#include <string>

#include "engine/events/Event.h"
#include "engine/triggers/Trigger.h"

namespace vorl {
class AnimatedSprite;
}
class Gem;

class FinishTrigger : public vorl::Trigger, public vorl::EventSender {
public:
    // gem: the gem that found no hole (the trigger deletes it), null on a win.
    // skull: the place in the Level that holds the skull.
    FinishTrigger(Gem* gem, bool won, bool recordsHighScore, vorl::AnimatedSprite* const* skull);
    ~FinishTrigger() override;

    void start(std::uint32_t now) override;
    void update(std::uint32_t now) override;
    void finish(std::uint32_t now) override;

    const std::string& getResultScreen() const { return screen_; }
    const std::string& getMelody() const { return melody_; }

private:
    // The skull of the game that ended, or null once that game is gone.
    vorl::AnimatedSprite* skull() const;

    vorl::AnimatedSprite* break_ = nullptr;
    vorl::AnimatedSprite* const* skull_;
    std::string screen_;
    std::string melody_;
    bool melodyStarted_ = false;
    std::uint64_t levelSerial_ = 0;
};
