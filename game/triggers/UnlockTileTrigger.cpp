/*
 * Unveils a maze tile beneath a cover sprite that two interpolators fade and enlarge. start()
 * makes the cover, update() moves the interpolators on and draws it, and finish() activates the
 * tile and passes the cover to a delayed deletion. The release event clears tile_, which is what
 * keeps finish() from touching a tile that is gone.
 */
#include "game/triggers/UnlockTileTrigger.h"

#include "engine/core/SafeDelete.h"
#include "engine/core/Singleton.h"
#include "engine/sprites/Sprite.h"
#include "engine/triggers/TriggerManager.h"
#include "engine/triggers/Triggers.h"
#include "game/core/GameEvents.h"
#include "game/maze/Tile.h"

// The 6 s period is four times the run, so just the cosine's first quarter is used: at 0.75 s
// alpha is about 0.71 and zoom 1.5.
UnlockTileTrigger::UnlockTileTrigger(Tile* tile)
    : vorl::Trigger(fromNow(kDurationMs)), vorl::GameListener(EVENT_MAZE_RELEASED), tile_(tile),
      alphaIpol_(&coverAlpha_, 1.0f, 6.0, 0.0), zoomIpol_(&coverZoom_, 1.0f, 2.0f, kDurationMs / 1000.0),
      lastUpdate_(startTime())
{
    vorl::GameListener::init();
}

UnlockTileTrigger::~UnlockTileTrigger() { delete cover_; }

void UnlockTileTrigger::start(std::uint32_t now)
{
    vorl::Trigger::start(now);
    if (tile_ == nullptr) return;
    tile_->setAlpha(1.0f);
    tile_->reveal();
    cover_ = new vorl::Sprite("tile_empty.bmp", tile_->getZ() + 100, tile_->getPosition());
    cover_->init();
}

void UnlockTileTrigger::update(std::uint32_t now)
{
    const double dt = static_cast<double>(now - lastUpdate_) / 1000.0;
    lastUpdate_ = now;
    alphaIpol_.update(dt);
    zoomIpol_.update(dt);
    if (cover_ == nullptr) return;
    cover_->setAlpha(coverAlpha_);
    cover_->setZoom(coverZoom_);
    cover_->draw();
}

void UnlockTileTrigger::finish(std::uint32_t now)
{
    vorl::Trigger::finish(now);
    if (tile_ != nullptr) {
        tile_->activate();
        castGameEvent(EVENT_TILE_UNLOCKED);
    }
    if (cover_ != nullptr) {
        cover_->hide();
        vorl::Sprite* cover = cover_;
        // Cleared because the DeleteObjectTrigger owns the sprite from here on; the destructor
        // would otherwise delete it a second time.
        cover_ = nullptr;
        vorl::Singleton<vorl::TriggerManager>::instance()->addTrigger(
            new vorl::DeleteObjectTrigger(cover, 0, kCoverLingerMs));
    }
}

bool UnlockTileTrigger::handleEvent(vorl::EventSender*, vorl::Event*)
{
    tile_ = nullptr;
    endTime() = 0;
    return true;
}
