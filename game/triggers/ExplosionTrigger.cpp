/*
 * Blows up a run of gems as a chain of triggers, one for each gem. The trigger at the start index
 * spreads both ways, and its successors carry on in their own direction until the run's ends. Each
 * gets its own copy of the gem list and deletes the gem at its index. The chain and the score
 * depend on the Level's serial still being the one seen at construction.
 */
#include "game/triggers/ExplosionTrigger.h"

#include "engine/core/SafeDelete.h"
#include "engine/core/Singleton.h"
#include "engine/resources/SoundManager.h"
#include "engine/sprites/AnimatedSprite.h"
#include "engine/sprites/SpriteManager.h"
#include "engine/triggers/TriggerManager.h"
#include "game/Game.h"
#include "game/board/Gem.h"
#include "game/board/Level.h"
#include "game/core/GameEvents.h"
#include "game/core/Placement.h"
#include "game/triggers/CoinTrigger.h"

using vorl::Singleton;

namespace {

// 0 stands for no game; an explosion made then never counts as current.
std::uint64_t currentLevelSerial()
{
    const Level* level = Singleton<Game>::isCreated() ? Singleton<Game>::instance()->getLevel() : nullptr;
    return level != nullptr ? level->getSerial() : 0;
}

}  // namespace

ExplosionTrigger::ExplosionTrigger(std::vector<Gem*> gems, unsigned startIndex, int direction)
    : vorl::Trigger(0, kNoEnd), index_(startIndex), gems_(std::move(gems)), direction_(direction),
      levelSerial_(currentLevelSerial())
{
}

ExplosionTrigger::~ExplosionTrigger() { vorl::safeDelete(sprite_); }

bool ExplosionTrigger::current() const { return levelSerial_ != 0 && currentLevelSerial() == levelSerial_; }

void ExplosionTrigger::start(std::uint32_t now)
{
    vorl::Trigger::start(now);
    Gem* gem = gems_[index_];
    // The sprite takes its animation, depth and place from the gem, so this must come before the
    // gem is deleted below.
    sprite_ = new vorl::AnimatedSprite(gem->explosionAnimName(), gem->getZ() + 1, gem->getPosition());
    sprite_->init();
    Singleton<vorl::SpriteManager>::instance()->getGroup("Gems")->add(sprite_);
    sprite_->setSequence("explosion", true, 0);
    centreOn(*sprite_, centreOf(*gem));
    vorl::SoundManager* sounds = Singleton<vorl::SoundManager>::instance();
    if (gems_.size() >= 4 && direction_ == BOTH_WAYS) sounds->play("bonus.ogg");
    const std::string sound = gem->getExplodeSound();
    // Neighbours with the same sound start close together; it is not started again while it plays.
    if (!sounds->isPlaying(sound)) sounds->play(sound);
    delete gem;
    // Clears this copy of the list only. Other triggers' copies may still hold pointers to deleted
    // gems, so nothing but the entry at index_ may be followed.
    gems_[index_] = nullptr;
}

void ExplosionTrigger::update(std::uint32_t now)
{
    if (!sprite_->isPlaying() || !current()) {
        endTime() = 0;
        return;
    }
    // Spreads once, on the first update. The check above has made sure that the Game exists, which
    // spread relies on.
    if (!spread_) {
        spread_ = true;
        spread();
    }
}

// In a run of five started at index 2, the first trigger adds 3 and 1, which add 4 and 0. The four
// successors throw a coin each, the first none. The end checks also keep index_ - 1 from wrapping
// round at 0, as the index is unsigned.
void ExplosionTrigger::spread()
{
    const GameConfig& config = Singleton<Game>::instance()->getConfig();
    const bool coins = config.reachedTip(4);
    vorl::TriggerManager* triggers = Singleton<vorl::TriggerManager>::instance();
    const bool first = index_ == 0;
    const bool last = index_ + 1 >= gems_.size();
    const auto throwCoin = [&] {
        if (gems_.size() >= 4 && coins) triggers->addTrigger(new CoinTrigger(centreOf(*sprite_)));
    };
    switch (direction_) {
    case BOTH_WAYS:
        if (!last) triggers->addTrigger(new ExplosionTrigger(gems_, index_ + 1, FORWARDS));
        if (!first) triggers->addTrigger(new ExplosionTrigger(gems_, index_ - 1, BACKWARDS));
        break;
    case FORWARDS:
        if (!last) triggers->addTrigger(new ExplosionTrigger(gems_, index_ + 1, FORWARDS));
        throwCoin();
        break;
    case BACKWARDS:
        if (!first) triggers->addTrigger(new ExplosionTrigger(gems_, index_ - 1, BACKWARDS));
        throwCoin();
        break;
    default: break;
    }
}

void ExplosionTrigger::finish(std::uint32_t now)
{
    vorl::Trigger::finish(now);
    vorl::safeDelete(sprite_);
    if (direction_ != BOTH_WAYS || !current()) return;
    // The list keeps its full length although entries were cleared, so n is the size of the run: 3
    // gems give 6, 4 give 12, 5 give 20. The base is stored before the cast so that listeners find
    // it.
    const int n = static_cast<int>(gems_.size());
    g_scoreBase = n * (n - 1);
    castGameEvent(EVENT_EXPLOSION_OVER, this);
}
