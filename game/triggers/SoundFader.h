#pragma once
// Fades one music stream out over a time and then starts another one: the
// stream's volume goes from the configured volume down to 0. When the first
// stream is not playing (any more), the fader ends without starting the
// second.
#include <cstdint>
#include <string>

#include "engine/triggers/Trigger.h"

class SoundFader : public vorl::Trigger {
public:
    SoundFader(std::string fadeOut, std::uint32_t durationMs, std::string next);
    void update(std::uint32_t now) override;
    void finish(std::uint32_t now) override;

private:
    std::string fadeOut_;
    std::string next_;
};
