#pragma once
#include <string>

#include "gui/Image.h"
#include "gui/Widget.h"

namespace vorl {

// Button states; each ImageButton state plays the sequence of its name.
enum ButtonState { BUTTON_IDLE = 0, BUTTON_OVER = 1, BUTTON_DOWN = 2, BUTTON_DISABLED = 3 };

// What a mouse event does to an image or text button in state `state`: the
// new state and the GUI event to cast (0: none). Disabled buttons ignore
// everything. A left release inside a button that is not "over" is a click.
struct ButtonStep {
    int state;
    int event;
};
ButtonStep buttonStep(int state, int code, bool inside, bool leftHeld);

// A button drawn as an Image (the same element, name and parent) with four
// looks: the sequences "idle", "over", "down" and "disabled" of its
// animation, each showing its first frame (the button does not advance
// them). The picture is the hit area; every sequence must exist, since a
// missing one throws when the button first enters that state. Casts GUI
// events 1 (clicked), 2 (pointer entered, or re-entered with the left
// button held) and 4 (pointer left).
class ImageButton : public InteractiveWidget {
public:
    ImageButton(const std::string& name, const TiXmlElement* element, Widget* parent);
    ~ImageButton() override;

    // The picture's init, then the widget's; the button takes the picture's
    // area.
    void init() override;
    using InteractiveWidget::setPosition;
    // Moves the picture and the hit area together.
    void setPosition(const Vector2& position) override;
    void render() override;
    // Every look: the frames of its whole animation.
    void addPictures(std::vector<KGraphic*>& into) const override;
    // The state table of buttonStep; true when the state changed.
    bool handleEvent(EventSender* sender, Event* event) override;

    // Requires init; a state outside 0..3 is ignored. Plays the state's
    // sequence and takes its size; casts nothing.
    void setState(int state);
    int getState() const { return state_; }

    // Mirrors the picture (the Selector's right arrow).
    void setFlip(bool x, bool y) { image_.setFlip(x, y); }

protected:
    // True when the position lies in the picture, edges included.
    bool inside(const Event* event) const;
    void takeImageArea();

    Image image_;
    int state_ = BUTTON_IDLE;
};

// A press inside toggles it, in any state: checked shows "down", unchecked
// "over"; GUI event 1 on each change. Its holder hands it left presses only.
class CheckBox : public ImageButton {
public:
    CheckBox(const std::string& name, const TiXmlElement* element, Widget* parent);

    // Requires init. A change sets the state and casts GUI event 1; the
    // current value changes nothing.
    void setChecked(bool checked);
    bool isChecked() const { return checked_; }
    // Any event inside toggles; true when it did.
    bool handleEvent(EventSender* sender, Event* event) override;

private:
    bool checked_ = false;
};

// Goes down on a press (or a move with the left button held) inside, with
// GUI event 1, and stays down until the game sets another state; an idle
// button goes over on a move inside (GUI event 2). Nothing happens outside,
// and being disabled does not stop it. Its holder hands it left presses and
// moves only.
class KeepDownButton : public ImageButton {
public:
    KeepDownButton(const std::string& name, const TiXmlElement* element, Widget* parent);
    bool handleEvent(EventSender* sender, Event* event) override;
};

}  // namespace vorl
