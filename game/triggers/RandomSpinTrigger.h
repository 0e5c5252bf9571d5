#pragma once
// Three seconds in which one wheel turns by itself, half a degree a frame in
// a random direction, while the mouse leaves it alone; then every wheel
// snaps to its nearest hole.
#include <cstdint>

#include "engine/events/Event.h"
#include "engine/triggers/Trigger.h"

class RandomSpinTrigger : public vorl::Trigger, public vorl::EventSender {
public:
    static constexpr std::uint32_t kDuration = 3000;

    // ring: 0 outer, 1 middle, 2 inner.
    explicit RandomSpinTrigger(int ring);
    void start(std::uint32_t now) override;
    void update(std::uint32_t now) override;
    void finish(std::uint32_t now) override;

    int getRing() const { return ring_; }
    int getDirection() const { return direction_; }

private:
    // The game whose wheel spins is still the current one.
    bool current() const;

    int ring_;
    int direction_ = 0;
    bool spinning_ = false;
    std::uint64_t levelSerial_ = 0;
};
