/*
 * Turns mouse events into button states, and state changes into a new picture and GUI events for
 * three kinds of button. The plain button asks buttonStep what to do, while the check box and the
 * button that stays down decide in their own handleEvent. All of them change their look through
 * setState, which plays the state's sequence and takes over its hit area. The GUI event is cast
 * after that, so a listener finds the new state in place.
 */
#include "gui/ImageButton.h"

#include "engine/sprites/AnimatedSprite.h"
#include "engine/sprites/Animation.h"

namespace vorl {

namespace {

// Indexed by ButtonState, so the order has to match the enum.
const char* const kSequences[] = {"idle", "over", "down", "disabled"};

}  // namespace

// Each step that casts an event also changes the state. Dragging off a pressed button gives idle
// and "left", dragging back with the button held gives down and "entered", and releasing then
// gives over and "clicked".
ButtonStep buttonStep(int state, int code, bool inside, bool leftHeld)
{
    if (state == BUTTON_DISABLED) return {state, 0};
    if (!inside) return state != BUTTON_IDLE ? ButtonStep{BUTTON_IDLE, GUI_POINTER_LEFT} : ButtonStep{state, 0};
    switch (code) {
    case MouseEvent::LEFT_RELEASED:
        return state != BUTTON_OVER ? ButtonStep{BUTTON_OVER, GUI_CLICKED} : ButtonStep{state, 0};
    case MouseEvent::LEFT_PRESSED: return state != BUTTON_DOWN ? ButtonStep{BUTTON_DOWN, 0} : ButtonStep{state, 0};
    case MouseEvent::MOVED:
        if (leftHeld) return state != BUTTON_DOWN ? ButtonStep{BUTTON_DOWN, GUI_POINTER_ENTERED} : ButtonStep{state, 0};
        return state != BUTTON_OVER ? ButtonStep{BUTTON_OVER, GUI_POINTER_ENTERED} : ButtonStep{state, 0};
    default: return {state, 0};
    }
}

// ---------------------------------------------------------------- ImageButton

ImageButton::ImageButton(const std::string& name, const TiXmlElement* element, Widget* parent)
    : InteractiveWidget(name, element, parent), image_(name, element, parent)
{
}

ImageButton::~ImageButton() = default;

void ImageButton::init()
{
    image_.init();
    InteractiveWidget::init();
    // Last, so that the picture's area replaces whatever rectangle the widget's own init left.
    takeImageArea();
}

void ImageButton::takeImageArea() { rect_ = image_.getRect(); }

void ImageButton::setPosition(const Vector2& position)
{
    // The picture is a member with the button's parent, not a child of the button, so it has to be
    // moved explicitly.
    image_.setPosition(position);
    InteractiveWidget::setPosition(position);
    takeImageArea();
}

void ImageButton::render() { image_.render(); }

void ImageButton::addPictures(std::vector<KGraphic*>& into) const
{
    if (const AnimatedSprite* sprite = image_.getSprite())
        if (const Animation* animation = sprite->getAnimation()) animation->addPictures(into);
}

void ImageButton::setState(int state)
{
    image_.checkInit();
    // Keeps the index into kSequences within 0..3.
    if (state < BUTTON_IDLE || state > BUTTON_DISABLED) return;
    state_ = state;
    image_.setSequence(kSequences[state], true, 0);
    takeImageArea();
}

bool ImageButton::inside(const Event* event) const
{
    // The caller must have checked that the type is MOUSE; the cast is unchecked.
    const auto* mouse = static_cast<const MouseEvent*>(event);
    return getAbsoluteRect().contains(mouse->getPosition());
}

bool ImageButton::handleEvent(EventSender* sender, Event* event)
{
    checkInit();
    if (event->getType() != Event::MOUSE) return false;
    const auto* mouse = static_cast<const MouseEvent*>(event);
    const ButtonStep step = buttonStep(state_, event->getCode(), inside(event), mouse->isLeftHeld());
    // No cast is lost here, since buttonStep returns an event only together with a new state.
    if (step.state == state_) return false;
    setState(step.state);
    if (step.event != 0) castGuiEvent(step.event);
    return true;
}

// ---------------------------------------------------------------- CheckBox

CheckBox::CheckBox(const std::string& name, const TiXmlElement* element, Widget* parent)
    : ImageButton(name, element, parent)
{
}

void CheckBox::setChecked(bool checked)
{
    image_.checkInit();
    // Without this, setting the current value would cast a change event again.
    if (checked == checked_) return;
    checked_ = checked;
    setState(checked ? BUTTON_DOWN : BUTTON_OVER);
    castGuiEvent(GUI_CHANGED);
}

bool CheckBox::handleEvent(EventSender* sender, Event* event)
{
    image_.checkInit();
    if (event->getType() != Event::MOUSE || !inside(event)) return false;
    setChecked(!checked_);
    return true;
}

// ---------------------------------------------------------------- KeepDownButton

KeepDownButton::KeepDownButton(const std::string& name, const TiXmlElement* element, Widget* parent)
    : ImageButton(name, element, parent)
{
}

bool KeepDownButton::handleEvent(EventSender* sender, Event* event)
{
    checkInit();
    if (event->getType() != Event::MOUSE || !inside(event)) return false;
    const auto* mouse = static_cast<const MouseEvent*>(event);
    int state = state_;
    int cast = 0;
    if (event->getCode() == MouseEvent::LEFT_PRESSED ||
        (event->getCode() == MouseEvent::MOVED && mouse->isLeftHeld())) {
        if (state_ != BUTTON_DOWN) {
            state = BUTTON_DOWN;
            cast = GUI_CLICKED;
        }
    } else if (event->getCode() == MouseEvent::MOVED && state_ == BUTTON_IDLE) {
        state = BUTTON_OVER;
        cast = GUI_POINTER_ENTERED;
    }
    // Past this point cast is never 0, because both branches that change the state also set it.
    if (state == state_) return false;
    setState(state);
    castGuiEvent(cast);
    return true;
}

}  // namespace vorl
