/*
 * Keeps each sprite's group pointer and the group's list in step while sprites are added, removed
 * or deleted.
 */
#include "engine/sprites/SpriteGroup.h"

#include "engine/core/Exception.h"
#include "engine/core/Logger.h"
#include "engine/sprites/Sprite.h"

namespace vorl {

SpriteGroup::~SpriteGroup()
{
    try {
        SpriteGroup::release();
    } catch (const Exception&) {
    }
}

void SpriteGroup::release()
{
    if (!isInitialised()) return;
    Logger::log("deleting sprite group.." + name_, 3);
    while (!members_.empty()) {
        Sprite* sprite = members_.front();
        members_.erase(members_.begin());
        // Cleared first, so that the sprite's own release leaves this list alone.
        sprite->group_ = nullptr;
        delete sprite;
    }
    Composite<Sprite>::release();
}

void SpriteGroup::add(Sprite* sprite)
{
    // Must come before the append: it takes the sprite out of its old list, which may be this one.
    sprite->setGroup(this);
    Composite<Sprite>::add(sprite);
}

void SpriteGroup::remove(Sprite* sprite)
{
    // For a member, leaveGroup calls remove again and that inner call erases the entry; the erase
    // below then finds nothing.
    sprite->leaveGroup(this);
    Composite<Sprite>::remove(sprite);
}

}  // namespace vorl
