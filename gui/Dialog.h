#pragma once
#include <memory>
#include <string>

#include "gui/GuiListener.h"
#include "gui/Widget.h"

namespace vorl {

class DialogStyle;
class Image;
class TextArea;
class Window;

// Button sets of a dialog, left to right.
enum DialogButtons {
    DIALOG_OK = 0,             // "OK"
    DIALOG_OK_CANCEL = 1,      // "OK", "Cancel"
    DIALOG_YES_NO = 2,         // "Yes", "No"
    DIALOG_RETRY_CANCEL = 3,   // "Retry", "Cancel"
    DIALOG_YES_NO_CANCEL = 4,  // "Yes", "No", "Cancel"
};

// The code of the GUI event a dialog sends for each button.
enum DialogResult { RESULT_OK = 1, RESULT_CANCEL = 2, RESULT_RETRY = 4, RESULT_YES = 8, RESULT_NO = 16 };

// Which point of the window lies at the position it is opened at.
enum DialogAnchor {
    ANCHOR_TOP_LEFT = 0,
    ANCHOR_TOP_CENTER = 1,
    ANCHOR_TOP_RIGHT = 2,
    ANCHOR_MIDDLE_LEFT = 3,
    ANCHOR_CENTER = 4,
    ANCHOR_MIDDLE_RIGHT = 5,
    ANCHOR_BOTTOM_LEFT = 6,
    ANCHOR_BOTTOM_CENTER = 7,
    ANCHOR_BOTTOM_RIGHT = 8,
};

// A message box built at run time: a Window (named "window") in the
// DialogStyle's WindowStyle, titled with the title, holding the text as a
// centred TextArea ("text"), an optional icon (an Image of a sequence of the
// style's icons animation, named after the dialog + "image") and a row of
// Buttons named after their captions. Its window lies above every screen,
// modal ones included, one depth step above the dialogs open before it. A
// pressed button is reported as a GUI event whose code is the button's
// DialogResult, sent to the listener named at opening with the dialog as
// sender; the dialog stays open until someone closes it through the GUI
// manager. Keys do nothing.
class Dialog : public InteractiveWidget {
public:
    // Builds, lays out, shows and initialises the dialog. x = y = -1 is the
    // display's centre. listener may be null (the answer then goes nowhere);
    // style must be a valid DialogStyle. A button set outside 0..4 shows
    // "OK" and logs a warning. The parts' errors (a missing picture, style,
    // font, animation or icon sequence) leave the constructor after a log
    // line naming the dialog and its style, and nothing of the dialog stays
    // behind.
    Dialog(const std::string& name, GuiListener* listener, const std::string& title, const std::string& text,
           DialogStyle* style, int buttons, const std::string& iconSequence, float x, float y, int anchor);
    ~Dialog() override;

    // Reads the dialog's own element, then shows it.
    void init() override;
    // Deletes the window with every part, then stops hearing the buttons.
    void release() override;
    // Queues the window and its parts; the dialog paints nothing itself.
    void draw() override;
    // A GUI event from a button: the result goes to the listener. Key and
    // mouse events go to the window. Always true.
    bool handleEvent(EventSender* sender, Event* event) override;

    Window* getWindow() const { return window_; }
    DialogStyle* getStyle() const { return style_; }
    GuiListener* getListener() const { return listener_; }

private:
    // Hears the buttons' clicks for the dialog.
    class Buttons : public GuiListener {
    public:
        explicit Buttons(Dialog& owner) : GuiListener(0), owner_(owner) {}
        bool handleEvent(EventSender* sender, Event* event) override { return owner_.handleEvent(sender, event); }

    private:
        Dialog& owner_;
    };

    // Runs the steps below in their order. Lengths are in pixels, the
    // parts' positions relative to the window; the icon and the text belong
    // to build until it adds them to the window.
    void build(const std::string& title, const std::string& text, int buttons, const std::string& iconSequence, float x,
               float y, int anchor);
    struct Size {
        int width;
        int height;
    };
    // The window, startWidth wide, with its top-left corner at the anchor
    // point for now.
    void buildWindow(const std::string& title, const Vector2& anchorPoint, int startWidth);
    // Null without a sequence.
    std::unique_ptr<Image> buildIcon(const std::string& iconSequence);
    // The text laid out within startWidth, beside the icon's room.
    std::unique_ptr<TextArea> buildText(const std::string& text, int startWidth, const Image* icon);
    // Sizes the window to the text and the icon side by side (wide enough
    // for the title) and places both; returns that size.
    Size fitBody(TextArea& area, Image* icon);
    // Grows the window by a row of buttons below the body and adds them;
    // returns the window's height. Throws when the buttons' caption style
    // or its font is missing.
    int addButtonRow(int buttons, const Size& body);

    Buttons buttons_;
    DialogStyle* style_;
    Window* window_ = nullptr;
    GuiListener* listener_;
};

}  // namespace vorl
