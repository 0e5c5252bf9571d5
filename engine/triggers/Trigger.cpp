/*
 * Reads the game clock that trigger spans are stamped on and hooks killable triggers into event
 * listening.
 */
#include "engine/triggers/Trigger.h"

#include "engine/Engine.h"
#include "engine/core/Singleton.h"

namespace vorl {

std::uint32_t Trigger::gameTime() { return Singleton<Engine>::instance()->getGameTimer()->getTime(); }

Trigger::Span Trigger::fromNow(std::uint32_t d)
{
    const std::uint32_t now = gameTime();
    return {now, now + d};
}

void KillableTrigger::start(std::uint32_t now)
{
    Trigger::start(now);
    GameListener::init();
}

bool KillableTrigger::handleEvent(EventSender* sender, Event* event)
{
    // Zero also overwrites kNoEnd, so an endless trigger can end this way.
    endTime() = 0;
    return true;
}

}  // namespace vorl
