/*
 * Moves the preview queue one place and hands its front gem to the Level. The constructor notes
 * where the front gem stands and registers the slide, start adds a gem at the back, update shifts
 * the queue by an interpolated offset, and finish does the hand-over. An end time of 0 means ended
 * early: update and finish then leave the queue alone. After construction level_ is used only once
 * serving has matched the serial, as the Level can be replaced during the slide.
 */
#include "game/triggers/HandleNextGem.h"

#include "engine/Engine.h"
#include "engine/core/Singleton.h"
#include "engine/sprites/SpriteManager.h"
#include "engine/variables/Variable.h"
#include "game/Game.h"
#include "game/board/Gem.h"
#include "game/board/Level.h"

using vorl::Singleton;

namespace {

constexpr float kSlide = 24.0f;  // one gem to the right

// The fast drop stores 0.1 as a float; compared in single precision.
bool fallingFast() { return Singleton<vorl::VariableManager>::instance()->getf("fall_steps") == 0.1f; }

}  // namespace

HandleNextGem::HandleNextGem(Level* level)
    : vorl::KillableTrigger(kKillMask, 0, Trigger::gameTime() + 1000), level_(level), levelSerial_(level->getSerial()),
      ipol_(&offset_, 0.0f, kSlide, 1.0)
{
    const vorl::Vector2 first = level->queue().front()->getPosition();
    x0_ = first.x;
    y0_ = first.y;
    level->setRunningSlide(this);
    if (Singleton<vorl::VariableManager>::instance()->getb("puzzlemode_aux") || fallingFast()) {
        fast_ = true;
        // End time and interpolation must agree, 100 ms and 0.1 s, so that the queue arrives as
        // the trigger ends.
        endTime() = Trigger::gameTime() + 100;
        ipol_.reset(0.0f, kSlide, 0.1, false);
    }
}

HandleNextGem::~HandleNextGem()
{
    // Another slide may have registered since; that one must not be cleared.
    if (serving() && level_->getRunningSlide() == this) level_->setRunningSlide(nullptr);
}

bool HandleNextGem::serving() const
{
    if (!Singleton<Game>::isCreated()) return false;
    const Level* current = Singleton<Game>::instance()->getLevel();
    return current != nullptr && current->getSerial() == levelSerial_;
}

void HandleNextGem::start(std::uint32_t now)
{
    vorl::KillableTrigger::start(now);
    if (!serving()) {
        endTime() = 0;
        return;
    }
    // back() needs a gem, so an empty stack is refilled first.
    if (level_->stack().empty()) level_->generateGems(100);
    Gem* gem = level_->stack().back();
    level_->stack().pop_back();
    level_->queue().push_back(gem);
    Singleton<vorl::SpriteManager>::instance()->getGroup("Gems")->add(gem);
    // 240 is ten places of 24 px, the spot placeQueue gives to index 10 at offset 0.
    gem->setPosition(vorl::Vector2(x0_ - 240.0f, y0_));
}

void HandleNextGem::update(std::uint32_t now)
{
    if (endTime() == 0) return;
    if (!serving()) {
        endTime() = 0;
        return;
    }
    if (!fast_ && fallingFast()) {
        // The player dropped the gem: the rest of the way in a tenth of the time.
        fast_ = true;
        ipol_.reset(0.0f, kSlide, 0.1, true);
        // The elapsed time is read after the reset: 0.06 s leaves about 40 ms.
        endTime() = now + static_cast<std::uint32_t>((0.1 - ipol_.getElapsed()) * 1000.0);
    }
    ipol_.update(Singleton<vorl::Engine>::instance()->getGameTimer()->getDelta() * 0.001);
    placeQueue(offset_);
}

void HandleNextGem::placeQueue(float offset)
{
    std::deque<Gem*>& queue = level_->queue();
    for (std::size_t i = 0; i < queue.size(); ++i) {
        // With x0_ 300 and offset 12, gem 0 stands at 312 and gem 1 at 288.
        const float x = x0_ + offset - 24.0f * static_cast<float>(i);
        queue[i]->setPosition(static_cast<int>(x), static_cast<int>(y0_));
    }
}

void HandleNextGem::finish(std::uint32_t now)
{
    vorl::KillableTrigger::finish(now);
    if (endTime() == 0 || !serving()) return;
    Gem* gem = level_->queue().front();
    level_->queue().pop_front();
    gem->setPosition(vorl::Vector2(388.0f, 29.0f));
    level_->setFallingGem(gem);
    // The second gem ended the slide at x0_ + 24 - 24; as the new index 0 it is placed at x0_, so
    // nothing jumps.
    placeQueue(0.0f);
    level_->setRunningSlide(nullptr);
}

bool HandleNextGem::handleEvent(vorl::EventSender* sender, vorl::Event* event)
{
    if (event->getCode() != 1) endTime() = 0;
    return true;
}
