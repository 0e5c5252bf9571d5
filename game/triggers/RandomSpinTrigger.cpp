/*
 * Turns one wheel by itself for a fixed time by way of the current GameLogic, which is looked up
 * afresh on every call and may be null by then. start() marks the wheel and keeps the Level's
 * serial, update() nudges the wheel, and finish() takes the mark back and snaps the wheels.
 */
#include "game/triggers/RandomSpinTrigger.h"

#include "engine/core/Singleton.h"
#include "game/Game.h"
#include "game/board/Level.h"
#include "game/core/Random.h"
#include "game/modes/GameLogic.h"

using vorl::Singleton;

namespace {

GameLogic* currentMode() { return Singleton<Game>::instance()->getLogic(); }

}  // namespace

RandomSpinTrigger::RandomSpinTrigger(int ring) : vorl::Trigger(fromNow(kDuration)), ring_(ring) {}

// Tells whether the mark made by start() is still this game's to take back; a Level begun since
// then has another serial.
bool RandomSpinTrigger::current() const
{
    const Level* level = Singleton<Game>::instance()->getLevel();
    return level != nullptr && level->getSerial() == levelSerial_;
}

void RandomSpinTrigger::start(std::uint32_t now)
{
    vorl::Trigger::start(now);
    GameLogic* mode = currentMode();
    if (mode == nullptr || mode->getLevel() == nullptr) return;
    direction_ = gameRand() % 2;
    levelSerial_ = mode->getLevel()->getSerial();
    spinning_ = true;
    mode->beginAutoSpin(ring_);
}

void RandomSpinTrigger::update(std::uint32_t now)
{
    GameLogic* mode = currentMode();
    if (mode == nullptr) {
        // An end time of 0 lies in the past, so the trigger is due to end.
        endTime() = 0;
        return;
    }
    mode->nudgeWheel(ring_, direction_ != 0);
}

void RandomSpinTrigger::finish(std::uint32_t now)
{
    vorl::Trigger::finish(now);
    GameLogic* mode = currentMode();
    if (mode == nullptr) return;
    // Each spin ends its own mark, so a second spin of the wheel keeps it
    // turning by itself until that one ends too.
    if (spinning_ && current()) mode->endAutoSpin(ring_);
    mode->snapWheels();
}
