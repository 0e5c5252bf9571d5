/*
 * Builds two clickable widgets out of smaller parts and turns mouse events into GUI events. Both
 * init methods parse the widget's stored element text and hand that one tree to their parts,
 * rewriting its "style" attribute so that each label gets its own look. The framed button keeps a
 * pressed flag that shifts its caption and swaps its border; the text button keeps a state number
 * that picks which of four labels is drawn and hit-tested.
 */
#include "gui/Button.h"

#include <tinyxml.h>

#include "engine/core/SafeDelete.h"
#include "engine/resources/Graphic.h"
#include "gui/BorderWidget.h"
#include "gui/ImageButton.h"
#include "gui/Label.h"
#include "gui/Style.h"
#include "gui/Xml.h"

namespace vorl {

// ---------------------------------------------------------------- vorlButton

vorlButton::vorlButton(const std::string& name, const TiXmlElement* element, Widget* parent)
    : InteractiveWidget(name, element, parent)
{
}

vorlButton::~vorlButton() { vorlButton::release(); }

void vorlButton::init()
{
    InteractiveWidget::init();
    xml::Parsed parsed(elementText_);
    TiXmlElement* root = parsed.root();
    style_ = requireStyle<ButtonStyle>(root, "Button");
    background_ = requirePicture(style_->bkg, "background", "Button");
    const int width = static_cast<int>(rect_.getWidth());
    const int height = static_cast<int>(rect_.getHeight());
    border_ = new BorderWidget(name_ + "_border", root, this);
    border_->init();
    // The pressed look's pictures are checked now, not at the first press.
    border_->setStyle(style_->downborder);
    // The resting style is set last, so the look agrees with pressed_ starting at 0.
    border_->setStyle(style_->outborder);
    border_->setSize(width, height);
    border_->setPosition(0, 0);

    // The caption is built from the button's own element, in the caption's
    // LabelStyle, so it takes the button's "text".
    root->SetAttribute("style", style_->textLabel);
    caption_ = new Label(name_ + "_label", root, this);
    caption_->init();
    caption_->setAlign(Label::CENTER);
    const float captionHeight = caption_->getRect().getHeight();
    // With centre alignment x is the middle of the text, while y is its top edge. A button of 100
    // by 30 with a caption 17 high puts it at (50, 6): 15 - 8.5 is 6.5, cut to 6.
    caption_->setPosition(static_cast<int>(static_cast<float>(width) * 0.5f),
                          static_cast<int>(static_cast<float>(height) * 0.5f - captionHeight * 0.5f));
}

void vorlButton::release()
{
    if (!isInitialised()) return;
    safeDelete(border_);
    safeDelete(caption_);
    InteractiveWidget::release();
}

void vorlButton::render()
{
    checkInit();
    background_->drawTiled(getAbsoluteRect());
    border_->render();
    caption_->render();
}

void vorlButton::addPictures(std::vector<KGraphic*>& into) const
{
    // The null tests let this run before init, when there are no parts to add.
    if (background_ != nullptr) into.push_back(background_->getPicture());
    if (border_ != nullptr) border_->addPictures(into);
    if (caption_ != nullptr) caption_->addPictures(into);
}

// The caption moves relative to where it is, so calls must alternate between true and false; two
// presses in a row would shift it by two pixels. handleEvent keeps to this by testing pressed_
// before each call.
void vorlButton::setPressed(bool pressed)
{
    pressed_ = pressed ? 1 : 0;
    const float step = pressed ? 1.0f : -1.0f;
    caption_->setPosition(caption_->getPosition() + Vector2(step, step));
    border_->setStyle(pressed ? style_->downborder : style_->outborder);
}

bool vorlButton::handleEvent(EventSender* sender, Event* event)
{
    checkInit();
    if (event->getType() != Event::MOUSE) return false;
    const auto* mouse = static_cast<const MouseEvent*>(event);
    const bool inside = getAbsoluteRect().contains(mouse->getPosition());
    const int code = event->getCode();
    // Leaving while pressed takes the press back without a click.
    if (!inside) {
        if (pressed_ == 0) return false;
        setPressed(false);
        return true;
    }
    if (code == MouseEvent::LEFT_RELEASED && !mouse->isLeftHeld() && pressed_ != 0) {
        setPressed(false);
        castGuiEvent(GUI_CLICKED);
        return true;
    }
    // Dragging in with the left button held presses as well, so a press can slide off, come back
    // and still end in a click.
    if ((code == MouseEvent::LEFT_PRESSED || (code == MouseEvent::MOVED && mouse->isLeftHeld())) && pressed_ == 0) {
        setPressed(true);
        return true;
    }
    return false;
}

void vorlButton::setText(const std::string& text)
{
    checkInit();
    caption_->setText(text);
}

std::string vorlButton::getText() const
{
    checkInit();
    return caption_ != nullptr ? caption_->getText() : std::string();
}

// ---------------------------------------------------------------- TextButton

TextButton::TextButton(const std::string& name, const TiXmlElement* element, Widget* parent)
    : InteractiveWidget(name, element, parent)
{
}

TextButton::~TextButton() { TextButton::release(); }

void TextButton::init()
{
    InteractiveWidget::init();
    xml::Parsed parsed(elementText_);
    TiXmlElement* root = parsed.root();
    style_ = requireStyle<TextButtonStyle>(root, "TextButon");
    // The order matches the state numbers 0 to 3, which index labels_.
    const std::string* labelStyles[] = {&style_->outStyle, &style_->overStyle, &style_->downStyle,
                                        &style_->disabledStyle};
    for (int state = 0; state < 4; ++state) {
        root->SetAttribute("style", *labelStyles[state]);
        labels_[state] = new Label(name_ + "state", root, this);
        labels_[state]->init();
        labels_[state]->setPosition(0, 0);
    }
    setState(BUTTON_IDLE);
}

void TextButton::release()
{
    if (!isInitialised()) return;
    for (Label*& label : labels_) safeDelete(label);
    InteractiveWidget::release();
}

void TextButton::render()
{
    checkInit();
    labels_[state_]->render();
}

void TextButton::setState(int state)
{
    checkInit();
    // Keeps state_ a valid index into labels_.
    if (state < BUTTON_IDLE || state > BUTTON_DISABLED) return;
    state_ = state;
}

void TextButton::setText(const std::string& text)
{
    for (Label* label : labels_)
        if (label != nullptr) label->setText(text);
}

// The label's own area starts at its position whatever the alignment, so it is shifted to cover
// the drawn text. With left 100 and width 40, centre gives 80 to 120 and right gives 60 to 100;
// the right edge is set first because it needs the old left.
Rect TextButton::getAbsoluteRect() const
{
    const Label* label = labels_[state_];
    Rect area = label->getAbsoluteRect();
    const float w = area.getWidth();
    switch (label->getAlign()) {
    case Label::CENTER:
        area.right = area.left + w * 0.5f;
        area.left -= w * 0.5f;
        break;
    case Label::RIGHT:
        area.right = area.left;
        area.left -= w;
        break;
    default: break;
    }
    return area;
}

void TextButton::leave()
{
    if (state_ != 1) return;
    state_ = 0;
    castGuiEvent(4);
}

bool TextButton::handleEvent(EventSender* sender, Event* event)
{
    checkInit();
    if (event->getType() != Event::MOUSE) return false;
    const auto* mouse = static_cast<const MouseEvent*>(event);
    const bool inside = getAbsoluteRect().contains(mouse->getPosition());
    const ButtonStep step = buttonStep(state_, event->getCode(), inside, mouse->isLeftHeld());
    // Without a change of state nothing is cast. Otherwise the new state is stored before the
    // cast, so a listener asking getState sees it.
    if (step.state == state_) return false;
    state_ = step.state;
    if (step.event != 0) castGuiEvent(step.event);
    return true;
}

}  // namespace vorl
