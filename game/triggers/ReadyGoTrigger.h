#pragma once
// The two seconds of "ReadyGo" before play: at its end game event 4 starts
// the game and its music.
#include <cstdint>

#include "engine/events/Event.h"
#include "engine/triggers/Trigger.h"

class ReadyGoTrigger : public vorl::Trigger, public vorl::EventSender {
public:
    static constexpr std::uint32_t kDuration = 2000;

    ReadyGoTrigger();
    void start(std::uint32_t now) override;
    void finish(std::uint32_t now) override;
};
