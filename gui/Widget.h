#pragma once
// The widget model: every GUI element is a Widget (an overlay with a name, a
// parent and the text of the XML element that declared it), placed relative
// to its parent. Interactive widgets get key and mouse events from their
// holder and report what happened as GUI events to the GUI listeners
// registered on them; holders own child widgets built from their element.
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/events/Event.h"
#include "engine/events/EventListener.h"
#include "engine/overlays/Overlay.h"

class TiXmlElement;

namespace vorl {

class Graphic;
class GuiListener;
class Style;

enum WidgetKind { PLAIN_WIDGET = 0, INTERACTIVE_WIDGET = 1, WIDGET_HOLDER = 2 };

// GUI event codes. Codes are single bits so that listener masks select them.
enum GuiCode {
    GUI_SHOWN = 1,            // holders
    GUI_HIDDEN = 2,           // holders
    GUI_CLICKED = 1,          // buttons
    GUI_POINTER_ENTERED = 2,  // buttons
    GUI_POINTER_LEFT = 4,     // buttons
    GUI_CHANGED = 1,          // value widgets
};

class Widget : public Overlay {
public:
    // All zeros: the area of a widget before its init.
    static const Rect defaultArea;

    // element (may be null) is printed into the widget's element text, which
    // init reads again; the caller keeps the element.
    Widget(const std::string& name, const TiXmlElement* element, Widget* parent, int layer = 0);
    ~Widget() override;

    // Reads "zorder", "x", "y", "width" and "height" from the element text
    // (numbers as atoi reads them, held within an int and the positions and
    // sizes within +-xml::kMaxCoordinate). Without "zorder" the depth is the
    // parent's + 1 (or the layer without a parent). Throws when called twice
    // or when the text is not an XML element.
    void init() override;
    virtual int getKind() const { return PLAIN_WIDGET; }

    // Require init.
    std::string getName() const;
    Vector2 getAbsolutePosition() const;
    Rect getAbsoluteRect() const;

    const std::string& name() const { return name_; }
    Widget* getParent() const { return parent_; }
    const std::string& getElementText() const { return elementText_; }

protected:
    // The style of class T that element's "style" attribute names (element
    // may be null: no name). Throws "Style S for KIND widget N could not be
    // found." (N this widget's name) when the GUI manager has no style of
    // that name and class. The style belongs to the GUI manager.
    template <class T>
    T* requireStyle(const TiXmlElement* element, const char* kind) const
    {
        std::string styleName;
        T* style = dynamic_cast<T*>(styleNamedBy(element, styleName));
        if (style == nullptr) throwMissingStyle(styleName, kind);
        return style;
    }
    // The picture of that file name, owned by the ResourceManager. Throws
    // "Specified WHAT image for KIND widget N could not be found." when
    // there is none.
    Graphic* requirePicture(const std::string& file, const char* what, const char* kind) const;

    std::string name_;
    Widget* parent_;
    std::string elementText_;

private:
    // The GUI manager's style that element's "style" attribute names (null
    // when none), with that name in styleName.
    static Style* styleNamedBy(const TiXmlElement* element, std::string& styleName);
    [[noreturn]] void throwMissingStyle(const std::string& styleName, const char* kind) const;
};

class InteractiveWidget : public Widget, public EventCaster, public EventListener {
public:
    InteractiveWidget(const std::string& name, const TiXmlElement* element, Widget* parent, int layer = 0);
    ~InteractiveWidget() override;

    void init() override;
    // Tells every registered listener to forget this widget, then empties
    // the registration list.
    void release() override;
    int getKind() const override { return INTERACTIVE_WIDGET; }

    // The widget's own flag (the listener part follows it).
    bool isInitialised() const { return Widget::isInitialised(); }
    void checkInit() const { Widget::checkInit(); }

    // Delivers a GUI event to the listeners whose mask shares a bit with its
    // code, in registration order, then deletes it. Dead entries are erased
    // on the way; listeners may register and unregister meanwhile.
    void cast(EventSender* sender, Event* event) override;
    // Appends an entry (no duplicate test); requires init.
    void addListener(GuiListener* listener, int mask);
    // Zeroes the mask of every entry with this listener and exactly this
    // mask, and ends the listener's subscriptions to this widget with it.
    void removeListener(GuiListener* listener, int mask);
    // The registered entries still alive.
    int listenerCount() const;

    // Key and mouse input from the holder; true when handled.
    bool handleEvent(EventSender* sender, Event* event) override = 0;

protected:
    // Makes a GUI event with code and casts it with this widget as sender.
    void castGuiEvent(int code);

private:
    struct Registration {
        GuiListener* listener;
        int mask;
    };
    std::vector<Registration> listeners_;
    int castDepth_ = 0;
};

// An interactive widget that owns child widgets, built from the "widget"
// children of its element, and routes key and mouse events to them by mask.
// It ends its init hidden; show and hide report GUI events 1 and 2.
class WidgetHolder : public InteractiveWidget {
public:
    // The mask of addWidget: every code but the right-button press.
    static constexpr int kAddedMask = 0x7777;

    WidgetHolder(const std::string& name, const TiXmlElement* element, Widget* parent, int layer = 0);
    ~WidgetHolder() override;

    // Builds the children through the widget factory, then hides.
    void init() override;
    // Empties the dispatch lists and deletes the children.
    void release() override;
    // Queues the children, then the holder itself.
    void draw() override;
    using InteractiveWidget::setPosition;
    void setPosition(int x, int y) override;
    void show() override;
    void hide() override;
    int getKind() const override { return WIDGET_HOLDER; }
    // Its children's pictures, in their order.
    void addPictures(std::vector<KGraphic*>& into) const override;

    // Routes to every visible widget of the mouse or key list whose mask
    // shares a bit with the code (all of them, results ORed). False while
    // hidden or while another holder is modal.
    bool handleEvent(EventSender* sender, Event* event) override;

    // The first direct child of that name; null when none.
    Widget* getWidget(const std::string& name) const;
    // Appends widget to the children (not initialised here) and, when asked,
    // to the mouse and key lists with kAddedMask.
    void addWidget(Widget* widget, bool mouse, bool key);
    // show, then this holder takes all input until it is hidden.
    void showModal();
    // Text buttons showing the pointer over them see it leave (TextButton::
    // leave): all of them when pointer is null (a dialog takes the input),
    // else those the pointer is not on. A button gets no mouse events while
    // its holder is hidden or a dialog is open, so it could not see the
    // pointer go.
    void dropHover(const Vector2* pointer);
    // addListener on every interactive child (kind 1), then on the holder.
    void addListenerToAll(GuiListener* listener, int mask);
    void removeListenerFromAll(GuiListener* listener, int mask);

    // Dispatch entries (the factory's registrations); the widgets need not be
    // children.
    void addMouseRoute(InteractiveWidget* widget, int mask);
    void addKeyRoute(InteractiveWidget* widget, int mask);

    const std::vector<Widget*>& getChildren() const { return children_; }

protected:
    struct Route {
        InteractiveWidget* widget;
        int mask;
    };
    bool route(std::vector<Route>& list, EventSender* sender, Event* event);
    // Takes part in routing; a holder exempt from the modal test (a dialog's
    // frame) answers false.
    virtual bool blockedByModal() const;
    // Writes a screen's "show NAME" or "hide NAME" into the event record.
    void reportVisibility(const char* kind) const;

    std::vector<Widget*> children_;
    bool built_ = false;
    std::vector<Route> mouseRoutes_;
    std::vector<Route> keyRoutes_;
};

}  // namespace vorl
