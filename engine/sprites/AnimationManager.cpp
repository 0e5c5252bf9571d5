/*
 * Fills a name-to-Animation map from XML files and owns what it holds. load registers and
 * initialises each animation in turn, moving a replaced one to retired_ so that pointers given out
 * by getAnimation stay valid. release is what ends them all.
 */
#include "engine/sprites/AnimationManager.h"

#include <tinyxml.h>

#include "engine/core/Exception.h"
#include "engine/core/Logger.h"
#include "engine/core/XmlFile.h"
#include "engine/sprites/Animation.h"

namespace vorl {

AnimationManager::~AnimationManager()
{
    // An exception leaving a destructor would terminate the program, so one thrown during release
    // ends here.
    try {
        AnimationManager::release();
    } catch (const Exception&) {
    }
}

void AnimationManager::release()
{
    if (!isInitialised()) return;
    Logger::log("Deleting AnimationManager", 3);
    for (auto& entry : animations_) delete entry.second;
    animations_.clear();
    // No animation is deleted twice, because load erases an entry from the map when it retires it.
    for (Animation* animation : retired_) delete animation;
    retired_.clear();
    Object::release();
}

void AnimationManager::load(const std::string& path)
{
    TiXmlDocument document;
    std::string problem;
    if (!xml::loadFile(document, path, &problem)) {
        // The file adds nothing; what needed its animations reports that.
        Logger::log("Animation file " + path + " could not be read, so it adds no animation: " + problem, 0);
        return;
    }
    const TiXmlElement* root = document.RootElement();

    for (const TiXmlElement* e = root->FirstChildElement("animation"); e != nullptr;
         e = e->NextSiblingElement("animation")) {
        const char* name = e->Attribute("name");
        if (name == nullptr) throw Exception("Animation name missing.");
        const auto held = animations_.find(name);
        if (held != animations_.end()) {
            Logger::log(std::string("Two animations with the name ") + name + " were found. One has been replaced.", 1);
            // Sprites made since the first file may still play it.
            retired_.push_back(held->second);
            animations_.erase(held);
        }
        // If the constructor throws, nothing is stored under this name, but animations read
        // earlier from the same file stay registered.
        auto* animation = new Animation(*e);
        animations_[name] = animation;
        // Needed before any use, since getSequence and getFrame check for it.
        animation->init();
    }
}

Animation* AnimationManager::getAnimation(const std::string& name) const
{
    const auto found = animations_.find(name);
    return found != animations_.end() ? found->second : nullptr;
}

}  // namespace vorl
