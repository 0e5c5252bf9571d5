#pragma once
#include <string>

#include "gui/Widget.h"

namespace vorl {

class BorderWidget;
class Graphic;
class Label;
class TextBoxStyle;

// One line of text entry: a background picture laid over the box, a border,
// the text as a Label and, while the box has the keyboard focus, a caret in
// the style's "pointer" colour. A left press inside takes the focus (caret
// to the end); any other mouse event that reaches the box, or the release
// of "return", gives it up. While focused, a printable key's press inserts
// its character at the caret when the text still fits (GUI event 1), and
// the releases of "left", "right", "back" and "clear" move the caret and
// delete. Letters are upper case while either shift key is held.
class TextBox : public InteractiveWidget {
public:
    // Key-table indices of the keys the box acts on.
    enum Keys {
        KEY_LEFT = 0,
        KEY_RIGHT = 3,
        KEY_LSHIFT = 5,
        KEY_RSHIFT = 6,
        KEY_RETURN = 7,
        KEY_BACK = 22,
        KEY_CLEAR = 76
    };

    TextBox(const std::string& name, const TiXmlElement* element, Widget* parent);
    ~TextBox() override;

    // Throws "Style S for TextBox widget N could not be found." and
    // "Specified background image for TextBox widget N could not be found.",
    // and what the border and the label throw.
    void init() override;
    // Deletes the border and the label.
    void release() override;
    void render() override;
    // True when the focus changed or a key was acted on.
    bool handleEvent(EventSender* sender, Event* event) override;

    // Require init. setText puts the caret after the last character and
    // casts nothing.
    void setText(const std::string& text);
    std::string getText() const;

    bool hasFocus() const { return unfocused_ == 0; }
    int getCaret() const { return caret_; }
    Label* getLabel() const { return label_; }
    BorderWidget* getBorder() const { return border_; }

private:
    // The text's width in the label's font without letter spacing.
    int measure(const std::string& text) const;
    bool handleKey(const KeyEvent& key);
    // Either shift key held at the last poll of the input.
    static bool shiftHeld();

    int unfocused_ = 1;
    int caret_ = 0;
    Label* label_ = nullptr;
    Graphic* background_ = nullptr;
    TextBoxStyle* style_ = nullptr;
    BorderWidget* border_ = nullptr;
};

}  // namespace vorl
