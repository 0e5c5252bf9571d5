#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/events/EventListener.h"

namespace vorl {

class InteractiveWidget;
class Widget;

// Hears the GUI events of widgets. Made with a mask that is not 0, its init
// registers it on every screen and its interactive widgets (through the GUI
// manager); made with mask 0, it hears only the widgets it subscribes to.
class GuiListener : public EventListener {
public:
    explicit GuiListener(int mask = 0) : EventListener(mask) {}
    ~GuiListener() override;

    void init() override;
    // Unless listening to every screen already: every screen and its
    // interactive widgets.
    void listen(int mask) override;
    // Leaves every screen and every widget subscribed to.
    void unlisten() override;

    // One widget by name; an unknown name, a widget that takes no input, a
    // mask of 0 and a listener that hears every screen already do nothing.
    virtual void listen(const std::string& widgetName, int mask);
    virtual void listen(Widget* widget, int mask);
    // Ends the subscriptions to widget with that mask; also called by a
    // widget that goes away.
    virtual void unlisten(InteractiveWidget* widget, int mask);
    // Called by a widget whose registrations of this listener with that mask
    // were removed (however that came about): the matching subscriptions go.
    void dropSubscriptions(InteractiveWidget* widget, int mask);

    std::size_t subscriptionCount() const { return subscriptions_.size(); }

private:
    void leaveAll();

    std::vector<std::pair<InteractiveWidget*, int>> subscriptions_;
};

}  // namespace vorl
