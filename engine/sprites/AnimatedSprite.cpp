/*
 * Plays a named sequence of an animation by swapping the picture that Sprite draws. setSequence
 * chooses the sequence, its starting step and its end mode; update compares the time since
 * frameStart_ with the step's delay, and nextFrame moves the index or applies the end mode. Both
 * setSequence and nextFrame show their step through showStep, which sets the inherited image_.
 */
#include "engine/sprites/AnimatedSprite.h"

#include "engine/Engine.h"
#include "engine/core/Exception.h"
#include "engine/core/Singleton.h"
#include "engine/resources/Graphic.h"
#include "engine/sprites/Animation.h"
#include "engine/sprites/AnimationManager.h"

namespace vorl {

// The empty image name makes Sprite::init skip its own picture lookup. An unknown animation leaves
// animation_ null until init reports it.
AnimatedSprite::AnimatedSprite(const std::string& animationName, int z, const Vector2& position)
    : Sprite(std::string(), z, position),
      animation_(Singleton<AnimationManager>::instance()->getAnimation(animationName))
{
}

AnimatedSprite::~AnimatedSprite() = default;

std::uint32_t AnimatedSprite::now() { return Singleton<Engine>::instance()->getTime(); }

void AnimatedSprite::init()
{
    Sprite::init();
    if (animation_ == nullptr)
        throw Exception("An animation was needed but not has not been found in animation manager.");
    setSequence("idle", true, 0);
}

void AnimatedSprite::setSequence(const std::string& name, bool forward, int mode)
{
    checkInit();
    Sequence* sequence = animation_->getSequence(name);
    // Thrown before any member changes, so after a wrong name the old sequence plays on.
    if (sequence == nullptr) throw Exception("Animation Sequence " + name + " for AnimatedSprite could not be found.");
    sequence_ = sequence;
    forward_ = forward;
    const unsigned count = sequence_->getFrameCount();
    frameIndex_ = forward || count == 0 ? 0 : count - 1;
    showStep();
    mode_ = mode != 0 ? mode : sequence_->getMode();
    // nextFrame swaps pictures without touching the rect, so within a sequence it keeps the size
    // of the picture shown at the start.
    if (image_ != nullptr) {
        rect_.right = rect_.left + static_cast<float>(image_->getWidth());
        rect_.bottom = rect_.top + static_cast<float>(image_->getHeight());
    }
    frameStart_ = now();
}

void AnimatedSprite::showStep()
{
    const Frame* frame = sequence_->getFrame(frameIndex_);
    if (frame == nullptr) return;
    if (Graphic* picture = frame->getGraphic()) image_ = picture;
}

void AnimatedSprite::update(int time)
{
    checkInit();
    if (sequence_ == nullptr || sequence_->getFrameCount() == 0) return;
    // Unsigned subtraction survives a clock wrap: from 4294967290 to 10 gives 16.
    const std::uint32_t elapsed = now() - frameStart_;
    if (elapsed > static_cast<std::uint32_t>(sequence_->getDelay(frameIndex_))) nextFrame();
}

void AnimatedSprite::addPictures(std::vector<KGraphic*>& into) const
{
    if (sequence_ != nullptr) sequence_->addPictures(into);
}

void AnimatedSprite::nextFrame()
{
    // Lateness is dropped: with delays of 100, an update after 250 moves one step, and the next
    // step waits its full delay from now.
    frameStart_ = now();
    const unsigned count = sequence_ != nullptr ? sequence_->getFrameCount() : 0;
    if (count == 0) return;
    // Signed, so that stepping back from index 0 gives -1 and counts as past the end.
    const long long next = static_cast<long long>(frameIndex_) + (forward_ ? 1 : -1);
    if (next >= 0 && next < static_cast<long long>(count)) {
        frameIndex_ = static_cast<std::uint32_t>(next);
    } else {
        switch (mode_) {
        case Sequence::LOOP: frameIndex_ = forward_ ? 0 : count - 1; break;
        case Sequence::STOP: frameIndex_ = forward_ ? count - 1 : 0; break;
        // Three steps run 0, 1, 2, 2, 1, 0, 0, 1.
        case Sequence::REVERSE:
            frameIndex_ = forward_ ? count - 1 : 0;
            forward_ = !forward_;
            break;
        default: setSequence("idle", true, 0); return;
        }
    }
    showStep();
}

bool AnimatedSprite::isPlaying() const
{
    if (sequence_ == nullptr) return false;
    const unsigned count = sequence_->getFrameCount();
    if (count == 0) return false;
    if (mode_ != Sequence::STOP) return true;
    return forward_ ? frameIndex_ != count - 1 : frameIndex_ != 0;
}

int AnimatedSprite::getFrameCount() const
{
    return sequence_ != nullptr ? static_cast<int>(sequence_->getFrameCount()) : 0;
}

std::string AnimatedSprite::getSequenceName() const
{
    return sequence_ != nullptr ? sequence_->getName() : std::string();
}

}  // namespace vorl
