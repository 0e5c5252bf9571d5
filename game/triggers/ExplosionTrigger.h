#pragma once
// The explosion of one gem of a run; it spreads to its neighbours in the
// run, each with its own trigger, so a whole run starts exploding in one
// frame from the start index outwards. The trigger of direction 0 (the first
// one) scores the run when its animation ends: it sets the score base and
// casts game event 16. Runs of 4 or more play "bonus.ogg" and throw a coin
// from every gem but the first.
//
// The trigger owns the gem at its index of the list and deletes it when it
// starts. An explosion whose game has ended meanwhile ends silently.
#include <cstdint>
#include <vector>

#include "engine/events/Event.h"
#include "engine/triggers/Trigger.h"

namespace vorl {
class AnimatedSprite;
}
class Gem;

class ExplosionTrigger : public vorl::Trigger, public vorl::EventSender {
public:
    enum Direction { BOTH_WAYS = 0, BACKWARDS = 1, FORWARDS = 2 };

    ExplosionTrigger(std::vector<Gem*> gems, unsigned startIndex, int direction);
    ~ExplosionTrigger() override;

    void start(std::uint32_t now) override;
    void update(std::uint32_t now) override;
    void finish(std::uint32_t now) override;

    vorl::AnimatedSprite* getSprite() const { return sprite_; }

private:
    // The game that made the explosion is still the current one.
    bool current() const;
    void spread();

    vorl::AnimatedSprite* sprite_ = nullptr;
    unsigned index_;
    std::vector<Gem*> gems_;
    int direction_;
    bool spread_ = false;
    std::uint64_t levelSerial_ = 0;
};
