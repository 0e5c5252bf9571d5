#pragma once
#include <string>

#include "gui/Widget.h"

namespace vorl {

class BorderWidget;
class ButtonStyle;
class Graphic;
class Label;
class TextButtonStyle;

// The framed push button (screen-file type "Button"): its ButtonStyle's
// "bkg" picture tiled over its area, a border in the "outborder" style
// ("downborder" while pressed) and a caption (the "text" child) centred in
// the button in the "textLabel" LabelStyle, one pixel right and down while
// pressed. A release inside while pressed casts GUI event 1.
class vorlButton : public InteractiveWidget {
public:
    vorlButton(const std::string& name, const TiXmlElement* element, Widget* parent);
    ~vorlButton() override;

    // Throws "Style S for Button widget W could not be found." (also for a
    // style of another class), "Specified background image for Button
    // widget W could not be found.", and the border's and caption's errors.
    void init() override;
    // Deletes the border and the caption.
    void release() override;
    void render() override;
    // The background, the border and the caption's font.
    void addPictures(std::vector<KGraphic*>& into) const override;
    // The press table; true when the pressed state changed.
    bool handleEvent(EventSender* sender, Event* event) override;

    // Require init. The caption stays centred on the button.
    void setText(const std::string& text);
    std::string getText() const;

    bool isPressed() const { return pressed_ != 0; }
    Label* getCaption() const { return caption_; }
    BorderWidget* getBorder() const { return border_; }

private:
    void setPressed(bool pressed);

    int pressed_ = 0;
    Label* caption_ = nullptr;
    Graphic* background_ = nullptr;
    ButtonStyle* style_ = nullptr;
    BorderWidget* border_ = nullptr;
};

// A button drawn as text: one Label per state (idle, over, down, disabled),
// each in the LabelStyle its TextButtonStyle names for that state, all
// with the button's "text" and "align". It follows the ImageButton's state
// table; its hit area is the current state's label.
class TextButton : public InteractiveWidget {
public:
    TextButton(const std::string& name, const TiXmlElement* element, Widget* parent);
    ~TextButton() override;

    // Throws "Style S for TextButon widget W could not be found." (the
    // message is spelt so), and the labels' errors.
    void init() override;
    // Deletes the four labels.
    void release() override;
    void render() override;
    bool handleEvent(EventSender* sender, Event* event) override;

    // Requires init; a state outside 0..3 is ignored; casts nothing.
    void setState(int state);
    // From over, as a mouse event outside would: idle and GUI event 4.
    // Other states stay.
    void leave();
    int getState() const { return state_; }
    // The same text on the four labels.
    void setText(const std::string& text);
    // The current state's label area, moved to where its alignment draws it:
    // centred on the position, ending at it, or starting at it.
    Rect getAbsoluteRect() const;

    Label* getLabel(int state) const { return labels_[state]; }

private:
    int state_ = 0;
    Label* labels_[4] = {nullptr, nullptr, nullptr, nullptr};
    TextButtonStyle* style_ = nullptr;
};

}  // namespace vorl
