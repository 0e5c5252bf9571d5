/*
 * Shows one animated sprite as a widget and keeps the widget's rectangle as large as the sprite's
 * current picture. init makes the sprite from the element and starts its first sequence through
 * setSequence, the one place where the size is set. After that update advances the sprite and
 * render places and draws it, until release deletes it.
 */
#include "gui/Image.h"

#include <tinyxml.h>

#include "engine/core/Exception.h"
#include "engine/core/SafeDelete.h"
#include "engine/sprites/AnimatedSprite.h"
#include "gui/Xml.h"

namespace vorl {

Image::Image(const std::string& name, const TiXmlElement* element, Widget* parent) : Widget(name, element, parent) {}

Image::~Image() { Image::release(); }

void Image::init()
{
    Widget::init();
    xml::Parsed parsed(elementText_);
    const TiXmlElement* root = parsed.root();
    const TiXmlElement* animation = root != nullptr ? root->FirstChildElement("animation") : nullptr;
    // The first text node: a comment is no animation's name.
    const char* animationName = xml::firstText(animation);
    if (animationName == nullptr) throw Exception("animation parameter missing in Image widget " + name_);
    sprite_ = new AnimatedSprite(animationName, z_, Vector2(rect_.left, rect_.top));
    sprite_->init();
    const char* sequence = animation->Attribute("sequence");
    setSequence(sequence != nullptr ? sequence : "idle", true, 0);
}

void Image::release()
{
    if (!isInitialised()) return;
    safeDelete(sprite_);
    Widget::release();
}

void Image::setSequence(const std::string& name, bool forward, int mode)
{
    checkInit();
    // Comes first because it throws for an unknown sequence: the old size and remembered name then
    // stay.
    sprite_->setSequence(name, forward, mode);
    const Rect& picture = sprite_->getRect();
    // The top-left corner is kept, so a larger picture grows to the right and down.
    rect_.right = rect_.left + picture.getWidth();
    rect_.bottom = rect_.top + picture.getHeight();
    sequence_ = name;
}

void Image::setFlip(bool x, bool y)
{
    if (sprite_ != nullptr) sprite_->setFlip(x, y);
}

void Image::update(int time)
{
    checkInit();
    sprite_->update(time);
}

void Image::render()
{
    checkInit();
    // Like a sprite that is never queued without a picture: a sequence whose
    // pictures are not loaded (logged by the animation) paints nothing.
    if (sprite_->getImage() == nullptr) return;
    // The sprite has its own position, so it is set anew at each draw to follow the widget and its
    // parents.
    sprite_->setPosition(getAbsolutePosition());
    sprite_->render();
}

void Image::addPictures(std::vector<KGraphic*>& into) const
{
    if (sprite_ != nullptr) sprite_->addPictures(into);
}

}  // namespace vorl
