#pragma once
#include <cstdint>
#include <string>

#include "engine/sprites/Sprite.h"

namespace vorl {

class Animation;
class Sequence;

// A sprite that plays the sequences of one animation on the engine clock,
// starting with "idle". Each update (made only while the sprite is queued)
// moves on at most one step, once the step's delay has strictly passed; at
// the end of a sequence its mode loops it, stops on the final step, plays it
// back (the end step shows twice) or switches to "idle".
//
// A step whose picture is not loaded leaves the picture shown before; a
// sequence without steps shows what was shown before and never moves.
class AnimatedSprite : public Sprite {
public:
    // The animation must be loaded already (AnimationManager).
    AnimatedSprite(const std::string& animationName, int z, const Vector2& position);
    ~AnimatedSprite() override;

    // Throws "An animation was needed but not has not been found in animation
    // manager." without animation, and setSequence's message without "idle".
    void init() override;
    void update(int time) override;
    // The pictures of the steps of the sequence it plays.
    void addPictures(std::vector<KGraphic*>& into) const override;

    // Starts the sequence at its first step (forward) or its last (backward)
    // and sizes the rect to the step's picture. mode 0 takes the sequence's
    // own end mode; 1..4 override it. Throws "Animation Sequence <name> for
    // AnimatedSprite could not be found." for an unknown name.
    void setSequence(const std::string& name, bool forward, int mode);
    void nextFrame();
    // False only on the final step (in the direction of play) of a sequence
    // that stops there, or when the sequence has no steps.
    bool isPlaying() const;
    int getFrameCount() const;
    std::string getSequenceName() const;

    Animation* getAnimation() const { return animation_; }
    std::uint32_t getFrameIndex() const { return frameIndex_; }
    int getMode() const { return mode_; }
    bool isForward() const { return forward_; }

private:
    void showStep();
    static std::uint32_t now();

    Animation* animation_;
    Sequence* sequence_ = nullptr;
    bool forward_ = true;
    int mode_ = 1;
    std::uint32_t frameIndex_ = 0;
    std::uint32_t frameStart_ = 0;
};

}  // namespace vorl
