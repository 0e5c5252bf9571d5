/*
 * The delay is simply the trigger's running time: nothing happens until finish() hides the screen
 * and then starts the music.
 */
#include "game/triggers/WidgetHolderHider.h"

#include "engine/core/Singleton.h"
#include "engine/resources/SoundManager.h"
#include "gui/Widget.h"

WidgetHolderHider::WidgetHolderHider(vorl::WidgetHolder* screen, std::uint32_t delayMs)
    : vorl::Trigger(fromNow(delayMs)), screen_(screen)
{
}

void WidgetHolderHider::finish(std::uint32_t now)
{
    vorl::Trigger::finish(now);
    if (screen_ != nullptr) screen_->hide();
    vorl::Singleton<vorl::SoundManager>::instance()->play("menu.music.ogg");
}
