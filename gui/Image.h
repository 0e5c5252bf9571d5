#pragma once
#include <string>

#include "gui/Widget.h"

namespace vorl {

class AnimatedSprite;

// A picture widget: an animated sprite of the animation named by the
// element's "animation" child, playing the sequence of that child's
// "sequence" attribute ("idle" when absent). The widget is as large as the
// sprite's current picture; its frames advance on the engine clock while it
// is queued.
class Image : public Widget {
public:
    Image(const std::string& name, const TiXmlElement* element, Widget* parent);
    ~Image() override;

    // Throws "animation parameter missing in Image widget W" without an
    // "animation" child holding a name, and the sprite's messages for an
    // unknown animation or sequence (the animation must have "idle").
    void init() override;
    // Deletes the sprite.
    void release() override;
    // Require init.
    void update(int time) override;
    void render() override;
    // The pictures of the sequence it plays.
    void addPictures(std::vector<KGraphic*>& into) const override;

    // Requires init. Plays the sequence (mode 0: the sequence's own end
    // mode) and takes the size of its picture; the name is remembered.
    void setSequence(const std::string& name, bool forward, int mode);
    // Mirrors the picture; nothing before init.
    void setFlip(bool x, bool y);

    const std::string& getSequenceName() const { return sequence_; }
    AnimatedSprite* getSprite() const { return sprite_; }

private:
    std::string sequence_ = "idle";
    AnimatedSprite* sprite_ = nullptr;
};

}  // namespace vorl
