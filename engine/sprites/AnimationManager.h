#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/resources/ResourceManager.h"

namespace vorl {

class Animation;

// Reads animation files (".anim.xml") as the resource walk finds them and
// keeps their animations by name for the whole run. An animation defined
// again by a later file replaces the earlier one for lookups (with a warning);
// the earlier one stays alive until release, since sprites made before may
// still play it.
class AnimationManager : public Object, public AnimationFileHandler {
public:
    AnimationManager() = default;
    ~AnimationManager() override;

    // Logs "Deleting AnimationManager" and deletes every animation.
    void release() override;

    // Reads one file (full path). A file that cannot be read or parsed, or has
    // no element, adds nothing; a malformed animation throws (Animation).
    void load(const std::string& path) override;
    // Exact lookup; null when unknown.
    Animation* getAnimation(const std::string& name) const;

    std::size_t animationCount() const { return animations_.size(); }
    // The animations found for each name, in name order.
    const std::map<std::string, Animation*>& animations() const { return animations_; }

private:
    std::map<std::string, Animation*> animations_;
    std::vector<Animation*> retired_;
};

}  // namespace vorl
