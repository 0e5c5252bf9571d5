/*
 * Gives widgets a place in a parent tree, passes input down to them and sends their GUI events out
 * to listeners. Input enters at WidgetHolder::handleEvent, which hands it through route to the
 * children's handleEvent; a widget answers with castGuiEvent, and cast delivers to listeners_.
 * Handlers may change these lists while they are being walked, so the loops go by index and
 * removed listeners are first marked with mask 0. init must precede most calls. A holder's release
 * drops the routes before it deletes the children they point to.
 */
#include "gui/Widget.h"

#include "Platform.h"

#include <tinyxml.h>

#include <climits>
#include <memory>

#include "engine/core/Exception.h"
#include "engine/core/Singleton.h"
#include "engine/input/InputManager.h"
#include "engine/resources/ResourceManager.h"
#include "gui/Button.h"
#include "gui/GuiListener.h"
#include "gui/GuiManager.h"
#include "gui/WidgetFactory.h"
#include "gui/Xml.h"

namespace vorl {

const Rect Widget::defaultArea{};

namespace {

// Null both when no manager exists and when one exists but is not initialised, so holders can be
// hidden or asked about modality in either state.
GuiManager* liveGuiManager()
{
    if (!Singleton<GuiManager>::isCreated()) return nullptr;
    GuiManager* manager = Singleton<GuiManager>::instance();
    return manager->isInitialised() ? manager : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- Widget

Widget::Widget(const std::string& name, const TiXmlElement* element, Widget* parent, int layer)
    : Overlay(layer, defaultArea), name_(name), parent_(parent)
{
    // Without an element the text stays empty, and init then returns early with the area and depth
    // from the constructor.
    if (element != nullptr) elementText_ = xml::print(*element);
}

Widget::~Widget() = default;

void Widget::init()
{
    Overlay::init();
    if (elementText_.empty()) return;
    xml::Parsed parsed(elementText_);
    const TiXmlElement* root = parsed.root();
    if (root == nullptr) throw Exception("The element of widget " + name_ + " is not a well-formed XML element.");
    if (xml::hasAttribute(root, "zorder")) {
        z_ = xml::intAttribute(root, "zorder");
    } else if (parent_ != nullptr) {
        // Above the parent, unless the parent is as high as a depth goes.
        z_ = parent_->getZ() == INT_MAX ? INT_MAX : parent_->getZ() + 1;
    }
    // rect_ stores edges, not sizes, so left and top must be set before right and bottom: x = 20
    // with width = 100 gives right = 120.
    rect_.left = static_cast<float>(xml::coordinateAttribute(root, "x"));
    rect_.top = static_cast<float>(xml::coordinateAttribute(root, "y"));
    if (xml::hasAttribute(root, "width"))
        rect_.right = rect_.left + static_cast<float>(xml::coordinateAttribute(root, "width"));
    if (xml::hasAttribute(root, "height"))
        rect_.bottom = rect_.top + static_cast<float>(xml::coordinateAttribute(root, "height"));
}

std::string Widget::getName() const
{
    checkInit();
    return name_;
}

// Computed anew from the parent chain on each call, so moving a parent moves its descendants
// without any update. A widget at (5, 5) in a parent at (100, 50) without a parent of its own is
// at (105, 55).
Vector2 Widget::getAbsolutePosition() const
{
    checkInit();
    Vector2 position(rect_.left, rect_.top);
    for (const Widget* p = parent_; p != nullptr; p = p->parent_)
        position = position + Vector2(p->rect_.left, p->rect_.top);
    return position;
}

Rect Widget::getAbsoluteRect() const
{
    const Vector2 position = getAbsolutePosition();
    return Rect(position, rect_.getSize());
}

Graphic* Widget::requirePicture(const std::string& file, const char* what, const char* kind) const
{
    Graphic* picture = Singleton<ResourceManager>::instance()->getGraphic(file);
    if (picture == nullptr) {
        throw Exception(std::string("Specified ") + what + " image for " + kind + " widget " + name_ +
                        " could not be found.");
    }
    return picture;
}

// Hands the name back as well, so that requireStyle can put it into its error message. Being
// outside that template, it lets the header do without GuiManager.h.
Style* Widget::styleNamedBy(const TiXmlElement* element, std::string& styleName)
{
    styleName = xml::attribute(element, "style");
    return Singleton<GuiManager>::instance()->getStyle(styleName);
}

// Also reached when a style of that name exists but has another class, since the dynamic_cast in
// requireStyle then yields null.
void Widget::throwMissingStyle(const std::string& styleName, const char* kind) const
{
    throw Exception("Style " + styleName + " for " + kind + " widget " + name_ + " could not be found.");
}

// ---------------------------------------------------------------- InteractiveWidget

InteractiveWidget::InteractiveWidget(const std::string& name, const TiXmlElement* element, Widget* parent, int layer)
    : Widget(name, element, parent, layer)
{
}

InteractiveWidget::~InteractiveWidget() { InteractiveWidget::release(); }

void InteractiveWidget::init()
{
    Widget::init();
    EventListener::init();
}

void InteractiveWidget::release()
{
    if (!Widget::isInitialised()) return;
    // Each listener forgets this widget while it can still be asked to
    // remove its entries; a listener registered twice is told twice.
    const std::vector<Registration> registered = listeners_;
    // Walks the copy, so changes to listeners_ made during unlisten cannot disturb the loop.
    // Entries with mask 0 were already dropped by removeListener.
    for (const Registration& r : registered)
        if (r.mask != 0) r.listener->unlisten(this, r.mask);
    listeners_.clear();
    Widget::release();
    EventListener::release();
}

void InteractiveWidget::cast(EventSender* sender, Event* event)
{
    // Takes ownership before anything can throw, so the event is deleted on every way out. Callers
    // must pass a heap object and not use it afterwards.
    const std::unique_ptr<Event> owned(event);
    checkInit();
    ++castDepth_;
    // The size is read again on each pass, so a listener added during the cast gets this event too
    // if its mask matches.
    for (std::size_t i = 0; i < listeners_.size();) {
        // A copy, because a handler that adds a listener can make the vector reallocate.
        const Registration r = listeners_[i];
        if (r.mask == 0) {
            // Erases in the outermost cast alone. If a nested cast erased entry 0 while the outer
            // one stood at 2, the entry at 3 would slide to 2 and the outer loop would skip it.
            if (castDepth_ == 1) {
                listeners_.erase(listeners_.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
        } else if ((r.mask & event->getCode()) != 0) {
            try {
                r.listener->handleEvent(sender, event);
            } catch (...) {
                // Without this a throwing listener would leave the depth too high, and later casts
                // would no longer erase dead entries.
                --castDepth_;
                throw;
            }
        }
        ++i;
    }
    --castDepth_;
}

void InteractiveWidget::addListener(GuiListener* listener, int mask)
{
    checkInit();
    listeners_.push_back({listener, mask});
}

// Marks entries instead of erasing them, since a listener may call this from within cast. The mask
// must match exactly: an entry added with mask 3 is not touched by a removal with mask 1.
void InteractiveWidget::removeListener(GuiListener* listener, int mask)
{
    checkInit();
    for (Registration& r : listeners_)
        if (r.listener == listener && r.mask == mask) r.mask = 0;
    // The listener must not keep a subscription that no longer delivers:
    // it would outlive this widget.
    listener->dropSubscriptions(this, mask);
}

// Entries with mask 0 stay in the list until an outermost cast passes them, so the list's size can
// be larger than this count.
int InteractiveWidget::listenerCount() const
{
    int count = 0;
    for (const Registration& r : listeners_)
        if (r.mask != 0) ++count;
    return count;
}

void InteractiveWidget::castGuiEvent(int code) { cast(this, new GuiEvent(code)); }

// ---------------------------------------------------------------- WidgetHolder

WidgetHolder::WidgetHolder(const std::string& name, const TiXmlElement* element, Widget* parent, int layer)
    : InteractiveWidget(name, element, parent, layer)
{
}

WidgetHolder::~WidgetHolder() { WidgetHolder::release(); }

void WidgetHolder::init()
{
    // Runs before the children are built because a child without "zorder" takes its depth from
    // this holder's.
    InteractiveWidget::init();
    xml::Parsed parsed(elementText_);
    if (const TiXmlElement* root = parsed.root()) {
        for (const TiXmlNode* node = root->FirstChild(); node != nullptr; node = node->NextSibling()) {
            const TiXmlElement* element = node->ToElement();
            if (element == nullptr || element->ValueStr() != "widget") continue;
            const char* type = element->Attribute("type");
            if (type == nullptr) {
                throw Exception("A widget element of holder " + name_ + " has no \"type\" attribute.");
            }
            const WidgetType* kind = WidgetFactory::find(type);
            // An unknown type is skipped silently, even without a "name"; a missing "type" or a
            // known type without a "name" throws.
            if (kind == nullptr) continue;
            const char* childName = element->Attribute("name");
            if (childName == nullptr) {
                throw Exception("A widget element of type " + std::string(type) + " in holder " + name_ +
                                " has no \"name\" attribute.");
            }
            WidgetFactory::build(*kind, *this, childName, element);
        }
    }
    hide();
    // Must follow hide, because reportVisibility tests this flag to leave that first hiding out of
    // the record.
    built_ = true;
}

void WidgetHolder::release()
{
    if (!Widget::isInitialised()) return;
    // The routes hold plain pointers to children or to parts of them, so they go before the
    // children do.
    mouseRoutes_.clear();
    keyRoutes_.clear();
    InteractiveWidget::release();
    std::vector<Widget*> doomed;
    // The swap leaves children_ empty while the destructors run, so code reached from them finds
    // no half-deleted child in it.
    doomed.swap(children_);
    for (Widget* child : doomed) delete child;
}

void WidgetHolder::draw()
{
    checkInit();
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->draw();
    Overlay::draw();
}

void WidgetHolder::addPictures(std::vector<KGraphic*>& into) const
{
    for (const Widget* child : children_) child->addPictures(into);
}

void WidgetHolder::setPosition(int x, int y) { setPosition(Vector2(static_cast<float>(x), static_cast<float>(y))); }

// Returns early when already visible, so listeners get one GUI_SHOWN per change from hidden to
// shown.
void WidgetHolder::show()
{
    if (visible_) return;
    visible_ = true;
    if (Singleton<InputManager>::isCreated()) {
        const Vector2 pointer = Singleton<InputManager>::instance()->getMousePosition();
        dropHover(&pointer);
    }
    reportVisibility("show");
    castGuiEvent(GUI_SHOWN);
}

void WidgetHolder::hide()
{
    if (!visible_) return;
    visible_ = false;
    reportVisibility("hide");
    castGuiEvent(GUI_HIDDEN);
    // A hidden holder left as the modal one would keep blocking input to the others through
    // blockedByModal. This comes after the cast, so GUI_HIDDEN listeners run before the modal
    // state is cleared here.
    if (GuiManager* manager = liveGuiManager()) {
        if (manager->getModalHolder() == this) manager->setModalHolder(nullptr);
    }
}

void WidgetHolder::reportVisibility(const char* kind) const
{
    // Screens only (the manager's own holders, not a dialog's window), and
    // not the hiding that ends every holder's init.
    if (!built_ || parent_ != nullptr) return;
    const GuiManager* manager = liveGuiManager();
    if (manager != nullptr && manager->getHolder(name_) == this) plat::recordEvent(kind, name_);
}

bool WidgetHolder::blockedByModal() const
{
    const GuiManager* manager = liveGuiManager();
    return manager != nullptr && manager->getModalHolder() != nullptr && manager->getModalHolder() != this;
}

bool WidgetHolder::handleEvent(EventSender* sender, Event* event)
{
    checkInit();
    if (blockedByModal()) return false;
    if (!visible_) return false;
    switch (event->getType()) {
    case Event::MOUSE: return route(mouseRoutes_, sender, event);
    case Event::KEY: return route(keyRoutes_, sender, event);
    default: return false;
    }
}

bool WidgetHolder::route(std::vector<Route>& list, EventSender* sender, Event* event)
{
    bool handled = false;
    // By index: a handler may add routes (they get the event too).
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Route r = list[i];
        if (r.widget->isVisible() && (r.mask & event->getCode()) != 0) {
            EventListener* listener = r.widget;
            // The call stands left of the || on purpose of order: swapped, the first handled event
            // would stop the rest from being called, and a text box further on would miss the
            // press that ends its focus.
            handled = listener->handleEvent(sender, event) || handled;
        }
    }
    return handled;
}

Widget* WidgetHolder::getWidget(const std::string& name) const
{
    checkInit();
    for (Widget* child : children_)
        if (child->name() == name) return child;
    return nullptr;
}

// The holder owns the widget from here and release deletes every entry, so a widget may be added
// just once. For a widget that is not interactive the mouse and key flags have no effect.
void WidgetHolder::addWidget(Widget* widget, bool mouse, bool key)
{
    children_.push_back(widget);
    auto* interactive = dynamic_cast<InteractiveWidget*>(widget);
    if (interactive == nullptr) return;
    if (mouse) addMouseRoute(interactive, kAddedMask);
    if (key) addKeyRoute(interactive, kAddedMask);
}

// The pointer is not owned, and release is what empties the list, so the widget has to live until
// then.
void WidgetHolder::addMouseRoute(InteractiveWidget* widget, int mask) { mouseRoutes_.push_back({widget, mask}); }

void WidgetHolder::addKeyRoute(InteractiveWidget* widget, int mask) { keyRoutes_.push_back({widget, mask}); }

// If the holder is already visible, show does nothing but the holder still becomes modal.
// Otherwise GUI_SHOWN is cast before the modal holder is set.
void WidgetHolder::showModal()
{
    show();
    Singleton<GuiManager>::instance()->setModalHolder(this);
}

void WidgetHolder::dropHover(const Vector2* pointer)
{
    for (Widget* child : children_) {
        auto* button = dynamic_cast<TextButton*>(child);
        if (button == nullptr || button->getState() != 1) continue;
        if (pointer == nullptr || !button->getAbsoluteRect().contains(*pointer)) button->leave();
    }
}

// Nested holders are of kind 2 and are passed over together with their children. GUI codes overlap
// between kinds of widget: a listener with mask 1 hears both a button's GUI_CLICKED and this
// holder's GUI_SHOWN, and has to tell them apart by sender.
void WidgetHolder::addListenerToAll(GuiListener* listener, int mask)
{
    for (Widget* child : children_) {
        if (child->getKind() != INTERACTIVE_WIDGET) continue;
        if (auto* w = dynamic_cast<InteractiveWidget*>(child)) w->addListener(listener, mask);
    }
    addListener(listener, mask);
}

// Needs the same mask that addListenerToAll was given, since removeListener compares masks
// exactly.
void WidgetHolder::removeListenerFromAll(GuiListener* listener, int mask)
{
    for (Widget* child : children_) {
        if (child->getKind() != INTERACTIVE_WIDGET) continue;
        if (auto* w = dynamic_cast<InteractiveWidget*>(child)) w->removeListener(listener, mask);
    }
    removeListener(listener, mask);
}

}  // namespace vorl
