/*
 * Draws the mouse pointer by keeping a position and a current picture that mouse events change and
 * render reads. init has to run first, since it fetches the pictures and both handleEvent and
 * render check for it.
 */
#include "engine/overlays/Cursor.h"

#include <cstdint>

#include "KInputDevices.h"
#include "engine/core/Singleton.h"
#include "engine/input/InputManager.h"
#include "engine/resources/Graphic.h"
#include "engine/resources/ResourceManager.h"

namespace vorl {

Cursor::Cursor(const std::string& imageName, const std::string& pressedImageName)
    : Overlay(kZ, Rect()), _MouseListener(kMask), imageName_(imageName), pressedImageName_(pressedImageName)
{
}

Cursor::~Cursor() = default;

void Cursor::init()
{
    // The qualified call is bound statically, so it does not dispatch back into this override.
    static_cast<Overlay&>(*this).Object::init();
    _MouseListener::init();

    ResourceManager* resources = Singleton<ResourceManager>::instance();
    normal_ = resources->getGraphic(imageName_);
    current_ = normal_;
    // Without a pressed picture pressed_ stays null, and a press then leaves the normal one
    // showing.
    if (!pressedImageName_.empty()) pressed_ = resources->getGraphic(pressedImageName_);

    KInputDevices::hideCursor();
    // Events move the cursor only when the mouse does, so the starting position is fetched here.
    Overlay::setPosition(Singleton<InputManager>::instance()->getMousePosition());
}

bool Cursor::handleEvent(EventSender* sender, Event* event)
{
    Overlay::checkInit();
    const auto* mouse = dynamic_cast<const MouseEvent*>(event);
    if (mouse == nullptr) return true;
    const int code = mouse->getCode();
    // The first matching branch wins: a code that carries MOVED changes the position alone.
    if ((code & MouseEvent::MOVED) != 0) Overlay::setPosition(mouse->getPosition());
    else if ((code & MouseEvent::LEFT_PRESSED) != 0 && mouse->isLeftHeld() && pressed_ != nullptr) current_ = pressed_;
    else if ((code & MouseEvent::LEFT_RELEASED) != 0 && !mouse->isLeftHeld()) current_ = normal_;
    return true;
}

void Cursor::render()
{
    Overlay::checkInit();
    if (shown_ && current_ != nullptr) current_->draw(getPosition());
}

}  // namespace vorl
