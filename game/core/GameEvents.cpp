/*
 * Wraps a code in a newly allocated event and casts it through the Engine singleton.
 */
#include "game/core/GameEvents.h"

#include "engine/core/Engine.h"
#include "engine/core/Singleton.h"

void castGameEvent(int code, vorl::EventSender* sender)
{
    vorl::Singleton<vorl::Engine>::instance()->cast(sender, new vorl::GameEvent(code));
}
