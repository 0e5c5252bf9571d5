/*
 * Shows one picture as an overlay. init fetches the image by name and sizes the rect, draw queues
 * the sprite unless it is queued already, and render passes the sprite's settings to the image,
 * draws it and allows queueing again. Leaving a group runs through both the sprite and the group.
 */
#include "engine/sprites/Sprite.h"

#include "engine/core/Exception.h"
#include "engine/core/Logger.h"
#include "engine/core/Singleton.h"
#include "engine/resources/Graphic.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sprites/SpriteGroup.h"

namespace vorl {

Sprite::Sprite(const std::string& imageName, int z, const Vector2& position)
    : Overlay(z, Rect(position.x, position.y, position.x, position.y)), imageName_(imageName)
{
}

Sprite::~Sprite()
{
    // release calls into the group, and an exception leaving a destructor would terminate the
    // program.
    try {
        Sprite::release();
    } catch (const Exception&) {
    }
}

void Sprite::init()
{
    Object::init();
    if (imageName_.empty()) return;
    image_ = Singleton<ResourceManager>::instance()->getGraphic(imageName_);
    if (image_ == nullptr) {
        Logger::log(imageName_ + " was needed but not found in resource manager.", 0);
        return;
    }
    // A picture of 32 by 16 at (10, 20) gives the rect 10, 20, 42, 36.
    rect_.right = rect_.left + static_cast<float>(image_->getWidth());
    rect_.bottom = rect_.top + static_cast<float>(image_->getHeight());
}

void Sprite::release()
{
    if (!isInitialised()) return;
    // Must precede Object::release: the group calls back leaveGroup, which needs the sprite still
    // initialised.
    if (group_ != nullptr) group_->remove(this);
    Object::release();
}

void Sprite::draw()
{
    if (queued_ || image_ == nullptr || !visible_) return;
    Overlay::draw();
    queued_ = true;
}

void Sprite::update(int time) { queued_ = false; }

void Sprite::addPictures(std::vector<KGraphic*>& into) const
{
    if (image_ != nullptr) into.push_back(image_->getPicture());
}

void Sprite::render()
{
    if (image_ == nullptr) throw Exception("Trying to to render a null-image sprite.");
    // The image comes from the resource manager and may serve other sprites, so every setting is
    // applied anew before drawing.
    image_->setFlipX(flipX_);
    image_->setFlipY(flipY_);
    image_->setZoom(zoom_);
    image_->setAngle(angle_);
    image_->setAlpha(alpha_);
    image_->draw(static_cast<int>(rect_.left), static_cast<int>(rect_.top));
    queued_ = false;
}

void Sprite::setZoom(float zoom)
{
    checkInit();
    zoom_ = zoom;
}

void Sprite::setAngle(float degrees)
{
    checkInit();
    angle_ = degrees;
}

void Sprite::setAlpha(float alpha)
{
    checkInit();
    alpha_ = alpha;
}

void Sprite::setFlip(bool x, bool y)
{
    checkInit();
    flipX_ = x;
    flipY_ = y;
}

bool Sprite::containsCenterOf(const Sprite& other) const
{
    checkInit();
    return rect_.containsCenterOf(other.rect_);
}

// Records the pointer only; the sprite is not added to the group here. Null just leaves the old
// group.
void Sprite::setGroup(SpriteGroup* group)
{
    checkInit();
    if (group_ != nullptr) leaveGroup(group_);
    group_ = group;
}

void Sprite::leaveGroup(SpriteGroup* group)
{
    checkInit();
    if (group == nullptr || group != group_) return;
    // Forget the group first: its remove comes back here and must stop.
    group_ = nullptr;
    group->remove(this);
}

}  // namespace vorl
