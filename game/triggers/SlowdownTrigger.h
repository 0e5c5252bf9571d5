#pragma once
// Ten seconds (or the given time) at speed level 1 after a Slowdown gem comes
// to rest; then the speed returns to INT "difficulty".
#include <cstdint>

#include "engine/events/Event.h"
#include "engine/triggers/Trigger.h"

class SlowdownTrigger : public vorl::Trigger, public vorl::EventSender {
public:
    explicit SlowdownTrigger(int seconds);
    void start(std::uint32_t now) override;
    // Holds speed level 1 on every frame, so that nothing raises it meanwhile.
    void update(std::uint32_t now) override;
    void finish(std::uint32_t now) override;

    int getSavedSpeedLevel() const { return saved_; }

private:
    int saved_ = 1;
};
