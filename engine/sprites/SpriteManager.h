#pragma once
#include <string>

#include "engine/sprites/SpriteGroup.h"

namespace vorl {

// Keeps the named sprite groups for the whole run and, once a frame, lets
// every sprite of every group queue itself for drawing.
class SpriteManager : public Factory<SpriteGroup> {
public:
    SpriteManager() = default;
    ~SpriteManager() override;

    // Logs "Deleting SpriteManager", then deletes the groups (and so their
    // sprites) first to last.
    void release() override;

    // The first group of that name (case-sensitive); made when there is none.
    // Never null.
    SpriteGroup* getGroup(const std::string& name);
    SpriteGroup* createGroup(const std::string& name);
    // drawAll on every group in the order they were made.
    void update();
};

}  // namespace vorl
