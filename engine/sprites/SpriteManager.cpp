/*
 * Finds or makes sprite groups by name and starts the drawing of their sprites each frame.
 */
#include "engine/sprites/SpriteManager.h"

#include "engine/core/Exception.h"
#include "engine/core/Logger.h"

namespace vorl {

SpriteManager::~SpriteManager()
{
    try {
        SpriteManager::release();
    } catch (const Exception&) {
    }
}

void SpriteManager::release()
{
    if (!isInitialised()) return;
    Logger::log("Deleting SpriteManager", 3);
    Factory<SpriteGroup>::release();
}

SpriteGroup* SpriteManager::getGroup(const std::string& name)
{
    for (SpriteGroup* group : items_) {
        if (group->getName() == name) return group;
    }
    return createGroup(name);
}

// Does not look for the name first: a second group of the same name is kept, but getGroup finds
// the earlier one.
SpriteGroup* SpriteManager::createGroup(const std::string& name)
{
    SpriteGroup* group = create();
    // Needed before the group is handed out, because adding a sprite requires an initialised
    // group.
    group->init();
    group->setName(name);
    return group;
}

void SpriteManager::update()
{
    checkInit();
    for (std::size_t i = 0; i < items_.size(); ++i) items_[i]->drawAll();
}

}  // namespace vorl
