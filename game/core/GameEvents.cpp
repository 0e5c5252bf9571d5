#include "game/core/GameEvents.h"

#include "engine/Engine.h"
#include "engine/core/Singleton.h"

void castGameEvent(int code, vorl::EventSender* sender)
{
    // Handed round at once, as a cast event is, but from the stack: the
    // game's tick, every second or so of play, allocates nothing.
    vorl::GameEvent event(code);
    vorl::Singleton<vorl::Engine>::instance()->handleEvent(sender, &event);
}
