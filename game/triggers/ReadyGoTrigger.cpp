/*
 * Shows the "ReadyGo" screen for a fixed time, then lets play begin. start shows the screen and
 * restarts its title; finish hides it, casts the event, starts the music and enables the quit
 * button.
 */
#include "game/triggers/ReadyGoTrigger.h"

#include "engine/core/Logger.h"
#include "engine/core/Singleton.h"
#include "engine/resources/SoundManager.h"
#include "game/core/GameEvents.h"
#include "game/core/Screens.h"
#include "gui/Image.h"
#include "gui/ImageButton.h"

using vorl::Logger;
using vorl::Singleton;

// The end is fixed when the trigger is built, not when it starts.
ReadyGoTrigger::ReadyGoTrigger() : vorl::Trigger(fromNow(kDuration)) { Logger::log("ReadyGo Sequence started", 3); }

void ReadyGoTrigger::start(std::uint32_t now)
{
    vorl::Trigger::start(now);
    showScreen("ReadyGo");
    // Without this title the sequence still runs its time.
    if (auto* title = findWidget<vorl::Image>("ReadyGo", "rg/title")) title->setSequence("idle", true, 0);
    Singleton<vorl::SoundManager>::instance()->play("readygo.ogg");
}

void ReadyGoTrigger::finish(std::uint32_t now)
{
    vorl::Trigger::finish(now);
    Logger::log("ReadyGo Sequence ending", 3);
    hideScreen("ReadyGo");
    castGameEvent(EVENT_READYGO_OVER, this);
    Singleton<vorl::SoundManager>::instance()->play("game.music.ogg");
    setButtonState("InGame", "ig/quit", vorl::BUTTON_IDLE);
    Logger::log("ReadyGo Sequence ended", 3);
}
