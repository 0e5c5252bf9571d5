/*
 * Edits one line of text whose single stored copy is the label's; caret_ is an index into that
 * text. init builds the border and then the label from the box's own XML element, and the other
 * methods rely on both. Mouse events reaching handleEvent settle the focus, and key events go on
 * to handleKey while the box is focused. handleKey edits a copy of the text and hands it back to
 * the label if its measured width fits.
 */
#include "gui/TextBox.h"

#include <tinyxml.h>

#include <algorithm>

#include "KGraphic.h"
#include "engine/core/SafeDelete.h"
#include "engine/core/Singleton.h"
#include "engine/fonts/Font.h"
#include "engine/input/InputManager.h"
#include "engine/input/TextInput.h"
#include "engine/resources/Graphic.h"
#include "gui/BorderWidget.h"
#include "gui/Label.h"
#include "gui/Style.h"
#include "gui/Xml.h"

namespace vorl {

TextBox::TextBox(const std::string& name, const TiXmlElement* element, Widget* parent)
    : InteractiveWidget(name, element, parent)
{
}

// The base destructor would run just InteractiveWidget's own release, which knows nothing of
// border_ and label_.
TextBox::~TextBox() { TextBox::release(); }

void TextBox::init()
{
    // Has to come first: it fills rect_ from the element text, and the border size and label
    // position below are computed from rect_.
    InteractiveWidget::init();
    xml::Parsed parsed(elementText_);
    TiXmlElement* root = parsed.root();
    style_ = requireStyle<TextBoxStyle>(root, "TextBox");
    background_ = requirePicture(style_->bkg, "background", "TextBox");

    border_ = new BorderWidget(name_ + "_border", root, this);
    border_->init();
    border_->setStyle(style_->border);
    border_->setSize(static_cast<int>(rect_.getWidth()), static_cast<int>(rect_.getHeight()));
    border_->setPosition(0, 0);

    // The text is a Label of the box's own element in the text's LabelStyle.
    root->SetAttribute("style", style_->textLabel);
    // SetAttribute changed the local parse tree, not elementText_, and the border was built before
    // it with the box's own style name.
    label_ = new Label(name_ + "_label", root, this);
    label_->init();
    label_->setAlign(Label::LEFT);
    // render repeats this offset and centring for the caret, so the two must change together. A
    // box 30 high with a label 20 high puts the label at y = 5.
    label_->setPosition(border_->getBorderWidth() + 2,
                        static_cast<int>(rect_.getHeight() * 0.5f - label_->getRect().getHeight() * 0.5f));
}

void TextBox::release()
{
    if (!isInitialised()) return;
    safeDelete(border_);
    safeDelete(label_);
    InteractiveWidget::release();
}

void TextBox::setText(const std::string& text)
{
    checkInit();
    label_->setText(text);
    // Set together with the text, because an old caret beyond the end of a shorter text would make
    // insert and substr throw.
    caret_ = static_cast<int>(text.size());
}

std::string TextBox::getText() const
{
    checkInit();
    return label_->getText();
}

int TextBox::measure(const std::string& text) const { return label_->getFont()->getTextWidth(text, 0); }

bool TextBox::shiftHeld()
{
    if (!Singleton<InputManager>::isCreated()) return false;
    const InputManager* input = Singleton<InputManager>::instance();
    return input->isKeyHeld(KEY_LSHIFT) || input->isKeyHeld(KEY_RSHIFT);
}

bool TextBox::handleEvent(EventSender*, Event* event)
{
    checkInit();
    if (event->getType() == Event::MOUSE) {
        const auto* mouse = static_cast<const MouseEvent*>(event);
        const bool focused = hasFocus();
        // The holder routes mouse events without testing positions, so presses elsewhere arrive
        // here too; that is how the box loses the focus.
        if (mouse->getCode() == MouseEvent::LEFT_PRESSED && mouse->isLeftHeld() &&
            getAbsoluteRect().contains(mouse->getPosition())) {
            unfocused_ = 0;
            caret_ = static_cast<int>(label_->getText().size());
        } else {
            unfocused_ = 1;
        }
        // A press inside a box that is already focused moves the caret to the end but still
        // returns false.
        return focused != hasFocus();
    }
    if (!hasFocus() || event->getType() != Event::KEY) return false;
    return handleKey(*static_cast<const KeyEvent*>(event));
}

bool TextBox::handleKey(const KeyEvent& key)
{
    const float width = getAbsoluteRect().getWidth();
    const float border = static_cast<float>(border_->getBorderWidth());
    std::string text = label_->getText();
    const auto at = [&] { return static_cast<std::string::size_type>(caret_); };

    if (key.getCode() == 2) {
        if (key.getKey() < 0 || !isPrintableKey(static_cast<unsigned>(key.getKey()))) return false;
        // Inserts into the copy first so that the result can be measured. With width 100 and
        // border 3, typing is accepted up to 90 pixels, while the re-applying below accepts 94. A
        // character that does not fit leaves label and caret as they were, yet the key counts as
        // handled.
        text.insert(at(), 1, keyToChar(static_cast<unsigned>(key.getKey()), shiftHeld()));
        // Typing leaves 4 pixels more room than re-applying after an edit.
        if (static_cast<float>(measure(text)) <= width - 2.0f * border - 4.0f) {
            label_->setText(text);
            ++caret_;
            castGuiEvent(GUI_CHANGED);
        }
        return true;
    }
    if (key.getCode() != 1) return false;
    switch (key.getKey()) {
    case KEY_LEFT: caret_ = std::max(0, caret_ - 1); break;
    case KEY_RIGHT: caret_ = std::min(static_cast<int>(text.size()), caret_ + 1); break;
    case KEY_BACK:
        if (caret_ > 0) {
            --caret_;
            // at() reads caret_ when called, so it sees the decrement: with "abc" and the caret at
            // 2, index 1 is erased and "ac" remains.
            text.erase(at(), 1);
        }
        break;
    case KEY_CLEAR:
        if (caret_ < static_cast<int>(text.size())) text.erase(at(), 1);
        break;
    case KEY_RETURN: unfocused_ = 1; return true;
    default: return false;
    }
    if (static_cast<float>(measure(text)) <= width - 2.0f * border) label_->setText(text);
    return true;
}

void TextBox::render()
{
    checkInit();
    const Vector2 position = getAbsolutePosition();
    const float w = rect_.getWidth();
    const float h = rect_.getHeight();
    KGraphic* picture = background_->getPicture();
    // The width test also protects the division by the picture's width below.
    if (picture != nullptr && picture->getWidth() > 0.0f) {
        picture->drawRotated(static_cast<float>(toPixel(position.x)), static_cast<float>(toPixel(position.y)),
                             static_cast<float>(toPixel(w)), static_cast<float>(toPixel(h)),
                             w / picture->getWidth() + 1.0f, 0.0f);
    }
    border_->render();
    label_->render();
    if (!hasFocus()) return;
    const std::string before = label_->getText().substr(0, static_cast<std::string::size_type>(caret_));
    // The caret stands right after the text before it: box at x = 100, border 3 and 40 pixels of
    // text give 145.
    const float cx = position.x + static_cast<float>(border_->getBorderWidth() + 2 + measure(before));
    const float cy = position.y + h * 0.5f - label_->getRect().getHeight() * 0.5f;
    const float fontHeight = static_cast<float>(label_->getFont()->getHeight());
    const Colour& c = style_->pointer;
    KGraphic::drawRect(cx, cy + 2.0f, cx + 1.0f, cy + fontHeight - 2.0f, static_cast<float>(c.r),
                       static_cast<float>(c.g), static_cast<float>(c.b), 1.0f);
}

}  // namespace vorl
