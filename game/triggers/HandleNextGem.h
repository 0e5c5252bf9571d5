#pragma once
// The slide of the preview queue that releases the next falling gem: one
// stack gem joins the back of the queue, the queue moves one gem to the
// right over 1 s (0.1 s in Puzzle play or after a fast drop), and the front
// gem becomes the Level's falling gem. Game events 256, 512 and 2048 end it
// early without a hand-over.
#include <cstdint>

#include "engine/triggers/Ipol.h"
#include "engine/triggers/Trigger.h"

class Level;

class HandleNextGem : public vorl::KillableTrigger {
public:
    static constexpr int kKillMask = 256 | 512 | 2048;

    // The Level's queue must not be empty. The Level's running slide is this
    // trigger until it ends.
    explicit HandleNextGem(Level* level);
    ~HandleNextGem() override;

    void start(std::uint32_t now) override;
    void update(std::uint32_t now) override;
    void finish(std::uint32_t now) override;
    // A tick (the fast drop hands one over) leaves the slide running; any
    // other event ends it.
    bool handleEvent(vorl::EventSender* sender, vorl::Event* event) override;

    bool isFast() const { return fast_; }
    float getOffset() const { return offset_; }

private:
    // The slide's Level is still the game's.
    bool serving() const;
    void placeQueue(float offset);

    Level* level_;
    std::uint64_t levelSerial_;
    float offset_ = 0.0f;
    vorl::LinearIpol<float> ipol_;
    float x0_ = 0.0f;
    float y0_ = 0.0f;
    bool fast_ = false;
};
