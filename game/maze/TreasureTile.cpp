/*
 * Starts the end-of-maze sequence by queuing triggers; the fade and the controller's alarm share
 * kFadeMs, so the alarm falls due as the screen turns black and the screens change unseen.
 */
#include "game/maze/TreasureTile.h"

#include "engine/core/Singleton.h"
#include "engine/triggers/TriggerManager.h"
#include "engine/triggers/Triggers.h"
#include "game/core/Screens.h"
#include "game/menus/GuiController.h"
#include "game/triggers/FadeTrigger.h"
#include "game/triggers/SoundFader.h"

using vorl::Singleton;

TreasureTile::TreasureTile(const vorl::Vector2& gridPosition) : Tile(gridPosition) {}

void TreasureTile::activate()
{
    vorl::TriggerManager* triggers = Singleton<vorl::TriggerManager>::instance();
    triggers->addTrigger(new FadeTrigger(true, kFadeMs, true));
    if (Singleton<GuiController>::isCreated())
        triggers->addTrigger(new vorl::AlarmTrigger(Singleton<GuiController>::instance(), kFadeMs));
    triggers->addTrigger(new SoundFader("menu.music.ogg", kMusicFadeMs, "fanfare.ogg"));
    // Pressing this button puts it in state 3, so each completed maze has to set it back to 0.
    setButtonState("NormalModeCompleted", "nmc/tomenu", 0);
}

std::string TreasureTile::toXml() const
{
    return line({{"x", gridX()}, {"y", gridY()}, {"type", "treasure"}, {"status", pickableStatus()}});
}

void TreasureTile::reveal() { showFace("treasure"); }
