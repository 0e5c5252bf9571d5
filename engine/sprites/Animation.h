#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

class KGraphic;
class TiXmlElement;

namespace vorl {

class Animation;
class Graphic;

// One frame of an animation: its name within the animation and the resource
// name of its picture. The offsets are kept but applied nowhere.
struct Frame {
    // Reads "name" (required: "Animation frame name missing."), "file"
    // (required: "Animation frame filename missing."), "xoffset", "yoffset".
    explicit Frame(const TiXmlElement& element);

    // The picture, looked up now (so it may be loaded after the animation);
    // null when no picture of that name is loaded, which is logged once.
    Graphic* getGraphic() const;
    // The same picture's platform picture, with no log line; null when none.
    KGraphic* findPicture() const;

    std::string name;
    std::string file;
    int xoffset = 0;
    int yoffset = 0;

private:
    mutable bool reportedMissing_ = false;
};

// An ordered list of steps, each a frame of the owning animation (not owned)
// shown for a delay in milliseconds, and what happens at the end.
class Sequence : public Object {
public:
    enum Mode { LOOP = 1, STOP = 2, PLAY_IDLE = 3, REVERSE = 4 };

    // Reads "name" (required: "Animation sequence name missing."), "atend"
    // ("loop", "playidle", "reverse"; anything else stops) and one step per
    // child ("name" of a frame, "delay"). A step naming no frame of the
    // animation is logged and left out. Initialises itself.
    Sequence(const TiXmlElement& element, const Animation& owner);
    ~Sequence() override;
    void release() override;

    // Each requires the sequence to be initialised. Out of range, getFrame
    // answers null and getDelay 0.
    const std::string& getName() const;
    unsigned getFrameCount() const;
    Frame* getFrame(unsigned index) const;
    int getDelay(unsigned index) const;
    int getMode() const;
    void addPictures(std::vector<KGraphic*>& into) const;

private:
    int mode_ = STOP;
    std::string name_;
    std::vector<std::pair<Frame*, int>> steps_;
};

// A named set of frames and sequences read from an "animation" element.
class Animation : public Object {
public:
    // Throws "Animation name missing.", "Frame name missing in animation
    // <name>", "Sequence name missing in animation <name>" or a Frame's
    // message. A later frame or sequence of the same name replaces the earlier.
    explicit Animation(const TiXmlElement& element);
    ~Animation() override;
    void release() override;

    std::string getName() const { return name_; }
    // Both require the animation to be initialised; null when unknown.
    Sequence* getSequence(const std::string& name) const;
    Frame* getFrame(const std::string& name) const;
    // The names of its sequences, in name order.
    std::vector<std::string> getSequenceNames() const;
    // Appends the pictures of its frames that are loaded (a missing one is
    // reported where it is drawn); Sequence::addPictures those of one
    // sequence's steps.
    void addPictures(std::vector<KGraphic*>& into) const;

private:
    friend class Sequence;
    Frame* findFrame(const std::string& name) const;

    std::string name_;
    std::map<std::string, std::unique_ptr<Frame>> frames_;
    std::map<std::string, std::unique_ptr<Sequence>> sequences_;
};

}  // namespace vorl
