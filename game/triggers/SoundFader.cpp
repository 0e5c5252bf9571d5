/*
 * Lowers one stream's volume in step with the time left and swaps it for the next stream at the
 * finish. Both steps ask first whether the old stream still plays, so one that stopped by itself
 * ends the fade and starts nothing.
 */
#include "game/triggers/SoundFader.h"

#include <algorithm>

#include "engine/core/Singleton.h"
#include "engine/resources/SoundManager.h"
#include "game/Game.h"

using vorl::Singleton;

SoundFader::SoundFader(std::string fadeOut, std::uint32_t durationMs, std::string next)
    : vorl::Trigger(fromNow(durationMs)), fadeOut_(std::move(fadeOut)), next_(std::move(next))
{
}

void SoundFader::update(std::uint32_t now)
{
    vorl::SoundManager* sounds = Singleton<vorl::SoundManager>::instance();
    if (!sounds->isPlaying(fadeOut_)) {
        endTime() = 0;
        return;
    }
    // The share of the time left, 1 at the start and 0 at the end.
    const double span = static_cast<double>(endTime() - startTime());
    // The times are unsigned: a pass after the end would wrap to a huge value, while the signed
    // difference goes below zero and is clamped.
    const double left = static_cast<double>(static_cast<std::int64_t>(endTime()) - static_cast<std::int64_t>(now));
    const double r = span > 0.0 ? std::clamp(left / span, 0.0, 1.0) : 0.0;
    const int volume = Singleton<Game>::instance()->getConfig().volume;
    // With volume 80 and 500 of 2000 ms left, r is 0.25 and the stream gets 20.
    sounds->setVolume(fadeOut_, static_cast<int>(volume * r));
}

void SoundFader::finish(std::uint32_t now)
{
    vorl::Trigger::finish(now);
    vorl::SoundManager* sounds = Singleton<vorl::SoundManager>::instance();
    if (!sounds->isPlaying(fadeOut_)) return;
    sounds->setVolume(fadeOut_, 100);
    sounds->stop(fadeOut_);
    sounds->play(next_);
}
