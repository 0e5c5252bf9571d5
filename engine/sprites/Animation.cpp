/*
 * Builds an animation from its XML element and answers lookups by name. The Animation constructor
 * reads frames, then sequences, whose steps become pointers into the frame map; the animation owns
 * both maps, so these pointers hold only until it is released. Pictures are not held: a frame
 * keeps a resource name and asks the ResourceManager on each call. A Sequence initialises itself
 * while being built, but an Animation must be initialised before getSequence or getFrame is used.
 */
#include "engine/sprites/Animation.h"

#include <tinyxml.h>

#include "engine/core/Exception.h"
#include "engine/core/Logger.h"
#include "engine/core/Singleton.h"
#include "engine/core/XmlFile.h"
#include "engine/resources/Graphic.h"
#include "engine/resources/ResourceManager.h"

namespace vorl {

Frame::Frame(const TiXmlElement& element)
{
    const char* frameName = element.Attribute("name");
    if (frameName == nullptr) throw Exception("Animation frame name missing.");
    name = frameName;
    const char* fileName = element.Attribute("file");
    if (fileName == nullptr) throw Exception("Animation frame filename missing.");
    file = fileName;
    xoffset = xml::intAttribute(&element, "xoffset");
    yoffset = xml::intAttribute(&element, "yoffset");
}

Graphic* Frame::getGraphic() const
{
    Graphic* picture = Singleton<ResourceManager>::instance()->getGraphic(file);
    // The flag belongs to this frame and is never reset, so a step shown again and again logs its
    // missing picture one time only. It is mutable because the lookup is const.
    if (picture == nullptr && !reportedMissing_) {
        reportedMissing_ = true;
        Logger::log(file + " was needed but not found in resource manager.", 0);
    }
    return picture;
}

KGraphic* Frame::findPicture() const
{
    const Graphic* picture = Singleton<ResourceManager>::instance()->getGraphic(file);
    return picture != nullptr ? picture->getPicture() : nullptr;
}

void Sequence::addPictures(std::vector<KGraphic*>& into) const
{
    // One entry per step: a frame used by two steps is appended twice.
    for (const auto& step : steps_)
        if (KGraphic* picture = step.first->findPicture()) into.push_back(picture);
}

Sequence::Sequence(const TiXmlElement& element, const Animation& owner)
{
    const char* sequenceName = element.Attribute("name");
    if (sequenceName == nullptr) throw Exception("Animation sequence name missing.");
    name_ = sequenceName;
    const char* atEnd = element.Attribute("atend");
    // Without the attribute mode_ keeps its default, STOP. The comparison is exact, so "Loop"
    // stops as well.
    if (atEnd != nullptr) {
        const std::string mode = atEnd;
        mode_ = mode == "loop" ? LOOP : mode == "playidle" ? PLAY_IDLE : mode == "reverse" ? REVERSE : STOP;
    }
    // Element tags are not looked at: each child element counts as a step.
    for (const TiXmlElement* step = element.FirstChildElement(); step != nullptr; step = step->NextSiblingElement()) {
        const char* frameName = step->Attribute("name");
        // findFrame rather than getFrame, because the owner is still being constructed and
        // getFrame demands an initialised animation.
        Frame* frame = frameName != nullptr ? owner.findFrame(frameName) : nullptr;
        if (frame == nullptr) {
            Logger::log("Sequence " + name_ + " of animation " + owner.name_ + " names no frame \"" +
                            (frameName != nullptr ? frameName : "") + "\"; the step is left out.",
                        1);
            continue;
        }
        steps_.emplace_back(frame, xml::intAttribute(step, "delay"));
    }
    // An empty sequence is kept, so it can still be found and selected.
    if (steps_.empty()) Logger::log("Sequence " + name_ + " of animation " + owner.name_ + " has no steps.", 1);
    // The getters call checkInit, so the sequence is marked ready here, once its steps are
    // complete.
    Object::init();
}

Sequence::~Sequence() { Sequence::release(); }

void Sequence::release()
{
    if (!isInitialised()) return;
    steps_.clear();
    Object::release();
}

const std::string& Sequence::getName() const
{
    checkInit();
    return name_;
}

unsigned Sequence::getFrameCount() const
{
    checkInit();
    return static_cast<unsigned>(steps_.size());
}

Frame* Sequence::getFrame(unsigned index) const
{
    checkInit();
    return index < steps_.size() ? steps_[index].first : nullptr;
}

int Sequence::getDelay(unsigned index) const
{
    checkInit();
    return index < steps_.size() ? steps_[index].second : 0;
}

int Sequence::getMode() const
{
    checkInit();
    return mode_;
}

Animation::Animation(const TiXmlElement& element)
{
    const char* animationName = element.Attribute("name");
    if (animationName == nullptr) throw Exception("Animation name missing.");
    name_ = animationName;

    // Frames come first whatever their order in the file, since sequences look them up. A repeated
    // frame name has thus replaced its earlier Frame before any step can point to it.
    if (const TiXmlElement* frames = element.FirstChildElement("frames")) {
        for (const TiXmlElement* e = frames->FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
            // Tested ahead of Frame's own check so that the message can name the animation.
            if (e->Attribute("name") == nullptr) throw Exception("Frame name missing in animation " + name_);
            auto frame = std::make_unique<Frame>(*e);
            const std::string key = frame->name;
            frames_[key] = std::move(frame);
        }
    }
    if (const TiXmlElement* sequences = element.FirstChildElement("sequences")) {
        for (const TiXmlElement* e = sequences->FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
            if (e->Attribute("name") == nullptr) throw Exception("Sequence name missing in animation " + name_);
            auto sequence = std::make_unique<Sequence>(*e, *this);
            const std::string key = e->Attribute("name");
            sequences_[key] = std::move(sequence);
        }
    }
}

Animation::~Animation() { Animation::release(); }

void Animation::release()
{
    if (!isInitialised()) return;
    // Steps hold bare pointers to the frames, so the sequences go first. Pointers handed out by
    // getSequence and getFrame are invalid after this.
    sequences_.clear();
    frames_.clear();
    Object::release();
}

Frame* Animation::findFrame(const std::string& name) const
{
    const auto found = frames_.find(name);
    return found != frames_.end() ? found->second.get() : nullptr;
}

Sequence* Animation::getSequence(const std::string& name) const
{
    checkInit();
    const auto found = sequences_.find(name);
    return found != sequences_.end() ? found->second.get() : nullptr;
}

Frame* Animation::getFrame(const std::string& name) const
{
    checkInit();
    return findFrame(name);
}

std::vector<std::string> Animation::getSequenceNames() const
{
    std::vector<std::string> names;
    names.reserve(sequences_.size());
    for (const auto& entry : sequences_) names.push_back(entry.first);
    return names;
}

void Animation::addPictures(std::vector<KGraphic*>& into) const
{
    // Each frame counts once, in name order, whether or not a sequence uses it.
    for (const auto& entry : frames_)
        if (KGraphic* picture = entry.second->findPicture()) into.push_back(picture);
}

}  // namespace vorl
