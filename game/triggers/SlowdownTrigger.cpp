/*
 * Holds the current game at speed level 1 by setting it again on each update, and ends early when
 * there is no game any more. The label "ig/difficulty" follows along: changed on construction,
 * written anew at the finish, with other words in maze mode.
 */
#include "game/triggers/SlowdownTrigger.h"

#include "engine/core/Singleton.h"
#include "engine/variables/Variable.h"
#include "game/Game.h"
#include "game/config/Difficulty.h"
#include "game/core/Screens.h"
#include "game/modes/GameLogic.h"

using vorl::Singleton;

namespace {

GameLogic* currentMode() { return Singleton<Game>::instance()->getLogic(); }
bool mazeMode() { return Singleton<vorl::VariableManager>::instance()->getb("mazemode"); }

}  // namespace

SlowdownTrigger::SlowdownTrigger(int seconds) : vorl::Trigger(fromNow(static_cast<std::uint32_t>(seconds) * 1000u))
{
    // Read here because start() already forces the level to 1; without a game saved_ stays 1.
    if (GameLogic* mode = currentMode()) saved_ = mode->getSpeedLevel();
    setLabelText("InGame", "ig/difficulty", mazeMode() ? "SLOWDOWN" : "LEVEL 1");
}

void SlowdownTrigger::start(std::uint32_t now)
{
    vorl::Trigger::start(now);
    // The first hold is made at once instead of waiting for the next update.
    update(now);
}

void SlowdownTrigger::update(std::uint32_t now)
{
    if (GameLogic* mode = currentMode()) mode->setSpeedLevel(1);
    else endTime() = 0;
}

void SlowdownTrigger::finish(std::uint32_t now)
{
    vorl::Trigger::finish(now);
    GameLogic* mode = currentMode();
    if (mode == nullptr) return;
    mode->setSpeedLevel(Singleton<vorl::VariableManager>::instance()->geti("difficulty"));
    setLabelText("InGame", "ig/difficulty",
                 mazeMode() ? upperCase(difficultyName(saved_)) : "LEVEL " + std::to_string(saved_));
}
