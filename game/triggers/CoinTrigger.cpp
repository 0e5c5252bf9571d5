/*
 * Flies one bonus coin and pays for a press on it. start begins listening, throws the sprite and
 * plays a sound; update then moves it while its sequence is "idle". A hit in handleEvent switches
 * the sequence to "pick", which both stops the flight and refuses further presses, and sets an end
 * time. finish deletes the sprite, so handleEvent tests for null before it looks at it.
 */
#include "game/triggers/CoinTrigger.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/SafeDelete.h"
#include "engine/core/Singleton.h"
#include "engine/resources/SoundManager.h"
#include "engine/sprites/AnimatedSprite.h"
#include "engine/sprites/SpriteManager.h"
#include "engine/variables/Variable.h"
#include "game/Game.h"
#include "game/board/Level.h"
#include "game/core/Placement.h"
#include "game/core/Random.h"

using vorl::Singleton;

namespace {

Level* currentLevel() { return Singleton<Game>::isCreated() ? Singleton<Game>::instance()->getLevel() : nullptr; }

}  // namespace

CoinTrigger::CoinTrigger(const vorl::Vector2& centre)
    : vorl::KillableTrigger(kKillMask, 0, kNoEnd), vorl::MouseListener(vorl::MouseEvent::LEFT_PRESSED),
      sprite_(new vorl::AnimatedSprite("ig/coin", 1001, centre))
{
    sprite_->init();
    centreOn(*sprite_, centre);
    if (Level* level = currentLevel()) levelSerial_ = level->getSerial();
}

// Covers a coin destroyed before finish has run.
CoinTrigger::~CoinTrigger() { vorl::safeDelete(sprite_); }

void CoinTrigger::start(std::uint32_t now)
{
    vorl::Trigger::start(now);  // NOLINT(bugprone-parent-virtual-call): the mouse part listens before the game part
    vorl::MouseListener::init();
    vorl::GameListener::init();
    // Separate statements fix the order of the three draws; inside one expression the compiler
    // could choose it. Negative y is up: draws of 20, 150 and 40 give vx_ -110 and vy_ -270, a
    // coin going left that climbs about 112 px in 0.83 s.
    const float u1 = randomFloat(50.0f);
    const float u2 = randomFloat(200.0f);
    const float u3 = randomFloat(200.0f);
    vx_ = u3 - u2;
    vy_ = -250.0f - u1;
    Singleton<vorl::SpriteManager>::instance()->getGroup("Coins")->add(sprite_);
    Singleton<vorl::SoundManager>::instance()->play("coin.ogg");
}

void CoinTrigger::update(std::uint32_t now)
{
    // A picked coin stays where it was hit, and the end time set by the press is left alone.
    if (sprite_->getSequenceName() != "idle") return;
    const vorl::Rect& r = sprite_->getRect();
    // Above the top edge it flies on: it comes back down.
    if (r.left > 800.0f || r.top > 600.0f || r.right < 0.0f) endTime() = 0;
    const float t = static_cast<float>(Singleton<vorl::Engine>::instance()->getGameTimer()->getDelta());
    // t is in ms: 20 ms add 6.52 px/s, and the new speed already moves the coin in this frame.
    vy_ = std::min(vy_ + t * kGravity / 1000.0f, kMaxFallSpeed);
    const vorl::Vector2 c = centreOf(*sprite_);
    centreOn(*sprite_, vorl::Vector2(c.x + vx_ * t * 0.001f, c.y + vy_ * t * 0.001f));
}

void CoinTrigger::finish(std::uint32_t now)
{
    vorl::KillableTrigger::finish(now);
    vorl::safeDelete(sprite_);
}

bool CoinTrigger::handleEvent(vorl::EventSender* sender, vorl::Event* event)
{
    if (event->getType() == vorl::Event::GAME) return vorl::KillableTrigger::handleEvent(sender, event);
    auto* mouse = dynamic_cast<vorl::MouseEvent*>(event);
    if (mouse == nullptr || mouse->getCode() != vorl::MouseEvent::LEFT_PRESSED || sprite_ == nullptr) return true;
    if (sprite_->getSequenceName() != "idle" || !sprite_->getRect().contains(mouse->getPosition())) return true;
    sprite_->setSequence("pick", true, 0);
    endTime() = Trigger::gameTime() + 1000;
    // The points are worked out at the press: with "lvl_diff" 3 the coin adds 30. The animation
    // and the sound come even when the Level has changed.
    Level* level = currentLevel();
    // Only the game that threw the coin gets its points.
    if (level != nullptr && level->getSerial() == levelSerial_)
        level->addScore(Singleton<vorl::VariableManager>::instance()->geti("lvl_diff") * 10);
    Singleton<vorl::SoundManager>::instance()->play("getcoin.ogg");
    return true;
}
