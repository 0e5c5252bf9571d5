#pragma once
#include <cstdint>

#include "engine/triggers/Triggers.h"

// The game's fade of the whole frame to black (toBlack) or back to normal
// over durationMs of the game clock, through the window's fade level. With
// bounce, its end adds the fade back of the same length, so the frame goes
// black and returns in twice the time. Owned by the TriggerManager.
class FadeTrigger : public vorl::Fade {
public:
    FadeTrigger(bool toBlack, std::uint32_t durationMs, bool bounce) : vorl::Fade(toBlack, durationMs, bounce) {}

    int getType() const override { return 0; }

protected:
    vorl::Fade* makeReturn(std::uint32_t d) const override { return new FadeTrigger(!fadesToBlack(), d, false); }
};
